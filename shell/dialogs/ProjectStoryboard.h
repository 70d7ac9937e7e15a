// What saving and opening a project need of the storyboard: the title card, the slide strip and
// the music strip of the main window, seen as one.
#pragma once

#include <string>
#include <vector>

#include "engine/records/SlideItem.h"
#include "engine/records/TitleProfile.h"

namespace nsProject {

struct IProjectStoryboard {
    // The items as production takes them: the title card's item first, then the slides in order.
    // A title item points at the card's own title, valid while the card keeps it.
    virtual void FillProjectItems(std::vector<SC_Slide_Item>& items) = 0;
    virtual std::vector<std::wstring> GetMusicFiles() = 0;

    // Empties the title card, the slide strip and the music strip.
    virtual void ClearStoryboard() = 0;
    // The card takes its own copy.
    virtual void SetTitleProfile(const SC_Title_Profile& title) = 0;
    // A slide into the first empty slot: type 0 picture, any other a video.
    virtual void LoadItem(int type, const std::wstring& path, int transition) = 0;
    virtual void AddMusicFiles(const std::vector<std::wstring>& paths) = 0;

protected:
    ~IProjectStoryboard() = default;
};

} // namespace nsProject
