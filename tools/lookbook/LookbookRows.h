// What a contact sheet shows: rows of pictures taken at fractions of each row's run. Transition
// kinds are one source of rows (LookbookTransitionRows.h), title templates another, rendering title
// frames at fractions of the title's total time (LookbookTitleRows.h).
#pragma once

#include <string>

#include "engine/canvas/FrameCanvas.h"

class ILookbookRows {
public:
    virtual ~ILookbookRows() = default;
    virtual int RowCount() const = 0;
    // The row's heading, such as "7  Push down", and a second, smaller line.
    virtual std::wstring RowLabel(int row) const = 0;
    virtual std::wstring RowNote(int row) const = 0;
    // Draws the row's picture at `fraction` (0 = its first frame, 1 = its last) into `frame`, which
    // has the render size. False when the row has nothing to show there.
    virtual bool RenderAt(int row, double fraction, CFrameCanvas& frame) = 0;
};
