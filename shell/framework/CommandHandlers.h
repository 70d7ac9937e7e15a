// The handlers that rows of the command table point at, one virtual operation per handler of the
// command list. The user-interface module derives from this class and overrides them; a handler
// it has not overridden answers E_NOTIMPL (the profile combo's S_OK), the same result as a row
// without a handler.
#pragma once

#include <windows.h>

#include "interfaces/CommandExecutive.h"
#include "shell/framework/CommandList.h"

class CCommandHandlers {
public:
    virtual ~CCommandHandlers() = default;

#define VOSTREL_DECLARE_HANDLER(handler, result)                                                                       \
    virtual HRESULT handler(const wchar_t* name, int kind, SCommandParam* param);
    VOSTREL_MODULE_HANDLERS(VOSTREL_DECLARE_HANDLER)
    VOSTREL_WINDOW_HANDLERS(VOSTREL_DECLARE_HANDLER)
#undef VOSTREL_DECLARE_HANDLER
};

// A row's handler: a member operation of the user-interface module, called through this base.
using CommandHandler = HRESULT (CCommandHandlers::*)(const wchar_t* name, int kind, SCommandParam* param);

// The declarations of the handlers in a class that overrides them (the user-interface module).
#define VOSTREL_OVERRIDE_HANDLER(handler, result)                                                                      \
    HRESULT handler(const wchar_t* name, int kind, SCommandParam* param) override;
