// The layout record of one embedded window and its anchoring rules, and the size notice a host
// sends a child page just before it moves it.
#pragma once

#include <windows.h>

// wParam = the page's new width, lParam = its new height.
inline constexpr UINT WM_SIZE_NOTICE = WM_USER + 1007;

class CWndMoveType {
public:
    CWndMoveType() = default;
    virtual ~CWndMoveType() { m_window = nullptr; }
    CWndMoveType(const CWndMoveType&) = delete;
    CWndMoveType& operator=(const CWndMoveType&) = delete;

    // Fills the record. The split types (13 to 15) start with the initial rectangle as the current
    // one and its margins known, so they have a height to scale from; the others start empty.
    void Fill(HWND window, const RECT& initial, int moveType);
    void Clear();

    // The child's rectangle for the new parent rectangle; moves the window and returns the
    // current rectangle afterwards.
    RECT CalcRect(const RECT& reference, const RECT& parent);
    RECT MoveTo(int left, int top, int right, int bottom);
    bool SetRect(int left, int top, int right, int bottom);

    HWND Window() const { return m_window; }
    const RECT& Initial() const { return m_initial; }
    const RECT& Current() const { return m_current; }
    int MoveType() const { return m_moveType; }

    // The split position shared by every record of the process; -1 until types 13 or 15 set it.
    static int& SplitPosition();

private:
    void RecomputeMargins();
    bool AllMarginsZero() const { return !m_marginLeft && !m_marginTop && !m_marginRight && !m_marginBottom; }

    HWND m_window = nullptr;
    RECT m_initial{};
    RECT m_current{};
    int m_moveType = -1;
    int m_marginLeft = 0;
    int m_marginTop = 0;
    int m_marginRight = 0;
    int m_marginBottom = 0;
};
