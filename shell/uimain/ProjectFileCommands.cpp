// Handlers that save, open and start projects through the file dialogs and the navigation dialogs.
#include "shell/uimain/UIMainCommands.h"

#include <windows.h>

#include <commdlg.h>

#include "common/FileSystem.h"
#include "shell/storyboard/ProjectCommands.h"

namespace {

constexpr wchar_t kProjectFilter[] = L"Project file(*.KVZ)|*.KVZ||";
// The save dialog asks before it replaces a file; the open dialog needs no such question.
constexpr DWORD kSaveFlags = 0x80804 | OFN_OVERWRITEPROMPT;
constexpr DWORD kOpenFlags = 0x81806;

// The folder and the name of a path (the folder without its last backslash, "C:\" for a root).
void SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& name)
{
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = path.substr(0, slash > 0 && path[slash - 1] == L':' ? slash + 1 : slash);
    name = path.substr(slash + 1);
}

} // namespace

HRESULT CUIMainCommands::OnBtnSaveProject(const wchar_t*, int, SCommandParam*)
{
    SaveProjectAs();
    return S_OK;
}

bool CUIMainCommands::SaveProjectAs()
{
    const SCommandWindows& windows = m_context.windows;
    nsStoryboard::CStoryboard* storyboard = windows.storyboard->Storyboard();
    if (!storyboard)
        return false;
    SFileChoice choice;
    choice.open = false;
    choice.filter = kProjectFilter;
    choice.title = TranslateIn(L"Save Project", L"EditingDialog", 260);
    choice.defaultExtension = nsProject::kProjectExtension + 1;
    choice.flags = kSaveFlags;
    choice.owner = windows.main->MainWindow();
    if (m_projectFile.empty()) {
        // A new project: in the user's Documents or the folder of the last project.
        choice.defaultName = TranslateIn(L"Project1", L"EditingDialog", 260);
    } else {
        // The project opened or saved last, where it is: saving again keeps it in its place.
        SplitPath(m_projectFile, choice.initialFolder, choice.defaultName);
    }
    const std::vector<std::wstring> paths = ChooseMediaFiles(choice, nsMedia::EMediaFolder::Projects);
    if (paths.empty())
        return false;
    const std::wstring path = nsProject::WithProjectExtension(paths.front());
    // The dialog asked about the name it gave back; a name the extension was added to since is
    // another file, which may stand there too.
    if (path != paths.front() && nsWin::IsExistingFile(path)) {
        std::wstring question =
            TranslateIn(L"The file \"%s\" already exists. Do you want to replace it?", nullptr, 520);
        if (const size_t at = question.find(L"%s"); at != std::wstring::npos)
            question.replace(at, 2, path);
        if (windows.main->ShowMessage(question.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    const nsProject::SProjectOutcome outcome = nsProject::SaveProject(path, *storyboard);
    if (!outcome.message.empty())
        windows.main->ShowMessage(outcome.message.c_str(), MB_OK | (outcome.done ? MB_ICONINFORMATION : MB_ICONERROR));
    if (outcome.done) {
        NoteStoryboardSaved();
        m_projectFile = path;
    }
    return outcome.done;
}

void CUIMainCommands::FollowStoryboard()
{
    if (nsStoryboard::CStoryboard* storyboard = m_context.windows.storyboard->Storyboard())
        nsProject::UpdateStoryboardCommands(*storyboard, m_context.executive, m_context.ui);
}

void CUIMainCommands::NoteStoryboardSaved()
{
    if (nsStoryboard::CStoryboard* storyboard = m_context.windows.storyboard->Storyboard())
        m_savedStoryboard = nsProject::StoryboardText(*storyboard);
}

bool CUIMainCommands::MayDiscardStoryboard()
{
    nsStoryboard::CStoryboard* storyboard = m_context.windows.storyboard->Storyboard();
    if (!storyboard || nsProject::StoryboardText(*storyboard) == m_savedStoryboard)
        return true;
    switch (m_context.windows.main->AskToSaveChanges()) {
    case IDYES:
        return SaveProjectAs();
    case IDNO:
        return true;
    default:
        return false;
    }
}

HRESULT CUIMainCommands::OnBtnOpenProject(const wchar_t*, int, SCommandParam*)
{
    const SCommandWindows& windows = m_context.windows;
    nsStoryboard::CStoryboard* storyboard = windows.storyboard->Storyboard();
    if (!storyboard || !MayDiscardStoryboard())
        return S_OK;
    SFileChoice choice;
    choice.filter = kProjectFilter;
    choice.title = TranslateIn(L"Open Project file", L"EditingDialog", 260);
    choice.flags = kOpenFlags;
    choice.owner = windows.main->MainWindow();
    const std::vector<std::wstring> paths = ChooseMediaFiles(choice, nsMedia::EMediaFolder::Projects);
    if (paths.empty())
        return S_OK;
    const nsProject::SProjectOutcome outcome =
        nsProject::OpenProject(paths.front(), *storyboard, m_context.executive, m_context.ui);
    if (outcome.done) {
        NoteStoryboardSaved();
        m_projectFile = paths.front();
        // The slide the preview showed belongs to the storyboard that was replaced.
        windows.preview->PreviewMedia(std::wstring(), 0);
    }
    if (!outcome.message.empty())
        windows.main->ShowMessage(outcome.message.c_str(), MB_OK | (outcome.done ? MB_ICONWARNING : MB_ICONERROR));
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnNewProject(const wchar_t*, int, SCommandParam*)
{
    const SCommandWindows& windows = m_context.windows;
    if (!MayDiscardStoryboard())
        return S_FALSE;
    windows.titleCard->ClearTitleCard();
    windows.slides->ResetSlides();
    windows.music->RemoveAllMusic();
    // A new show is saved under a new name, not over the project it replaces.
    m_projectFile.clear();
    // The preview lets go of what it showed: that slide is gone, and Play has nothing to play.
    windows.preview->PreviewMedia(std::wstring(), 0);
    // What acts on the storyboard follows it: nothing is left, then what the title page put on it.
    FollowStoryboard();
    const bool titled = windows.navigation->RunTitleNavigation() != 2;
    FollowStoryboard();
    // The new show as the title page left it counts as saved; pictures the media page adds are
    // the user's own work and are asked about.
    NoteStoryboardSaved();
    if (!titled)
        return S_FALSE;
    // A media page finished with nothing on the storyboard has no video to make.
    if (windows.navigation->RunMediaNavigation() == 1 && m_context.executive->IsEnabled(L"BtnStart"))
        m_context.executive->Execute(L"BtnStart", kCommandClick, nullptr);
    return S_OK;
}
