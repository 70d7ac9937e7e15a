// What every view factory does with what it makes: a skinned page is created in its host at the
// skin's rectangle, anchoring off; a view that could not be created is let go.
#pragma once

#include <windows.h>

#include "shell/dialogs/SkinDialogEx.h"

// Gives the page the view block and (when one is given) its skin name, creates it in the host and
// places it at the rectangle. False when it could not be created: the page is deleted then. The
// caller shows it.
inline bool CreateChildPage(CSkinDialogEx* page, const SViewLinks& block, const wchar_t* skinName, HWND host,
                            const RECT& rect, const wchar_t* params)
{
    page->SetViewBlock(block);
    if (skinName)
        page->SetSkinName(skinName);
    if (!page->CreateChild(&rect, CWnd::FromHandle(host), params, CSkinDialogEx::kChildTemplate)) {
        delete page;
        return false;
    }
    page->SetAnchoring(false);
    page->MoveWindow(rect);
    return true;
}

// The made view handed out when its window was created; otherwise it is destroyed and E_FAIL.
template <typename View>
HRESULT HandOutCreatedView(View* made, BOOL created, IMorviAppModuleView** view)
{
    if (!created) {
        made->Destroy();
        return E_FAIL;
    }
    if (view)
        *view = made;
    return S_OK;
}

// A page created and shown, as the factories hand out their pages.
inline HRESULT MakeShownPage(CSkinDialogEx* page, const SViewLinks& block, const wchar_t* skinName, HWND host,
                             const RECT& rect, const wchar_t* params, IMorviAppModuleView** view)
{
    if (!CreateChildPage(page, block, skinName, host, rect, params))
        return E_FAIL;
    page->ShowWindow(SW_SHOW);
    if (view)
        *view = page;
    return S_OK;
}
