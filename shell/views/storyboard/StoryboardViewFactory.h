// Makes the storyboard and template views the skin names ("SlideList", "MusicList", "TitleWnd",
// "ThumblistCtrl", "TemplateList", "TitleView", "EffectView") for the user-interface module's
// view factory.
#pragma once

#include <windows.h>

#include "interfaces/ModuleView.h"
#include "shell/dialogs/ViewBlock.h"

struct IMediaEditor;
struct IThumbnailCache;

namespace nsStoryboard {

class CStoryboard;

// What the views get from the module besides its view block.
struct SStoryboardLinks {
    SViewLinks block;
    IMediaEditor* editor = nullptr;        // the slide strip and the title card edit through it
    IThumbnailCache* thumbnails = nullptr; // the slide strip shows videos' frames from it
    CStoryboard* storyboard = nullptr;     // what the strips and the card show; null: one each
};

// S_FALSE when the name is not one of these views; otherwise the result of making it.
HRESULT CreateStoryboardView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                             const SStoryboardLinks& links, IMorviAppModuleView** view);

} // namespace nsStoryboard
