// The storyboard's windows for the command handlers: the title card, the slide and music strips
// and the storyboard they show.
#include "shell/uimain/ModuleCommandWindowsParts.h"

#include "shell/views/MainAppDlg.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/TitleWnd.h"

using nsStoryboard::CSkinMusicListCtrl;
using nsStoryboard::CSkinSlideListCtrl;
using nsStoryboard::CTitleWnd;

namespace {

// Finds the storyboard's windows by view name when a command arrives and passes the command on. No
// window pointer is kept between calls, so a window that is missing at that moment makes a command
// do nothing and a query answer false. Removing one music file is the exception to plain
// forwarding: the strip only tells which file is selected, and m_storyboard removes it. The
// storyboard itself is handed out only while the main window has a handle.
CTitleWnd* Title(CModuleViewLookup& views)
{
    return views.Live<CTitleWnd>(L"TitleWnd");
}

CSkinSlideListCtrl* Slides(CModuleViewLookup& views)
{
    return views.Live<CSkinSlideListCtrl>(L"SlideList");
}

CSkinMusicListCtrl* Music(CModuleViewLookup& views)
{
    return views.Live<CSkinMusicListCtrl>(L"MusicList");
}

} // namespace

void CModuleTitleCardWindow::ClearTitleCard()
{
    if (CTitleWnd* title = Title(m_views))
        title->ClearTitle();
}

bool CModuleTitleCardWindow::IsTitleCardSelected()
{
    // Without a title window the answer is false, the same as for a card that is not selected.
    CTitleWnd* title = Title(m_views);
    return title && title->Card().Selected();
}

void CModuleTitleCardWindow::DeselectTitleCard()
{
    if (CTitleWnd* title = Title(m_views))
        title->Deselect();
}

void CModuleTitleCardWindow::EditTitleCard()
{
    if (CTitleWnd* title = Title(m_views))
        title->EditTitle();
}

void CModuleSlideStripWindow::AddSlide(const std::wstring& path)
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->AddFile(path);
}

void CModuleSlideStripWindow::AddSlides(const std::vector<std::wstring>& paths)
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->AddFiles(paths);
}

void CModuleSlideStripWindow::ResetSlides()
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->ResetAll();
}

void CModuleSlideStripWindow::RemoveSelectedSlide()
{
    // The test is on the optional, not on the number in it: a selected first slide gives index 0
    // and is still removed, while no selection removes nothing.
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        if (const std::optional<size_t> selected = slides->Model().Selected())
            slides->RemoveItem(*selected);
}

void CModuleSlideStripWindow::ClearSlideSelection()
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->ClearSelection();
}

// Without a slide strip the && stops before GetSelectedInfo, so false can leave the three outputs
// as the caller set them.
bool CModuleSlideStripWindow::GetSelectedSlide(std::wstring& path, std::wstring& nextPicture, int& transitionId)
{
    CSkinSlideListCtrl* slides = Slides(m_views);
    return slides && slides->GetSelectedInfo(path, nextPicture, transitionId);
}

void CModuleSlideStripWindow::EditSelectedSlide(SIZE frameSize)
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->EditSelected(frameSize);
}

void CModuleSlideStripWindow::SetOneTransition(bool on)
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->SetOneTransition(on);
}

void CModuleSlideStripWindow::ApplyTransitionToAll()
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->ApplyTransitionToAll();
}

void CModuleSlideStripWindow::ReloadSlideTexts()
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->ReloadDefaultText();
}

void CModuleMusicStripWindow::AddMusic(const std::wstring& path)
{
    if (CSkinMusicListCtrl* music = Music(m_views))
        music->AddFile(path);
}

void CModuleMusicStripWindow::AddMusicFiles(const std::vector<std::wstring>& paths)
{
    if (CSkinMusicListCtrl* music = Music(m_views))
        music->AddFiles(paths);
}

void CModuleMusicStripWindow::RemoveSelectedMusic()
{
    // The index is read from the strip's model but used on m_storyboard, so both must number the
    // music files alike.
    if (CSkinMusicListCtrl* music = Music(m_views))
        if (const std::optional<size_t> selected = music->Model().Selected())
            m_storyboard.RemoveMusic(*selected);
}

void CModuleMusicStripWindow::RemoveAllMusic()
{
    if (CSkinMusicListCtrl* music = Music(m_views))
        music->RemoveAll();
}

void CModuleMusicStripWindow::ClearMusicSelection()
{
    if (CSkinMusicListCtrl* music = Music(m_views))
        music->ClearSelection();
}

void CModuleStoryboardWindows::ShowChecking(const std::wstring& text)
{
    if (CSkinSlideListCtrl* slides = Slides(m_views))
        slides->SetCheckingText(text);
    // Looked up apart from the slide strip, so one missing strip does not keep the text from the
    // other.
    if (CSkinMusicListCtrl* music = Music(m_views))
        music->SetCheckingText(text);
}

nsStoryboard::CStoryboard* CModuleStoryboardWindows::Storyboard()
{
    // Callers must test for null: SaveProjectAs then returns false, and MayDiscardStoryboard takes
    // it as nothing to lose. The pointer is lent, not given away.
    return m_main.m_hWnd ? &m_storyboard : nullptr;
}
