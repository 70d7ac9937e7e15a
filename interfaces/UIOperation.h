// What command handlers call to refresh the views: the user-interface module and every skinned
// dialog offer it.
#pragma once

#include <windows.h>

#include "interfaces/MorviModule.h"

struct IUIOperation {
    // names: a comma list of command names; "" or null refreshes every control.
    virtual HRESULT UpdateUI(const wchar_t* names) = 0;
    virtual HRESULT Refresh() = 0;
    // An event record of the module bus (its four words); returns 0.
    virtual LRESULT HandleEvent(const INT_PTR* eventWords) = 0;

protected:
    ~IUIOperation() = default;
};
