// Kinds 13 to 16: a centre band of one picture over the other narrows or widens.
#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionPrimitives.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

class CSplitTransition : public CComposedTransition {
public:
    CSplitTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step, ESplitBand band)
        : CComposedTransition(from, to), m_count(count), m_step(step), m_band(band)
    {
    }

    int FrameCount() const override { return m_count > 0 ? m_count : 0; }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const bool closing = m_band == ESplitBand::CloseVertical || m_band == ESplitBand::CloseHorizontal;
        const bool vertical = m_band == ESplitBand::CloseVertical || m_band == ESplitBand::OpenVertical;
        // Closing runs forward; opening runs backward, so its last file is position 0.
        const int position = closing ? frame : m_count - 1 - frame;
        const CFrameCanvas& background = closing ? m_to : m_from;
        const CFrameCanvas& band = closing ? m_from : m_to;
        const int d = ScaledStep(position, m_step);
        const int w = Width();
        const int h = Height();
        DrawBitmap(background, surface.DC());
        // The band stays where it is in its own picture: source and destination rectangles are equal.
        if (vertical && w - 2 * d > 0)
            BitBlt(surface.DC(), d, 0, w - 2 * d, h, band.DC(), d, 0, SRCCOPY);
        else if (!vertical && h - 2 * d > 0)
            BitBlt(surface.DC(), 0, d, w, h - 2 * d, band.DC(), 0, d, SRCCOPY);
    }

private:
    int m_count;
    float m_step;
    ESplitBand m_band;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateSplitTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                       float step, ESplitBand band)
{
    return std::make_unique<CSplitTransition>(from, to, count, step, band);
}
