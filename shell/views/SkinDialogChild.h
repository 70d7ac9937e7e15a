// The base of skinned pages that live inside another window. A press on a page's background
// neither drags the main window nor reaches the page's views; the size notice its host sends
// before each move becomes the page's maximum tracking size.
#pragma once

#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/WndMoveType.h"

template <class Base, class Module>
class CSkinDialogChildT : public CSkinDialogInfo<Base, Module> {
public:
    using CSkinDialogInfo<Base, Module>::CSkinDialogInfo;

    SIZE GetMaxTrackSize() const { return m_maxTrack; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            return ::DefWindowProcW(this->m_hWnd, message, wParam, lParam);
        if (message == WM_SIZE_NOTICE)
            return OnSizeNotice(wParam, lParam);
        return CSkinDialogInfo<Base, Module>::WindowProc(message, wParam, lParam);
    }

    // The two shared handlers of the pages' message maps.
    LRESULT OnSizeNotice(WPARAM width, LPARAM height)
    {
        m_maxTrack = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
        return 0;
    }
    void OnGetMinMaxInfo(MINMAXINFO* info) override
    {
        // No limit before the first notice.
        if (info && m_maxTrack.cx > 0 && m_maxTrack.cy > 0)
            info->ptMaxTrackSize = POINT{m_maxTrack.cx, m_maxTrack.cy};
        CSkinDialogInfo<Base, Module>::OnGetMinMaxInfo(info);
    }

private:
    SIZE m_maxTrack{};
};

class CMorviAppModuleUIMain;
// A plain page of the module: the pages whose own classes are not built yet show their skin this way.
using CSkinDialogChild = CSkinDialogChildT<CSkinDialogEx, CMorviAppModuleUIMain>;
