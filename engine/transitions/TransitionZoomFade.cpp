// Kinds 19 and 20: the whole of one picture, scaled into a centred box that grows (or shrinks),
// fades in (or out) over the other.
//
// The frame is the source-over composition of the background picture at its opacity and the boxed
// picture at its opacity, saved without its alpha: outside the box the background's colours, inside
// it the two mixed with the weight the boxed picture has in that composition. That is computed here
// directly, which costs a fraction of compositing the two layers with GDI+.
#include <cmath>

#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionPixelOps.h"
#include "engine/transitions/TransitionPrimitives.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

class CZoomFadeTransition : public CComposedTransition {
public:
    CZoomFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, bool zoomIn)
        : CComposedTransition(from, to), m_count(count), m_zoomIn(zoomIn), m_boxed(zoomIn ? to : from)
    {
    }

    int FrameCount() const override { return m_count > 0 ? m_count : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const int position = m_zoomIn ? frame : m_count - 1 - frame;
        const SZoomOpacity opacity = m_zoomIn ? ZoomInOpacity(position, m_count) : ZoomOutOpacity(position, m_count);
        const double weight =
            m_zoomIn ? BoxPictureWeight(opacity.from, opacity.to) : BoxPictureWeight(opacity.to, opacity.from);
        DrawBitmap(m_zoomIn ? m_from : m_to, surface.DC());
        const RECT box = ZoomBox(position, Width(), Height(), m_count);
        BlendScaledIntoBox(surface, m_boxed, box, static_cast<int>(std::lround(weight * 256.0)));
    }

private:
    int m_count;
    bool m_zoomIn;
    CPictureLevels m_boxed;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateZoomFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                          bool zoomIn)
{
    return std::make_unique<CZoomFadeTransition>(from, to, count, zoomIn);
}
