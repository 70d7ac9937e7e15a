// The running program's windows for the command handlers.
#include "shell/uimain/ModuleCommandWindows.h"

#include <algorithm>

#include "classlib/FileDialog.h"
#include "classlib/Menu.h"
#include "media/FolderPicker.h"
#include "media/ImageThumbnailCtrl.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/preview/PlayPreView.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/TitleWnd.h"

using nsStoryboard::CSkinMusicListCtrl;
using nsStoryboard::CSkinSlideListCtrl;
using nsStoryboard::CTitleWnd;

namespace {

constexpr wchar_t kSaveChangesQuestion[] =
    L"The storyboard has changed since it was last saved. Do you want to save it first?";

std::wstring ViewName(IMorviAppModuleView* view)
{
    wchar_t name[128] = {};
    if (!view || FAILED(view->GetName(name, 128)))
        return std::wstring();
    return name;
}

// Depth first through the views that are dialogs themselves.
IMorviAppModuleView* FindIn(const std::vector<IMorviAppModuleView*>& views, const wchar_t* name, int depth)
{
    for (IMorviAppModuleView* view : views)
        if (lstrcmpiW(ViewName(view).c_str(), name) == 0)
            return view;
    if (depth <= 0)
        return nullptr;
    for (IMorviAppModuleView* view : views)
        if (auto* dialog = dynamic_cast<CSkinDialogEx*>(view))
            if (IMorviAppModuleView* found = FindIn(dialog->GetAppViews(), name, depth - 1))
                return found;
    return nullptr;
}

void CollectIn(const std::vector<IMorviAppModuleView*>& views, const wchar_t* name, int depth,
               std::vector<IMorviAppModuleView*>& found)
{
    for (IMorviAppModuleView* view : views) {
        if (lstrcmpiW(ViewName(view).c_str(), name) == 0)
            found.push_back(view);
        if (depth > 0)
            if (auto* dialog = dynamic_cast<CSkinDialogEx*>(view))
                CollectIn(dialog->GetAppViews(), name, depth - 1, found);
    }
}

} // namespace

CModuleCommandWindows::CModuleCommandWindows(CMainAppDlg& main, nsStoryboard::CStoryboard& storyboard)
    : m_main(main), m_storyboard(storyboard)
{
}

CModuleCommandWindows::~CModuleCommandWindows() = default;

IMorviAppModuleView* CModuleCommandWindows::FindView(const wchar_t* name)
{
    if (!m_main.m_hWnd)
        return nullptr;
    return FindIn(m_main.GetAppViews(), name, 3);
}

std::vector<IMorviAppModuleView*> CModuleCommandWindows::FindViews(const wchar_t* name)
{
    std::vector<IMorviAppModuleView*> found;
    if (m_main.m_hWnd)
        CollectIn(m_main.GetAppViews(), name, 3, found);
    return found;
}

CTitleWnd* CModuleCommandWindows::Title()
{
    auto* view = dynamic_cast<CTitleWnd*>(FindView(L"TitleWnd"));
    return view && view->m_hWnd ? view : nullptr;
}

CSkinSlideListCtrl* CModuleCommandWindows::Slides()
{
    auto* view = dynamic_cast<CSkinSlideListCtrl*>(FindView(L"SlideList"));
    return view && view->m_hWnd ? view : nullptr;
}

CSkinMusicListCtrl* CModuleCommandWindows::Music()
{
    auto* view = dynamic_cast<CSkinMusicListCtrl*>(FindView(L"MusicList"));
    return view && view->m_hWnd ? view : nullptr;
}

void CModuleCommandWindows::ClearTitleCard()
{
    if (CTitleWnd* title = Title())
        title->ClearTitle();
}

bool CModuleCommandWindows::IsTitleCardSelected()
{
    CTitleWnd* title = Title();
    return title && title->Card().Selected();
}

void CModuleCommandWindows::DeselectTitleCard()
{
    if (CTitleWnd* title = Title())
        title->Deselect();
}

void CModuleCommandWindows::EditTitleCard()
{
    if (CTitleWnd* title = Title())
        title->EditTitle();
}

void CModuleCommandWindows::AddSlide(const std::wstring& path)
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->AddFile(path);
}

void CModuleCommandWindows::AddSlides(const std::vector<std::wstring>& paths)
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->AddFiles(paths);
}

void CModuleCommandWindows::ResetSlides()
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->ResetAll();
}

void CModuleCommandWindows::RemoveSelectedSlide()
{
    if (CSkinSlideListCtrl* slides = Slides())
        if (const std::optional<size_t> selected = slides->Model().Selected())
            slides->RemoveItem(*selected);
}

void CModuleCommandWindows::ClearSlideSelection()
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->ClearSelection();
}

bool CModuleCommandWindows::GetSelectedSlide(std::wstring& path, std::wstring& nextPicture, int& transitionId)
{
    CSkinSlideListCtrl* slides = Slides();
    return slides && slides->GetSelectedInfo(path, nextPicture, transitionId);
}

void CModuleCommandWindows::EditSelectedSlide(SIZE frameSize)
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->EditSelected(frameSize);
}

void CModuleCommandWindows::SetOneTransition(bool on)
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->SetOneTransition(on);
}

void CModuleCommandWindows::ApplyTransitionToAll()
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->ApplyTransitionToAll();
}

void CModuleCommandWindows::ReloadSlideTexts()
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->ReloadDefaultText();
}

void CModuleCommandWindows::AddMusic(const std::wstring& path)
{
    if (CSkinMusicListCtrl* music = Music())
        music->AddFile(path);
}

void CModuleCommandWindows::AddMusicFiles(const std::vector<std::wstring>& paths)
{
    if (CSkinMusicListCtrl* music = Music())
        music->AddFiles(paths);
}

void CModuleCommandWindows::ShowChecking(const std::wstring& text)
{
    if (CSkinSlideListCtrl* slides = Slides())
        slides->SetCheckingText(text);
    if (CSkinMusicListCtrl* music = Music())
        music->SetCheckingText(text);
}

void CModuleCommandWindows::RemoveSelectedMusic()
{
    if (CSkinMusicListCtrl* music = Music())
        if (const std::optional<size_t> selected = music->Model().Selected())
            m_storyboard.RemoveMusic(*selected);
}

void CModuleCommandWindows::RemoveAllMusic()
{
    if (CSkinMusicListCtrl* music = Music())
        music->RemoveAll();
}

void CModuleCommandWindows::ClearMusicSelection()
{
    if (CSkinMusicListCtrl* music = Music())
        music->ClearSelection();
}

nsStoryboard::CStoryboard* CModuleCommandWindows::Storyboard()
{
    return m_main.m_hWnd ? &m_storyboard : nullptr;
}

namespace {

CPlayPreView* PreviewPane(CModuleCommandWindows& windows)
{
    auto* pane = dynamic_cast<CPlayPreView*>(windows.FindView(L"PreViewWnd"));
    return pane && pane->m_hWnd ? pane : nullptr;
}

} // namespace

void CModuleCommandWindows::PreviewMedia(const std::wstring& path, int mode)
{
    if (CPlayPreView* pane = PreviewPane(*this))
        pane->ShowMedia(mode, path);
}

void CModuleCommandWindows::PreviewTransition(int kind, const std::wstring& from, const std::wstring& to)
{
    if (CPlayPreView* pane = PreviewPane(*this))
        pane->PreviewTransition(from, to, kind);
}

void CModuleCommandWindows::PreviewTitle(const SC_Title_Profile& title)
{
    if (CPlayPreView* pane = PreviewPane(*this))
        pane->PreviewTitle(&title);
}

HWND CModuleCommandWindows::MainWindow()
{
    return m_main.m_hWnd;
}

void CModuleCommandWindows::ShowMainControl(const wchar_t* name, bool show)
{
    if (CWnd* control = m_main.m_hWnd ? m_main.FindControl(name) : nullptr)
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool CModuleCommandWindows::MainControlRect(const wchar_t* name, RECT& rect)
{
    CWnd* control = m_main.m_hWnd ? m_main.FindControl(name) : nullptr;
    return control && control->m_hWnd && ::GetWindowRect(control->m_hWnd, &rect);
}

RECT CModuleCommandWindows::MainDesignRect()
{
    return m_main.GetDesignRect();
}

void CModuleCommandWindows::ReloadMainSkin()
{
    if (!m_main.m_hWnd)
        return;
    m_main.ReloadSkin(m_main.GetSkinName());
    // The views paint their own texts: all of them are drawn again in the new language.
    ::RedrawWindow(m_main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int CModuleCommandWindows::ShowMessage(const wchar_t* text, UINT type)
{
    return m_main.m_hWnd ? m_main.ShowMessageBox(text, type) : 0;
}

int CModuleCommandWindows::AskToSaveChanges()
{
    if (!m_main.m_hWnd)
        return IDNO;
    return m_main.ShowChoiceBox(kSaveChangesQuestion, MB_YESNOCANCEL | MB_ICONQUESTION,
                                {{IDYES, L"Save"}, {IDNO, L"Discard"}, {IDCANCEL, L"Go back"}});
}

HWND CModuleCommandWindows::BrowsePane()
{
    IMorviAppModuleView* pane = FindView(L"BrowseFileWnd");
    return pane ? pane->GetHwnd() : nullptr;
}

bool CModuleCommandWindows::HasArrivedDrive()
{
    return !m_main.GetLastVolumeDrive().empty();
}

IMediaFileList* CModuleCommandWindows::ImportFromDevice()
{
    return m_main.ImportFromDevice();
}

int CModuleCommandWindows::RunTitleNavigation()
{
    return m_titleNavigation ? m_titleNavigation() : 1;
}

int CModuleCommandWindows::RunMediaNavigation()
{
    if (m_mediaNav && m_mediaNav->m_hWnd)
        return 2; // already running
    m_mediaNav = std::make_unique<CSkinDialogInfoEx>(CMainAppDlg::kTemplate);
    m_mediaNav->SetViewBlock(m_block);
    m_mediaNav->SetSkinName(L"MediaNavDlg");
    m_mediaNav->SetCentredOverOwner(true);
    return static_cast<int>(m_mediaNav->DoModal());
}

bool CModuleCommandWindows::IsMediaNavigationOpen()
{
    return m_mediaNav && m_mediaNav->m_hWnd;
}

void CModuleCommandWindows::EndMediaNavigation(int result)
{
    if (IsMediaNavigationOpen())
        m_mediaNav->EndDialog(result);
}

std::vector<std::wstring> CModuleCommandWindows::MediaNavigationPictures()
{
    std::vector<std::wstring> paths;
    if (!IsMediaNavigationOpen())
        return paths;
    for (IMorviAppModuleView* view : m_mediaNav->GetAppViews())
        if (auto* strip = dynamic_cast<CImageThumbnailCtrl*>(view)) {
            strip->GetAllPaths(paths);
            break;
        }
    return paths;
}

void CModuleCommandWindows::UpdateMediaNavigation(const wchar_t* names)
{
    if (IsMediaNavigationOpen())
        m_mediaNav->UpdateUI(names);
}

void CModuleCommandWindows::ExportWindowCommand(const wchar_t* name)
{
    CSkinDialogEx* dialog = m_exportDialog ? m_exportDialog() : nullptr;
    if (dialog && dialog->m_hWnd)
        dialog->ProcessCommand(name);
}

std::vector<std::wstring> CModuleCommandWindows::ChooseFiles(const SFileChoice& choice)
{
    return ChooseFilesWithDialog(choice);
}

std::vector<std::wstring> ChooseFilesWithDialog(const SFileChoice& choice)
{
    CFileDialog dialog(choice.open, choice.defaultExtension, choice.defaultName, choice.flags, choice.filter,
                       choice.owner);
    if (!choice.title.empty())
        dialog.SetTitle(choice.title);
    dialog.SetInitialFolder(choice.initialFolder);
    dialog.SetLanguage(choice.language);
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathNames();
}

bool CModuleCommandWindows::ChooseFolder(HWND owner, std::wstring& folder)
{
    const std::wstring start = folder;
    return BrowseForFolder(start.empty() ? nullptr : start.c_str(), owner, folder, m_block.language) != FALSE;
}

UINT CModuleCommandWindows::TrackMenu(HMENU menu, HWND owner, POINT screenPoint)
{
    return CMenu::Track(menu, owner, screenPoint);
}
