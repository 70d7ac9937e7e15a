// The scroll arithmetic the strips and the template grid share: where a scroll bar code moves
// the position (one pixel a line, a page a page, the thumb where it is dragged) and how far a bar
// of a given total and page can go.
#pragma once

namespace nsStoryboard {

// The largest position of a bar of range 0..total whose page is `page` pixels.
int ScrollLimitOf(int total, int page);

// The position a scroll code gives: SB_LINELEFT/UP and SB_LINERIGHT/DOWN move one pixel,
// the page codes a page, SB_LEFT/TOP and SB_RIGHT/BOTTOM go to the ends, the thumb codes to the
// thumb; always within 0..limit except for the thumb, which the bar itself keeps in range.
// Other codes keep the position.
int NextScrollPosition(int code, int thumb, int position, int limit, int page);

} // namespace nsStoryboard
