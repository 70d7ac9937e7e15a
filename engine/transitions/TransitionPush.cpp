// Kinds 4 to 7: the to picture pushes the from picture out of the frame.
#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

// Draws the in-between frames of a push. Each frame number becomes an offset d, and two BitBlt
// calls tile the surface: the from picture shifted by d, and the to picture in the strip of d
// pixels this frees. The two strips cover the whole area, so a frame relies on nothing drawn
// before it.
class CPushTransition : public CSurfaceTransition {
public:
    CPushTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step, EPushDirection direction)
        : CSurfaceTransition(from, to), m_count(count), m_step(step), m_direction(direction)
    {
    }

    // A count of 50 gives 48 frames at positions 1 to 48; position 0, the unmoved from picture,
    // and the final position 49 are left out.
    int FrameCount() const override { return m_count > 2 ? m_count - 2 : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const int i = frame + 1;
        const int w = Width();
        const int h = Height();
        const HDC to = surface.DC();
        switch (m_direction) {
        case EPushDirection::Left: {
            // PushOffset caps d at w, so w - d cannot go negative. With w = 1920 and a step of
            // 39.18, position 1 gives d = 39 and the seam lies at x = 1881.
            const int d = PushOffset(i, m_step, w);
            BitBlt(to, 0, 0, w - d, h, m_from.DC(), d, 0, SRCCOPY);
            BitBlt(to, w - d, 0, d, h, m_to.DC(), 0, 0, SRCCOPY);
            break;
        }
        case EPushDirection::Right: {
            const int d = PushOffset(i, m_step, w);
            BitBlt(to, d, 0, w - d, h, m_from.DC(), 0, 0, SRCCOPY);
            BitBlt(to, 0, 0, d, h, m_to.DC(), w - d, 0, SRCCOPY);
            break;
        }
        case EPushDirection::Up: {
            const int d = PushOffset(i, m_step, h);
            BitBlt(to, 0, 0, w, h - d, m_from.DC(), 0, d, SRCCOPY);
            BitBlt(to, 0, h - d, w, d, m_to.DC(), 0, 0, SRCCOPY);
            break;
        }
        case EPushDirection::Down: {
            const int d = PushOffset(i, m_step, h);
            BitBlt(to, 0, d, w, h - d, m_from.DC(), 0, 0, SRCCOPY);
            BitBlt(to, 0, 0, w, d, m_to.DC(), 0, h - d, SRCCOPY);
            break;
        }
        }
    }

private:
    int m_count;
    float m_step;
    EPushDirection m_direction;
};

} // namespace

std::unique_ptr<CTransitionKind> CreatePushTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                      float step, EPushDirection direction)
{
    return std::make_unique<CPushTransition>(from, to, count, step, direction);
}
