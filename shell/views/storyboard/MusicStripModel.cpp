// Block arithmetic of the music strip.
#include "shell/views/storyboard/MusicStripModel.h"

#include <algorithm>

namespace nsStoryboard {

namespace {

bool Contains(const RECT& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

} // namespace

void CMusicStripModel::AddFile(const std::wstring& path)
{
    SMusicBlock block;
    if (m_blocks.empty()) {
        block.rect = m_template;
        OffsetRect(&block.rect, -m_scrollPos, 0);
    } else {
        block.rect = m_blocks.back().rect;
        OffsetRect(&block.rect, m_template.right, 0);
    }
    block.path = path;
    m_blocks.push_back(std::move(block));
}

void CMusicStripModel::AddFiles(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        AddFile(path);
}

void CMusicStripModel::RemoveAll()
{
    m_blocks.clear();
    m_selected.reset();
    m_tipBlock.reset();
    m_scrollPos = 0;
}

std::vector<std::wstring> CMusicStripModel::GetFiles() const
{
    std::vector<std::wstring> paths;
    for (const SMusicBlock& block : m_blocks)
        paths.push_back(block.path);
    return paths;
}

std::optional<size_t> CMusicStripModel::SelectAt(POINT point)
{
    m_selected.reset();
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i].selected = Contains(m_blocks[i].rect, point);
        if (m_blocks[i].selected)
            m_selected = i;
    }
    return m_selected;
}

void CMusicStripModel::ClearSelection()
{
    if (m_selected && *m_selected < m_blocks.size())
        m_blocks[*m_selected].selected = false;
    m_selected.reset();
}

std::optional<size_t> CMusicStripModel::BlockAt(POINT point) const
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (Contains(m_blocks[i].rect, point))
            return i;
    return std::nullopt;
}

bool CMusicStripModel::ShowTipFor(std::optional<size_t> block)
{
    if (block == m_tipBlock)
        return false;
    m_tipBlock = block;
    return true;
}

int CMusicStripModel::ScrollLimit() const
{
    if (!NeedsScrollBar())
        return 0;
    return std::max(0, TotalWidth() - std::max(m_pageWidth, 1) + 1);
}

bool CMusicStripModel::ScrollTo(int position)
{
    if (position == m_scrollPos)
        return false;
    for (SMusicBlock& block : m_blocks)
        OffsetRect(&block.rect, m_scrollPos - position, 0);
    m_scrollPos = position;
    return true;
}

bool CMusicStripModel::OnHScroll(int code, int thumb)
{
    if (thumb < 0)
        return false;
    const int limit = ScrollLimit();
    int position = m_scrollPos;
    switch (code) {
    case SB_LINELEFT: position = std::max(0, position - 1); break;
    case SB_LINERIGHT: position = std::min(limit, position + 1); break;
    case SB_PAGELEFT: position = std::max(0, position - m_pageWidth); break;
    case SB_PAGERIGHT: position = std::min(limit, position + m_pageWidth); break;
    case SB_LEFT: position = 0; break;
    case SB_RIGHT: position = limit; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    default: break;
    }
    return ScrollTo(position);
}

} // namespace nsStoryboard
