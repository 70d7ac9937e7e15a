// The scroll arithmetic of the strips and the template grid.
#include "shell/views/storyboard/StripScroll.h"

#include <windows.h>

#include <algorithm>

namespace nsStoryboard {

// Computes scroll positions from plain numbers, without touching a window. A total of 1000 with a
// page of 300 ends at 1000 − 300 + 1 = 701; a page larger than the total gives 0, and a page below
// 1 counts as 1.
int ScrollLimitOf(int total, int page)
{
    return std::max(0, total - std::max(page, 1) + 1);
}

int NextScrollPosition(int code, int thumb, int position, int limit, int page)
{
    switch (code) {
    case SB_LINELEFT:
        return std::max(0, position - 1);
    case SB_LINERIGHT:
        return std::min(limit, position + 1);
    case SB_PAGELEFT:
        return std::max(0, position - page);
    case SB_PAGERIGHT:
        return std::min(limit, position + page);
    case SB_LEFT:
        return 0;
    case SB_RIGHT:
        return limit;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return thumb;
    default:
        return position;
    }
}

} // namespace nsStoryboard
