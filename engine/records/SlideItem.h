// One storyboard item: a picture, a video clip or the title card, plus the clips a run makes for it.
#pragma once

#include <string>

struct SC_Title_Profile;

enum SlideType : int {
    SlideTypePicture = 0,
    SlideTypeVideo = 2,
    SlideTypeTitle = 3,
};

struct SC_Slide_Item {
    int type = SlideTypePicture;
    int durationMs = 0;
    std::wstring sourcePath;
    std::wstring firstFramePath;              // where the incoming transition ends
    std::wstring lastFramePath;               // where the outgoing transition starts
    std::wstring clipPath;                    // written by the run: this item's transport stream
    std::wstring transitionClipPath;          // written by the run: the transition to the next item
    int transitionKind = 0;                   // 0 = none, 1..20
    SC_Title_Profile* titleProfile = nullptr; // not owned: the title window owns it
};

// A new item as the storyboard makes it: a picture starts and ends its transitions on itself.
inline SC_Slide_Item MakeSlideItem(int type, const std::wstring& source, int durationMs, int transitionKind)
{
    SC_Slide_Item slide;
    slide.type = type;
    slide.durationMs = durationMs;
    slide.sourcePath = source;
    if (type == SlideTypePicture)
        slide.firstFramePath = slide.lastFramePath = source;
    slide.transitionKind = transitionKind;
    return slide;
}
