// The four links every dialog and view of the user-interface module receives from its creator.
#pragma once

#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/ModuleView.h"

struct SViewLinks {
    ICommandExecutive* executive = nullptr;
    IMorviAppModuleUICtrl* factory = nullptr;
    IAppSettings* settings = nullptr;
    ILanguageManager* language = nullptr;
};

// Private messages between modules, host dialogs and their views.
inline constexpr UINT WM_EXECUTE_COMMAND = WM_APP + 2000; // wParam: the event, lParam: the command name
inline constexpr UINT WM_OUTSIDE_REQUEST = WM_APP + 2001;
inline constexpr UINT WM_PRETRANSLATE_NOTICE = WM_APP + 2003; // an OnHostMessage message; lParam: MSG*
