// Real mouse input for window tests, by SendInput: clicks, and drags whose OLE loop only ends on
// the button, so the script moves the mouse and lets go from inside the loop itself.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "classlib/OleDragDrop.h"
#include "tests/classlib/WindowTestSupport.h"

namespace testwin {

// Absolute mouse events at one screen point, one per flags value (0 only moves), sent together.
inline void SendMouseAt(POINT screen, std::initializer_list<DWORD> buttons)
{
    std::vector<INPUT> inputs;
    for (DWORD flags : buttons) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void SendMouse(DWORD flags, POINT screen)
{
    SendMouseAt(screen, {flags});
}

// True while the system still waits to tell the window that the mouse left its frame (it redraws
// the window's scroll bars then).
inline bool TracksNonClientLeave(HWND window)
{
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY};
    return TrackMouseEvent(&query) && query.hwndTrack == window && (query.dwFlags & TME_NONCLIENT) &&
           (query.dwFlags & TME_LEAVE);
}

// Typed characters as the keyboard gives them, one key press and release each, a little apart.
inline void SendTypedText(const std::wstring& text)
{
    for (wchar_t c : text) {
        INPUT input[2] = {};
        input[0].type = INPUT_KEYBOARD;
        input[0].ki.wScan = c;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1] = input[0];
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(20);
    }
}

// A move to a client point of the window, a press and a release of the left button there.
inline void SendClick(HWND window, POINT client)
{
    POINT screen = client;
    ClientToScreen(window, &screen);
    SendMouseAt(screen, {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}

// The same click, then a short while for the input to arrive and be handled.
inline void ClickAt(HWND window, POINT client)
{
    SendClick(window, client);
    PumpFor(100);
}

// Moves the mouse to the target's screen point from inside the drag loop, then lets the button
// go there once the cursor has stayed over the target for a few rounds.
class CScriptedDropSource : public COleDropSource {
public:
    CScriptedDropSource(HWND target, POINT screen) : m_target(target), m_point(screen) {}
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        if (++m_calls > 600)
            return DRAGDROP_S_CANCEL; // never hang the test
        if (!m_moved) {
            Send(0);
            m_moved = true;
        } else if (!m_released) {
            POINT cursor{};
            GetCursorPos(&cursor);
            if (WindowFromPoint(cursor) == m_target && ++m_over > 3) {
                Send(MOUSEEVENTF_LEFTUP);
                m_released = true;
            }
        }
        return COleDropSource::QueryContinueDrag(escapePressed, keyState);
    }
    void Send(DWORD flags) const { SendMouse(flags, m_point); }
    bool Released() const { return m_released; }

private:
    HWND m_target;
    POINT m_point;
    int m_calls = 0;
    int m_over = 0;
    bool m_moved = false;
    bool m_released = false;
};

} // namespace testwin
