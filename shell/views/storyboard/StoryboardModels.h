// The three storyboard models seen as the one storyboard that production and the project file
// take: title card first, then the slides, then the music.
#pragma once

#include "shell/dialogs/ProjectStoryboard.h"
#include "shell/views/storyboard/MusicStripModel.h"
#include "shell/views/storyboard/SlideStripModel.h"
#include "shell/views/storyboard/TitleCardModel.h"

namespace nsStoryboard {

// Forwards each project call to the title, slide and music models, which it holds by reference, so
// all three must outlive it. FillProjectItems appends the title before the slides, and the music
// travels separately as file paths. ClearStoryboard empties all three models, while the calls that
// set, load or add reach one model each.
class CStoryboardModels final : public nsProject::IProjectStoryboard {
public:
    CStoryboardModels(CTitleCardModel& title, CSlideStripModel& slides, CMusicStripModel& music)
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
        // Only SlideTypePicture becomes a picture slot; every other type value becomes a video
        // slot, without an error for an unexpected one.
        m_slides.FillFirstEmpty({type == SlideTypePicture ? SlotPicture : SlotVideo, path, transition});
    }
    void AddMusicFiles(const std::vector<std::wstring>& paths) override { m_music.AddFiles(paths); }

private:
    CTitleCardModel& m_title;
    CSlideStripModel& m_slides;
    CMusicStripModel& m_music;
};

} // namespace nsStoryboard
