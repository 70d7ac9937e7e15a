// Block arithmetic of the music strip.
#include "shell/views/storyboard/MusicStripModel.h"

#include "shell/views/storyboard/StripScroll.h"

namespace nsStoryboard {

// Files already in the storyboard get their blocks here, since no notice will come for them. The
// storyboard holds a pointer to this model from now on, which is why the destructor has to take it
// back.
CMusicStripModel::CMusicStripModel(CStoryboard& storyboard) : m_storyboard(storyboard)
{
    m_storyboard.AddObserver(this);
    for (size_t i = 0; i < m_storyboard.Music().size(); ++i)
        AppendBlock();
}

CMusicStripModel::~CMusicStripModel()
{
    m_storyboard.RemoveObserver(this);
}

void CMusicStripModel::OnStoryboardChanged(const SStoryboardChange& change)
{
    if (change.part != EStoryboardPart::Music)
        return;
    switch (change.kind) {
    case EStoryboardChange::Inserted:
        // A block holds no path, only a place: its file is looked up by index, so one new block at
        // the end per inserted file keeps the counts equal.
        for (size_t i = 0; i < change.count; ++i)
            AppendBlock();
        break;
    case EStoryboardChange::Removed:
        // The blocks are laid out as the files come: the rest are laid out again.
        RemoveAll();
        for (size_t i = 0; i < m_storyboard.Music().size(); ++i)
            AppendBlock();
        break;
    default:
        RemoveAll();
        break;
    }
    if (m_follower)
        m_follower(change);
}

void CMusicStripModel::SetTemplate(const RECT& blockTemplate)
{
    m_template = blockTemplate;
    // Blocks of files that came before the template are laid out on it.
    const size_t count = m_blocks.size();
    // The count is read first because RemoveAll empties the vector; it also drops the selection
    // and goes back to position 0.
    RemoveAll();
    for (size_t i = 0; i < count; ++i)
        AppendBlock();
}

void CMusicStripModel::AppendBlock()
{
    SMusicBlock block;
    if (m_blocks.empty()) {
        block.rect = m_template;
        OffsetRect(&block.rect, -m_scrollPos, 0);
    } else {
        block.rect = m_blocks.back().rect;
        // The template's right edge is gap plus width, so it serves as the step. With {10, 5, 90,
        // 65} the first block spans 10 to 90, the second 100 to 180.
        OffsetRect(&block.rect, m_template.right, 0);
    }
    m_blocks.push_back(std::move(block));
}

void CMusicStripModel::RemoveAll()
{
    m_blocks.clear();
    m_selected.reset();
    m_tipBlock.reset();
    m_scrollPos = 0;
}

std::optional<size_t> CMusicStripModel::SelectAt(POINT point)
{
    m_selected.reset();
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        // Each flag is written anew, so the former selection loses its mark, and a click in a gap
        // leaves nothing selected. PtInRect leaves out the right edge: x = 90 misses a block
        // spanning 10 to 90.
        m_blocks[i].selected = PtInRect(&m_blocks[i].rect, point);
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
        if (PtInRect(&m_blocks[i].rect, point))
            return i;
    return std::nullopt;
}

bool CMusicStripModel::ShowTipFor(std::optional<size_t> block)
{
    // No block counts as a value too: moving from a block into a gap is a change.
    if (block == m_tipBlock)
        return false;
    m_tipBlock = block;
    return true;
}

int CMusicStripModel::ScrollLimit() const
{
    return NeedsScrollBar() ? ScrollLimitOf(TotalWidth(), m_pageWidth) : 0;
}

bool CMusicStripModel::ScrollTo(int position)
{
    if (position == m_scrollPos)
        return false;
    // The rectangles are kept in window coordinates, so scrolling moves them: from 0 to 30 shifts
    // each by -30. Hit tests and painting then need no offset.
    for (SMusicBlock& block : m_blocks)
        OffsetRect(&block.rect, m_scrollPos - position, 0);
    m_scrollPos = position;
    return true;
}

void CMusicStripModel::Resize(int width)
{
    m_pageWidth = m_clientWidth = width;
    if (m_scrollPos > ScrollLimit())
        ScrollTo(ScrollLimit());
}

bool CMusicStripModel::OnHScroll(int code, int thumb)
{
    if (thumb < 0)
        return false;
    return ScrollTo(NextScrollPosition(code, thumb, m_scrollPos, ScrollLimit(), m_pageWidth));
}

} // namespace nsStoryboard
