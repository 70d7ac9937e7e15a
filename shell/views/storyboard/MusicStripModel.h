// The blocks of the music strip without their window: placement, selection, the block the
// tooltip shows, scrolling, and the paths in strip order.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace nsStoryboard {

struct SMusicBlock {
    RECT rect{};
    std::wstring path;
    bool selected = false;
};

class CMusicStripModel {
public:
    // The block template {x, y, x + w, y + h}: x is also the gap between blocks.
    void SetTemplate(const RECT& blockTemplate) { m_template = blockTemplate; }
    void SetPageWidth(int width) { m_pageWidth = m_clientWidth = width; }
    void SetClientWidth(int width) { m_clientWidth = width; }
    // A new strip width: the page follows it, and a position past the new end comes back.
    void Resize(int width);

    void AddFile(const std::wstring& path);
    void AddFiles(const std::vector<std::wstring>& paths);
    // Every block goes, and with them the selection and the block the tooltip shows.
    void RemoveAll();
    std::vector<std::wstring> GetFiles() const;

    const std::vector<SMusicBlock>& Blocks() const { return m_blocks; }
    size_t Count() const { return m_blocks.size(); }

    // Marks the blocks holding the point; the last of them becomes the selected one.
    std::optional<size_t> SelectAt(POINT point);
    void ClearSelection();
    std::optional<size_t> Selected() const { return m_selected; }
    std::optional<size_t> BlockAt(POINT point) const;

    // The block whose name the tooltip shows; true when it changed.
    bool ShowTipFor(std::optional<size_t> block);
    std::optional<size_t> TipBlock() const { return m_tipBlock; }

    int ScrollPos() const { return m_scrollPos; }
    int PageWidthValue() const { return m_pageWidth; }
    int TotalWidth() const { return m_blocks.empty() ? 0 : static_cast<int>(m_blocks.back().rect.right); }
    bool NeedsScrollBar() const { return !m_blocks.empty() && m_clientWidth < TotalWidth(); }
    int ScrollLimit() const;
    bool OnHScroll(int code, int thumb);

private:
    bool ScrollTo(int position);

    RECT m_template{};
    int m_pageWidth = 0;
    int m_clientWidth = 0;
    int m_scrollPos = 0;
    std::vector<SMusicBlock> m_blocks;
    std::optional<size_t> m_selected;
    std::optional<size_t> m_tipBlock;
};

} // namespace nsStoryboard
