// Kinds 1 and 2: the iris opens on the to picture or closes on the from picture.
#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionPrimitives.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

class CIrisTransition : public CSurfaceTransition {
public:
    CIrisTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step, bool opening)
        : CSurfaceTransition(from, to), m_count(count), m_step(step), m_opening(opening)
    {
    }

    int FrameCount() const override { return m_count > 2 ? m_count - 2 : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const int i = frame + 1;
        if (m_opening) {
            // A growing circle of the to picture over what is there.
            DrawCircleIn(surface.DC(), ScaledStep(i, m_step), m_to);
        } else {
            // The to picture outside a shrinking circle; inside, the from picture still shows.
            DrawCircleOut(ScaledStep(m_count - 1 - i, m_step), surface.DC(), m_to);
        }
    }

private:
    int m_count;
    float m_step;
    bool m_opening;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateIrisTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                      float step, bool opening)
{
    return std::make_unique<CIrisTransition>(from, to, count, step, opening);
}
