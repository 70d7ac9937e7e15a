// Kinds 11 and 12: a hand sweeping from 12 o'clock reveals the to picture.
#include <vector>

#include "engine/transitions/TransitionKinds.h"
#include "engine/transitions/TransitionPrimitives.h"
#include "engine/transitions/TransitionSteps.h"

namespace {

// Reveals the to picture through a clip region shaped like the swept sector. The constructor
// computes the list of hand angles from the step, and that list alone fixes the number of frames.
// DrawFrame looks up its angle, builds the region for the direction and draws the whole picture
// through it.
class CClockWipeTransition : public CSurfaceTransition {
public:
    CClockWipeTransition(const CFrameCanvas& from, const CFrameCanvas& to, float step, bool clockwise)
        : CSurfaceTransition(from, to), m_angles(ClockWipeAngles(step)), m_clockwise(clockwise)
    {
    }

    int FrameCount() const override { return static_cast<int>(m_angles.size()); }

    void DrawFrame(int frame, int, CFrameCanvas& surface) override
    {
        const float angle = m_angles[frame];
        nsWin::CRegionHandle region;
        if (m_clockwise) {
            region = CreateSweepRegion(Width(), Height(), angle);
        } else {
            // The sector swept counter-clockwise through the angle: all but the clockwise rest.
            region.Attach(CreateRectRgn(0, 0, Width(), Height()));
            // The rest lies inside the full rectangle, so XOR subtracts it. At an angle of 90 the
            // rest is the clockwise 270 degrees, which leaves the quarter between 9 and 12
            // o'clock.
            const nsWin::CRegionHandle rest = CreateSweepRegion(Width(), Height(), RoundToFloat(360.0 - angle));
            if (region.IsValid() && rest.IsValid())
                CombineRgn(region, region, rest, RGN_XOR);
        }
        if (!region.IsValid())
            return;
        // GDI clips with a copy of the region, and the clip stays on the DC until it is replaced.
        // Without the reset below, later drawing on this surface would be confined to the sector.
        SelectClipRgn(surface.DC(), region);
        DrawBitmap(m_to, surface.DC());
        SelectClipRgn(surface.DC(), nullptr);
    }

private:
    std::vector<float> m_angles;
    bool m_clockwise;
};

} // namespace

std::unique_ptr<CTransitionKind> CreateClockWipeTransition(const CFrameCanvas& from, const CFrameCanvas& to, float step,
                                                           bool clockwise)
{
    return std::make_unique<CClockWipeTransition>(from, to, step, clockwise);
}
