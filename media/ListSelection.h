// Selection by mouse in the lists that select several items, as Windows lists do: a click
// selects one item and makes it the anchor, Shift+click selects the items from the anchor to the
// clicked one in list order (the icon view's own Shift+click selects a rectangle of icons),
// Ctrl+Shift+click adds that range, Ctrl+click takes one item in or out.
#pragma once

#include <windows.h>

namespace nsMedia {

// For a WM_LBUTTONDOWN on `item` of the list view: with Shift held the range is selected here
// (true: the list's own handling must not run); false for every other press.
bool SelectRangeOnShiftPress(HWND list, int item, WPARAM keys);

// A click without Ctrl or Shift: only such a click may select the item it ends on.
bool IsPlainClick();

// Every item selected; the focused item, and so the view, stay where they are.
void SelectEveryItem(HWND list);

} // namespace nsMedia
