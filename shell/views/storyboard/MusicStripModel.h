// The blocks of the music strip without their window: placement, selection, the block the
// tooltip shows and scrolling. Block i shows the storyboard's music file i; the model follows the
// storyboard's music notices.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/storyboard/Storyboard.h"

namespace nsStoryboard {

struct SMusicBlock {
    RECT rect{};
    bool selected = false;
};

class CMusicStripModel final : private IStoryboardObserver {
public:
    explicit CMusicStripModel(CStoryboard& storyboard);
    ~CMusicStripModel();
    CMusicStripModel(const CMusicStripModel&) = delete;
    CMusicStripModel& operator=(const CMusicStripModel&) = delete;

    CStoryboard& Storyboard() const { return m_storyboard; }
    // Told of every music change after the blocks followed it (the window repaints).
    void SetFollower(std::function<void(const SStoryboardChange&)> follower) { m_follower = std::move(follower); }

    // The block template {x, y, x + w, y + h}: x is also the gap between blocks.
    void SetTemplate(const RECT& blockTemplate);
    void SetPageWidth(int width) { m_pageWidth = m_clientWidth = width; }
    void SetClientWidth(int width) { m_clientWidth = width; }
    // A new strip width: the page follows it, and a position past the new end comes back.
    void Resize(int width);

    const std::vector<std::wstring>& GetFiles() const { return m_storyboard.Music(); }
    const std::wstring& PathOf(size_t block) const { return m_storyboard.Music()[block]; }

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
    void OnStoryboardChanged(const SStoryboardChange& change) override;
    void AppendBlock();
    // Every block goes, and with them the selection and the block the tooltip shows.
    void RemoveAll();
    bool ScrollTo(int position);

    CStoryboard& m_storyboard;
    std::function<void(const SStoryboardChange&)> m_follower;
    RECT m_template{};
    int m_pageWidth = 0;
    int m_clientWidth = 0;
    int m_scrollPos = 0;
    std::vector<SMusicBlock> m_blocks;
    std::optional<size_t> m_selected;
    std::optional<size_t> m_tipBlock;
};

} // namespace nsStoryboard
