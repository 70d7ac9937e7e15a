// Makes the storyboard views the skin names ("SlideList", "MusicList", "TitleWnd") for the
// user-interface module's view factory.
#pragma once

#include <windows.h>

#include "interfaces/ModuleView.h"

struct ICommandExecutive;
struct IAppSettings;
struct ILanguageManager;

namespace nsStoryboard {

// S_FALSE when the name is not a storyboard view; otherwise the result of making it.
HRESULT CreateStoryboardView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                             ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language,
                             IMorviAppModuleView** view);

} // namespace nsStoryboard
