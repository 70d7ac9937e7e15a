// The browser page: three pages of which one shows at a time (title templates, the media pane,
// transitions), switched by the skin buttons "BtnTitleView", "BtnMediaView", "BtnEffectView".
#pragma once

#include "shell/views/SkinDialogChild.h"

class CBrowseFileWnd : public CSkinDialogChild {
public:
    static constexpr int kTitlePage = 0;
    static constexpr int kMediaPage = 1;
    static constexpr int kEffectPage = 2;
    static constexpr int kPageCount = 3;

    CBrowseFileWnd() : CSkinDialogChild(kChildTemplate) {}

    BOOL ProcessCommand(const std::wstring& name) override;

    int GetCurrentPage() const { return m_current; }
    HWND GetPageWindow(int page) const { return m_pages[page].Window(); }
    const RECT& GetReferenceRect() const { return m_reference; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(HDC dc) override;

private:
    void ShowPage(int page);
    // Where the page's picture carries the import button's face, in client coordinates: the
    // button's rectangle and the face's edge a little past it.
    RECT ImportFaceRect(HWND button) const;

    RECT m_reference{};
    CWndMoveType m_pages[kPageCount];
    int m_current = kMediaPage;
};
