// Handlers of the media navigation dialog: finishing it imports its pictures onto the storyboard.
#include "shell/uimain/UIMainCommands.h"

#include "media/MediaFileList.h"

// Ends the media navigation dialog with 2 when it is closed, or imports its pictures and ends it
// with 1 when it is finished. An import refills the media pane first and only then feeds the slide
// and music strips. The skip button flips a kept setting that decides whether start-up shows the
// media page.
HRESULT CUIMainCommands::OnBtnMediaNavDlgClose(const wchar_t*, int, SCommandParam*)
{
    if (m_context.windows.navigation->IsMediaNavigationOpen())
        m_context.windows.navigation->EndMediaNavigation(2);
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnMediaNavDlgFinish(const wchar_t*, int, SCommandParam*)
{
    const SCommandWindows& windows = m_context.windows;
    if (!windows.navigation->IsMediaNavigationOpen())
        return S_OK;
    const std::vector<std::wstring> paths = windows.navigation->MediaNavigationPictures();
    ImportFiles(paths);
    // Start-up and New go on to "BtnStart" only after a 1, so finishing without pictures counts as
    // closing.
    windows.navigation->EndMediaNavigation(paths.empty() ? 2 : 1);
    return S_OK;
}

void CUIMainCommands::ImportFiles(const std::vector<std::wstring>& paths)
{
    if (paths.empty() || !m_navigation)
        return;
    m_navigation->Clear();
    if (m_imported)
        m_imported->Clear();
    IMediaFileList* list = m_navigation->CreateListFromPaths(paths);
    if (!list)
        return;
    // The pane takes the list it shows.
    if (!m_navigation->ShowFiles(list, 3, nullptr))
        return;
    // Reached only when the list was made and shown; otherwise the strips get nothing, though the
    // pane and the imported files are already cleared.
    MergeImportedFiles(list);
    m_context.windows.slides->AddSlides(paths);
    std::vector<std::wstring> audio;
    for (int i = 0; i < list->GetCount(); ++i) {
        IMediaFile* file = list->GetAt(i);
        // Kind 2 is audio.
        if (file && file->GetKind() == 2 && file->GetFileName())
            audio.emplace_back(file->GetFileName());
    }
    if (!audio.empty())
        m_context.windows.music->AddMusicFiles(audio);
}

HRESULT CUIMainCommands::OnBtnNextSkip(const wchar_t* name, int, SCommandParam*)
{
    const wchar_t* row = name ? name : L"BtnNextSkip";
    // Any value but 0 turns to 0, and 0 turns to 1.
    const int value = m_context.executive->GetValue(row, 0) != 0 ? 0 : 1;
    m_context.executive->SetValue(row, value, TRUE);
    m_context.windows.navigation->UpdateMediaNavigation(L"BtnNextSkip");
    // RunStartupNavigation reads this back: 1 leaves the media page out.
    if (m_context.settings)
        m_context.settings->SetInt(L"NextSkp", value, 0);
    return S_OK;
}
