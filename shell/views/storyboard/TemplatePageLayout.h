// How a template page moves its group list and its grid when the page is resized: both keep
// their place, the list grows in height and the grid in both directions; a page smaller than it
// started leaves them alone.
#pragma once

#include <windows.h>

namespace nsStoryboard {

struct STemplatePageLayout {
    RECT groupList{};
    RECT grid{};
    bool changed = false; // false: the page is smaller than its reference, nothing moves
};

// `reference` is the page's window rectangle after initialisation, `now` its rectangle now; the
// two control rectangles are those they had then, in the page's client coordinates.
STemplatePageLayout LayOutTemplatePage(const RECT& reference, const RECT& now, const RECT& groupList, const RECT& grid);

} // namespace nsStoryboard
