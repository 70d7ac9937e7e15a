// Where a dialog opens: centred over the window it belongs to, kept on that window's screen.
#pragma once

#include <windows.h>

namespace nsDialogs {

// The top-left corner for a window of `size` centred over `owner` and kept inside `work` (the
// work area of the owner's screen). Without an owner rectangle (empty) it is centred in `work`.
POINT CentredPosition(SIZE size, const RECT& owner, const RECT& work);

// Moves `dialog` to its centred place over its owner (GW_OWNER); a dialog without a visible owner
// is centred on the work area of the screen that holds it. The size stays.
void CentreOverOwner(HWND dialog);

} // namespace nsDialogs
