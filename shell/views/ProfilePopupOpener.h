// How a window opens the profile popup without knowing it: the messages the popup sends its
// owner, and the opener the user-interface module hands to the windows that open one.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "engine/profiles/ConvertProfileStore.h"

class CWnd;
struct IAppSettings;
struct ILanguageManager;

// Sent to the owner while the popup's window is destroyed. Without an anchor: wParam the selected
// group, lParam the hovered item (either may be -1). With an anchor: wParam the group, lParam the
// profile id, sent only when a profile was chosen.
inline constexpr UINT kProfilePopupPick = WM_USER + 2010;
// Posted to the owner of an anchored popup once its window is gone, after the pick if there was
// one: the owner shows again what stands without a new pick.
inline constexpr UINT kProfilePopupClosed = WM_USER + 2011;

// Opens the popup of the groups at the top right of the anchor (a screen rectangle), kept inside
// the bounds (another), with the first group's item chosen; false when it cannot be opened.
using ProfilePopupOpener =
    std::function<bool(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings,
                       ILanguageManager* language, const RECT& anchor, const RECT& bounds, int item)>;
