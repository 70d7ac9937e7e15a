// Anchoring rules by move type.
#include "shell/views/WndMoveType.h"

namespace {

// Works out a child window's rectangle from its initial one, its move type and the parent's change
// in size, then moves the window. CalcRect hands its result to MoveTo, and SetRect stores it with
// its distances to the parent's client edges. Some types read those distances at the next call, so
// the parent must already have its new size when CalcRect runs. The split types also share one
// static position, so a type 14 pane has to be calculated after the pane that sets the split.
constexpr int kSmallestUpperPane = 160;

bool IsEmpty(const RECT& rect)
{
    // Only a side of exactly zero counts as empty; an inverted rectangle passes.
    return rect.right - rect.left == 0 || rect.bottom - rect.top == 0;
}

} // namespace

int& CWndMoveType::SplitPosition()
{
    static int split = -1;
    return split;
}

void CWndMoveType::Fill(HWND window, const RECT& initial, int moveType)
{
    m_window = window;
    m_initial = initial;
    m_moveType = moveType;
    // Types 8 to 10 wait for a first move (margins 0 until then); the split types scale from the
    // parent's height at the last move, so they start with their margins known.
    m_current = RECT{};
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 0;
    if (moveType >= 13 && moveType <= 15) {
        m_current = initial;
        RecomputeMargins();
    }
}

void CWndMoveType::Clear()
{
    m_window = nullptr;
    m_initial = m_current = RECT{};
    m_moveType = -1;
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 0;
}

void CWndMoveType::RecomputeMargins()
{
    // Without a parent the client rectangle stays zero, so the current bottom plus its margin
    // gives 0, the divisor CalcRect tests for.
    const HWND parent = m_window ? ::GetParent(m_window) : nullptr;
    RECT client{};
    if (parent)
        ::GetClientRect(parent, &client);
    m_marginLeft = m_current.left - client.left;
    m_marginTop = m_current.top - client.top;
    m_marginRight = client.right - m_current.right;
    m_marginBottom = client.bottom - m_current.bottom;
}

bool CWndMoveType::SetRect(int left, int top, int right, int bottom)
{
    const RECT next{left, top, right, bottom};
    // An equal rectangle causes no move and keeps the margins of the last real change.
    if (EqualRect(&next, &m_current))
        return false;
    m_current = next;
    RecomputeMargins();
    return true;
}

RECT CWndMoveType::MoveTo(int left, int top, int right, int bottom)
{
    if (SetRect(left, top, right, bottom) && m_window)
        ::MoveWindow(m_window, left, top, right - left, bottom - top, TRUE);
    return m_current;
}

RECT CWndMoveType::CalcRect(const RECT& reference, const RECT& parent)
{
    const int dW = (parent.right - parent.left) - (reference.right - reference.left);
    const int dH = (parent.bottom - parent.top) - (reference.bottom - reference.top);
    RECT r = m_initial;
    int& split = SplitPosition();
    int height = 0;
    if (m_window) {
        RECT window{};
        ::GetWindowRect(m_window, &window);
        height = window.bottom - window.top;
    }
    // The divisor of the split types is the parent's client bottom at the last move.
    const int lastParentBottom = m_current.bottom + m_marginBottom;

    switch (m_moveType) {
    case 0:
        break;
    case 1:
        r.bottom += dH;
        break;
    case 2:
        r.right += dW;
        break;
    case 3:
        r.right += dW;
        r.bottom += dH;
        break;
    case 4:
        r.top += dH;
        r.bottom += dH;
        break;
    case 5:
        r.left += dW;
        r.right += dW;
        r.top += dH;
        r.bottom += dH;
        break;
    case 6:
    case 11:
        r.top += dH;
        r.bottom += dH;
        r.right += dW;
        break;
    case 7:
        r.left += dW;
        r.right += dW;
        break;
    case 8:
        // Zero margins mean no move yet: the first call places the window at its initial
        // rectangle, and that move records the margins. Later calls keep the window's actual
        // height and hang it from the bottom edge.
        if (!AllMarginsZero()) {
            r.right += dW;
            r.bottom += dH;
            r.top = r.bottom - height;
        }
        break;
    case 9:
        if (!AllMarginsZero()) {
            r.bottom = parent.bottom - m_marginBottom;
            r.top = r.bottom - height;
            r.right += dW;
        }
        break;
    case 10:
        if (!AllMarginsZero()) {
            r.right += dW;
            r.bottom = parent.bottom - m_marginBottom;
        }
        break;
    case 12:
        r = parent;
        break;
    case 13:
        if (IsEmpty(parent) || lastParentBottom == 0)
            return m_current;
        r.right += dW;
        // Example: a bottom of 300 in a client height of 500 becomes 300 * 600 / 500 = 360 when
        // the parent grows to 600.
        r.bottom = m_current.bottom * parent.bottom / lastParentBottom;
        if (r.bottom - r.top < kSmallestUpperPane)
            r.bottom = r.top + kSmallestUpperPane;
        split = r.bottom;
        break;
    case 14:
        if (IsEmpty(parent))
            return m_current;
        // Starts one pixel below the shared split and keeps its distance to the parent's bottom.
        r.top = split + 1;
        r.right += dW;
        r.bottom = parent.bottom - m_marginBottom;
        break;
    case 15:
        if (IsEmpty(parent) || lastParentBottom == 0)
            return m_current;
        r.top = m_current.top * parent.bottom / lastParentBottom;
        // The scaled top may not overlap the pane above; -1 means no split has been set yet. The
        // height stays the initial one, and the bottom becomes the new split for what lies below.
        if (r.top < split + 1 && split != -1)
            r.top = split + 1;
        r.bottom = r.top + (m_initial.bottom - m_initial.top);
        r.right += dW;
        split = r.bottom;
        break;
    case 16: {
        const int width = m_initial.right - m_initial.left;
        // Centred at its initial width: 400 in a parent 1000 wide gives left 300 and right 700.
        r.left = ((parent.right - parent.left) - width) / 2;
        r.right = r.left + width;
        r.top = m_initial.top + (parent.bottom - parent.top) - reference.bottom;
        r.bottom = m_initial.bottom + (parent.bottom - parent.top) - reference.bottom;
        break;
    }
    default:
        // Any other type, such as the -1 of a cleared record, leaves the window where it is.
        return m_current;
    }
    return MoveTo(r.left, r.top, r.right, r.bottom);
}
