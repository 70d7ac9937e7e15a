// The combo box's edit child: Enter, Escape and the reports of its autocomplete list.
#include "skin/SearchEdit.h"

#include "skin/SkinListPopup.h"

namespace nsSkin {

BOOL CSearchEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        CSkinListPopup* popup = FindListPopup(m_popup);
        if (msg->wParam == VK_RETURN) {
            POINT cursor{};
            GetCursorPos(&cursor);
            const RECT popupRect = popup ? popup->GetWindowRect() : RECT{};
            if (popup && !popup->IsClosing() && PtInRect(&popupRect, cursor))
                popup->SendMessage(WM_KEYDOWN, VK_F10, 0);
            else
                ::SendMessageW(::GetParent(m_hWnd), kComboEnterMessage, msg->wParam, msg->lParam);
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE && popup && !popup->IsClosing()) {
            popup->CloseSilently();
            m_popup = nullptr;
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

LRESULT CSearchEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kPopupClosedMessage:
        return ::SendMessageW(::GetParent(m_hWnd), message, wParam, lParam);
    case kComboTextMessage: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        ::SetWindowTextW(m_hWnd, text ? text : L"");
        return ::SendMessageW(::GetParent(m_hWnd), kComboTextMessage, 0, lParam);
    }
    case WM_KILLFOCUS:
        m_focusTarget = reinterpret_cast<HWND>(wParam);
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

} // namespace nsSkin
