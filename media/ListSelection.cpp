#include "media/ListSelection.h"

#include <commctrl.h>

#include <algorithm>

namespace nsMedia {

namespace {

void SetState(HWND list, int item, UINT state, UINT mask)
{
    LVITEMW change{};
    change.stateMask = mask;
    change.state = state;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
}

} // namespace

bool SelectRangeOnShiftPress(HWND list, int item, WPARAM keys)
{
    if (!(keys & MK_SHIFT) || item < 0)
        return false;
    int anchor = static_cast<int>(::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (anchor < 0 || anchor >= count)
        anchor = item;
    if (!(keys & MK_CONTROL))
        SetState(list, -1, 0, LVIS_SELECTED);
    for (int i = std::min(anchor, item); i <= std::max(anchor, item); ++i)
        SetState(list, i, LVIS_SELECTED, LVIS_SELECTED);
    SetState(list, item, LVIS_FOCUSED, LVIS_FOCUSED);
    // The anchor stays: the next Shift+click measures from it again.
    ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, anchor);
    if (::GetFocus() != list)
        ::SetFocus(list);
    return true;
}

bool IsPlainClick()
{
    return !(::GetKeyState(VK_CONTROL) & 0x8000) && !(::GetKeyState(VK_SHIFT) & 0x8000);
}

void SelectEveryItem(HWND list)
{
    SetState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
}

} // namespace nsMedia
