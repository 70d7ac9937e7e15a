// Kind 3: 20 x 20 cells of the to picture replace the from picture in random order.
#include <algorithm>
#include <random>
#include <vector>

#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

class CRandomBlocksTransition : public CSurfaceTransition {
public:
    CRandomBlocksTransition(const CFrameCanvas& from, const CFrameCanvas& to, float cellsPerFrame, unsigned seed)
        : CSurfaceTransition(from, to), m_layout(RandomBlocksLayout(from.Width(), from.Height(), cellsPerFrame))
    {
        // Each start cell is drawn from all cells; a taken cell passes on to the next free one.
        std::mt19937 generator(seed);
        std::vector<bool> taken(m_layout.total, false);
        m_order.reserve(m_layout.total);
        for (int copied = 0; copied < m_layout.total; ++copied) {
            int cell = static_cast<int>(generator() % static_cast<unsigned>(m_layout.total));
            while (taken[cell])
                cell = (cell + 1) % m_layout.total;
            taken[cell] = true;
            m_order.push_back(cell);
        }
    }

    int FrameCount() const override { return m_layout.frames; }

    void DrawFrame(int frame, int shown, CFrameCanvas& surface) override
    {
        // Only the cells that are new since the frame already shown; all of them from the from picture.
        const int first = shown >= 0 && shown < frame ? (shown + 1) * m_layout.perFrame : 0;
        const int last = std::min((frame + 1) * m_layout.perFrame, m_layout.total);
        for (int i = first; i < last; ++i)
            CopyCell(m_order[i], surface);
    }

private:
    void CopyCell(int cell, CFrameCanvas& surface) const
    {
        const int x = (cell % m_layout.columns) * kRandomBlockSize;
        const int y = (cell / m_layout.columns) * kRandomBlockSize;
        const int width = std::min(kRandomBlockSize, Width() - x);
        const int height = std::min(kRandomBlockSize, Height() - y);
        BitBlt(surface.DC(), x, y, width, height, m_to.DC(), x, y, SRCCOPY);
    }

    SRandomBlocksLayout m_layout;
    std::vector<int> m_order;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateRandomBlocksTransition(const CFrameCanvas& from, const CFrameCanvas& to,
                                                              float cellsPerFrame, unsigned seed)
{
    return std::make_unique<CRandomBlocksTransition>(from, to, cellsPerFrame, seed);
}
