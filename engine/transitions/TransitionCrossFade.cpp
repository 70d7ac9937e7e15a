// Kind 10: the from picture fades into the to picture, pixel by pixel, in exact integer steps.
#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionPixelOps.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

// Mixes the two source pictures straight into the surface's pixels. Each frame gets its pair of
// weights from CrossFadeWeights and is computed from the untouched sources, not from the previous
// frame, so rounding does not build up over the run.
class CCrossFadeTransition : public CSurfaceTransition {
public:
    CCrossFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, int blendSteps, float step)
        : CSurfaceTransition(from, to), m_count(count), m_blendSteps(blendSteps), m_step(step)
    {
    }

    // The blend divides by the step number, so zero or fewer steps give no frames at all.
    int FrameCount() const override { return m_count > 2 && m_blendSteps > 0 ? m_count - 2 : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const SCrossFadeWeights weights = CrossFadeWeights(frame + 1, m_blendSteps, m_step);
        // GDI may still hold batched drawing for these bitmaps; it has to finish before their
        // memory is read and written directly.
        GdiFlush();
        BlendPixelsExact(m_from.Bits(), m_to.Bits(), surface.Bits(), surface.PixelCount(), weights.from, weights.to,
                         m_blendSteps);
    }

private:
    int m_count;
    int m_blendSteps;
    float m_step;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateCrossFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                           int blendSteps, float step)
{
    return std::make_unique<CCrossFadeTransition>(from, to, count, blendSteps, step);
}
