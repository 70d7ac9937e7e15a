// Push buttons; an owner-drawn button gets its WM_DRAWITEM back from its parent as DrawItem.
#pragma once

#include "classlib/Wnd.h"

class CButton : public CWnd {
public:
    BOOL Create(const std::wstring& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }

    // Owner drawing (BS_OWNERDRAW); the base draws nothing.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
