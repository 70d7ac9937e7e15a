// The picture editor's working state.
#include "modules/Clipforge/PictureEditModel.h"

#include <algorithm>
#include <cstdlib>

CPictureEditModel::CPictureEditModel(SIZE upright, SIZE frame)
    : m_upright{std::max(upright.cx, 1L), std::max(upright.cy, 1L)}, m_frame{std::max(frame.cx, 1L),
                                                                             std::max(frame.cy, 1L)}
{
    m_crop = Whole();
}

SIZE CPictureEditModel::TurnedSize() const
{
    return m_turns % 2 ? SIZE{m_upright.cy, m_upright.cx} : m_upright;
}

RECT CPictureEditModel::Whole() const
{
    const SIZE size = TurnedSize();
    return RECT{0, 0, size.cx, size.cy};
}

bool CPictureEditModel::IsChanged() const
{
    const RECT whole = Whole();
    return m_turns != 0 || !EqualRect(&m_crop, &whole);
}

RECT CPictureEditModel::LargestFrameShape() const
{
    const SIZE size = TurnedSize();
    long width = size.cx;
    long height = static_cast<long>(static_cast<long long>(width) * m_frame.cy / m_frame.cx);
    if (height > size.cy) {
        height = size.cy;
        width = static_cast<long>(static_cast<long long>(height) * m_frame.cx / m_frame.cy);
    }
    width = std::max(width, 1L);
    height = std::max(height, 1L);
    const long left = (size.cx - width) / 2;
    const long top = (size.cy - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void CPictureEditModel::TurnRight()
{
    const long oldHeight = TurnedSize().cy;
    m_turns = (m_turns + 1) % 4;
    // A point (x, y) of the old picture is at (oldHeight - y, x) after a clockwise turn.
    m_crop = RECT{oldHeight - m_crop.bottom, m_crop.left, oldHeight - m_crop.top, m_crop.right};
    if (m_frameShape)
        m_crop = LargestFrameShape();
}

void CPictureEditModel::TurnLeft()
{
    const long oldWidth = TurnedSize().cx;
    m_turns = (m_turns + 3) % 4;
    // A point (x, y) of the old picture is at (y, oldWidth - x) after an anticlockwise turn.
    m_crop = RECT{m_crop.top, oldWidth - m_crop.right, m_crop.bottom, oldWidth - m_crop.left};
    if (m_frameShape)
        m_crop = LargestFrameShape();
}

void CPictureEditModel::SetFrameShape(bool frameShape)
{
    m_frameShape = frameShape;
    if (frameShape)
        m_crop = LargestFrameShape();
}

void CPictureEditModel::ResetCrop()
{
    m_crop = m_frameShape ? LargestFrameShape() : Whole();
}

void CPictureEditModel::DragCrop(POINT anchor, POINT to)
{
    const SIZE size = TurnedSize();
    anchor.x = std::clamp(anchor.x, 0L, size.cx);
    anchor.y = std::clamp(anchor.y, 0L, size.cy);
    to.x = std::clamp(to.x, 0L, size.cx);
    to.y = std::clamp(to.y, 0L, size.cy);
    long width = std::labs(to.x - anchor.x);
    long height = std::labs(to.y - anchor.y);
    if (width < 2 || height < 2)
        return;
    if (m_frameShape) {
        if (width * m_frame.cy > height * m_frame.cx)
            width = static_cast<long>(static_cast<long long>(height) * m_frame.cx / m_frame.cy);
        else
            height = static_cast<long>(static_cast<long long>(width) * m_frame.cy / m_frame.cx);
        if (width < 1 || height < 1)
            return;
    }
    const long left = to.x >= anchor.x ? anchor.x : anchor.x - width;
    const long top = to.y >= anchor.y ? anchor.y : anchor.y - height;
    m_crop = RECT{left, top, left + width, top + height};
}
