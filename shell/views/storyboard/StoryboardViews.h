// The storyboard windows of the main window seen as the one storyboard the project commands
// save and open: they load pictures and repaint as they change.
#pragma once

#include "shell/dialogs/ProjectStoryboard.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/TitleWnd.h"

namespace nsStoryboard {

// Forwards the project calls to the title, slide and music windows, so that each change passes
// through the window and not just its data. It holds the windows by reference and must not be used
// after one of them is gone. Items are listed with the title ahead of the slides, and music is
// handled apart from them as file paths.
class CStoryboardViews final : public nsProject::IProjectStoryboard {
public:
    CStoryboardViews(CTitleWnd& title, CSkinSlideListCtrl& slides, CSkinMusicListCtrl& music)
        : m_title(title), m_slides(slides), m_music(music)
    {
    }

    void FillProjectItems(std::vector<SC_Slide_Item>& items) override
    {
        m_title.FillProjectItems(items);
        m_slides.FillProjectItems(items);
    }
    std::vector<std::wstring> GetMusicFiles() override { return m_music.GetFiles(); }
    void ClearStoryboard() override
    {
        m_title.ClearTitle();
        m_slides.ResetAll();
        m_music.RemoveAll();
    }
    void SetTitleProfile(const SC_Title_Profile& title) override { m_title.SetTitleProfile(title); }
    void LoadItem(int type, const std::wstring& path, int transition) override
    {
        // The slide type goes on unchanged; this class does no mapping to slot kinds.
        m_slides.LoadItem(type, path, transition);
    }
    void AddMusicFiles(const std::vector<std::wstring>& paths) override { m_music.AddFiles(paths); }

    // Compares addresses, not contents: true only when this object was built on exactly these
    // three windows.
    bool Over(const CTitleWnd& title, const CSkinSlideListCtrl& slides, const CSkinMusicListCtrl& music) const
    {
        return &m_title == &title && &m_slides == &slides && &m_music == &music;
    }

private:
    CTitleWnd& m_title;
    CSkinSlideListCtrl& m_slides;
    CSkinMusicListCtrl& m_music;
};

} // namespace nsStoryboard
