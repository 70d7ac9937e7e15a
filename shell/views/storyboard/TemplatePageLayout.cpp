// The template page's layout arithmetic.
#include "shell/views/storyboard/TemplatePageLayout.h"

namespace nsStoryboard {

// Adds the page's growth since its reference size to the starting rectangles: from 400×300 to
// 500×360, the list gains 60 in height and the grid 100 in width and 60 in height.
STemplatePageLayout LayOutTemplatePage(const RECT& reference, const RECT& now, const RECT& groupList, const RECT& grid)
{
    STemplatePageLayout layout{groupList, grid, false};
    const LONG dW = (now.right - now.left) - (reference.right - reference.left);
    const LONG dH = (now.bottom - now.top) - (reference.bottom - reference.top);
    if (dW < 0 || dH < 0)
        return layout;
    layout.groupList.bottom += dH;
    layout.grid.right += dW;
    layout.grid.bottom += dH;
    layout.changed = true;
    return layout;
}

} // namespace nsStoryboard
