// Kinds 8 and 9: 60-pixel slats (or bands) of the to picture open from their left (or top) edges.
#include <algorithm>

#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

// Copies strips of the to picture onto the surface, spaced kBlindsPitch pixels apart and growing
// with the frame number. DrawFrame turns the frame number into one shared strip width and leaves
// the gaps between strips as the surface holds them, so the from picture has to be there first.
class CBlindsTransition : public CSurfaceTransition {
public:
    CBlindsTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step, bool vertical)
        : CSurfaceTransition(from, to), m_count(count), m_step(step), m_vertical(vertical)
    {
    }

    // The two end steps are left out: a count of 10 gives 8 frames, drawn at steps 1 to 8.
    int FrameCount() const override { return m_count > 2 ? m_count - 2 : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const int open = ScaledStep(frame + 1, m_step);
        if (open <= 0)
            return;
        const int w = Width();
        const int h = Height();
        if (m_vertical) {
            // The last slat is cut at the edge: at width 640 it starts at 600 and opens to 40
            // pixels at most.
            for (int x = 0; x < w; x += kBlindsPitch)
                BitBlt(surface.DC(), x, 0, std::min(open, w - x), h, m_to.DC(), x, 0, SRCCOPY);
        } else {
            for (int y = 0; y < h; y += kBlindsPitch)
                BitBlt(surface.DC(), 0, y, w, std::min(open, h - y), m_to.DC(), 0, y, SRCCOPY);
        }
    }

private:
    int m_count;
    float m_step;
    bool m_vertical;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateBlindsTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                        float step, bool vertical)
{
    return std::make_unique<CBlindsTransition>(from, to, count, step, vertical);
}
