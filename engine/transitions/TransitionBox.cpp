// Kinds 17 and 18: a centred, unscaled box of one picture grows or shrinks over the other.
#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionPrimitives.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

// Composes a frame from two layers: one picture fills the surface, then a centred box of the other
// is copied over it. The growing flag decides both which picture is inside and whether the box
// positions run forwards or backwards, so no frame depends on an earlier one.
class CBoxTransition : public CComposedTransition {
public:
    CBoxTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, bool growing)
        : CComposedTransition(from, to), m_count(count), m_growing(growing)
    {
    }

    int FrameCount() const override { return m_count > 0 ? m_count : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        // Shrinking plays the same positions in reverse: with a count of 10, frame 0 uses position
        // 9 and frame 9 uses position 0.
        const int position = m_growing ? frame : m_count - 1 - frame;
        const CFrameCanvas& background = m_growing ? m_from : m_to;
        const CFrameCanvas& inside = m_growing ? m_to : m_from;
        const RECT box = ZoomBox(position, Width(), Height(), m_count);
        DrawBitmap(background, surface.DC());
        // Source and target share the same corner, so the inner picture stays in place while its
        // box changes size.
        BitBlt(surface.DC(), box.left, box.top, box.right - box.left, box.bottom - box.top, inside.DC(), box.left,
               box.top, SRCCOPY);
    }

private:
    int m_count;
    bool m_growing;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateBoxTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                     bool growing)
{
    return std::make_unique<CBoxTransition>(from, to, count, growing);
}
