// The picture editor's working state: quarter turns of the upright picture and the part of the
// turned picture to keep, either free or in the shape of the output frame. Coordinates are pixels
// of the turned picture.
#pragma once

#include <windows.h>

class CPictureEditModel {
public:
    // `upright`: the picture's size once turned upright by its orientation tag; `frame`: the output frame.
    CPictureEditModel(SIZE upright, SIZE frame);

    int Turns() const { return m_turns; } // clockwise quarter turns, 0 to 3
    SIZE TurnedSize() const;
    const RECT& Crop() const { return m_crop; }
    bool FrameShape() const { return m_frameShape; }
    // True when the result differs from the upright picture.
    bool IsChanged() const;

    void TurnRight();
    void TurnLeft();
    // The frame shape keeps the largest centred part of that shape; free keeps the crop as it is.
    void SetFrameShape(bool frameShape);
    // The whole picture, or its largest centred part of the frame's shape.
    void ResetCrop();
    // A drag from `anchor` to `to`: the rectangle between them inside the picture, in the frame's
    // shape when that is on (as large as the drag allows, growing from the anchor). A drag of
    // less than two pixels either way leaves the crop.
    void DragCrop(POINT anchor, POINT to);

private:
    RECT LargestFrameShape() const;
    RECT Whole() const;

    SIZE m_upright{};
    SIZE m_frame{};
    int m_turns = 0;
    bool m_frameShape = false;
    RECT m_crop{};
};
