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
    std::wstring firstFramePath;      // where the incoming transition ends
    std::wstring lastFramePath;       // where the outgoing transition starts
    std::wstring clipPath;            // written by the run: this item's transport stream
    std::wstring transitionClipPath;  // written by the run: the transition to the next item
    int transitionKind = 0;           // 0 = none, 1..20
    SC_Title_Profile* titleProfile = nullptr; // not owned: the title window owns it
};
