// The kind dispatch table.
#include "engine/transitions/TransitionDispatch.h"

#include "engine/transitions/TransitionKinds.h"

namespace {

using Canvas = const CFrameCanvas&;
using Steps = const STransitionSteps&;

// Maps a kind number to its name and to a function that builds its renderer. CreateTransitionKind
// finds the row, checks the two canvases, computes the step values and passes them to the row's
// function, which picks the values its family needs. The lambdas capture nothing, which lets them
// convert to the plain function pointer in the entry. Rows must stay in ascending order without
// gaps, because lookup goes by position and does not compare the kind field.
const std::array<STransitionKindEntry, kLastTransitionKind> kKinds = {{
    {1, L"Iris open",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateIrisTransition(f, t, s.count, s.step, true); }},
    {2, L"Iris close",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateIrisTransition(f, t, s.count, s.step, false); }},
    {3, L"Random blocks",
     [](Canvas f, Canvas t, Steps s, unsigned seed) {
         // The one row that uses the seed and cellsPerFrame; the frame count is not passed on, so
         // the cells per frame have to carry the pace.
         return CreateRandomBlocksTransition(f, t, s.cellsPerFrame, seed);
     }},
    {4, L"Push left",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         // The four push rows differ in the direction alone.
         return CreatePushTransition(f, t, s.count, s.step, EPushDirection::Left);
     }},
    {5, L"Push right",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         return CreatePushTransition(f, t, s.count, s.step, EPushDirection::Right);
     }},
    {6, L"Push up",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         return CreatePushTransition(f, t, s.count, s.step, EPushDirection::Up);
     }},
    {7, L"Push down",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         return CreatePushTransition(f, t, s.count, s.step, EPushDirection::Down);
     }},
    {8, L"Vertical blinds",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateBlindsTransition(f, t, s.count, s.step, true); }},
    {9, L"Horizontal blinds",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateBlindsTransition(f, t, s.count, s.step, false); }},
    {10, L"Cross-fade",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         // Both numbers are needed: count sets how many frames are drawn, blendSteps is the
         // divisor of the pixel mix.
         return CreateCrossFadeTransition(f, t, s.count, s.blendSteps, s.step);
     }},
    {11, L"Clock wipe",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateClockWipeTransition(f, t, s.step, true); }},
    {12, L"Counter-clock wipe",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateClockWipeTransition(f, t, s.step, false); }},
    {13, L"Split close vertical",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         // Kinds 13 to 16 share one factory, and the band value selects both the axis and whether
         // the band opens or closes.
         return CreateSplitTransition(f, t, s.count, s.step, ESplitBand::CloseVertical);
     }},
    {14, L"Split open vertical",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         return CreateSplitTransition(f, t, s.count, s.step, ESplitBand::OpenVertical);
     }},
    {15, L"Split close horizontal",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         return CreateSplitTransition(f, t, s.count, s.step, ESplitBand::CloseHorizontal);
     }},
    {16, L"Split open horizontal",
     [](Canvas f, Canvas t, Steps s, unsigned) {
         return CreateSplitTransition(f, t, s.count, s.step, ESplitBand::OpenHorizontal);
     }},
    {17, L"Box out", [](Canvas f, Canvas t, Steps s, unsigned) { return CreateBoxTransition(f, t, s.count, true); }},
    {18, L"Box in", [](Canvas f, Canvas t, Steps s, unsigned) { return CreateBoxTransition(f, t, s.count, false); }},
    {19, L"Zoom in fade",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateZoomFadeTransition(f, t, s.count, true); }},
    {20, L"Zoom out fade",
     [](Canvas f, Canvas t, Steps s, unsigned) { return CreateZoomFadeTransition(f, t, s.count, false); }},
}};

} // namespace

const std::array<STransitionKindEntry, kLastTransitionKind>& TransitionKindTable()
{
    // The table lives as long as the program, so callers may keep the reference or pointers to its
    // rows.
    return kKinds;
}

const STransitionKindEntry* FindTransitionKind(int kind)
{
    // The range check comes before the index is formed: kind 1 reads row 0 and kind 20 reads row
    // 19, while kind 0 or 21 yields null instead of a read outside the array.
    return IsTransitionKind(kind) ? &kKinds[kind - kFirstTransitionKind] : nullptr;
}

std::unique_ptr<CTransitionKind> CreateTransitionKind(int kind, const CFrameCanvas& from, const CFrameCanvas& to,
                                                      int count, unsigned seed)
{
    const STransitionKindEntry* entry = FindTransitionKind(kind);
    // The renderers copy between the canvases at equal coordinates and take their size from the
    // from canvas alone, so unequal sizes are refused here.
    if (!entry || !from.IsValid() || !to.IsValid() || from.Width() != to.Width() || from.Height() != to.Height())
        return nullptr;
    // The step values are a temporary that lasts until create returns, so a factory must take the
    // numbers it needs by value. The canvases are kept by reference in the renderer and have to
    // outlive it.
    return entry->create(from, to, TransitionStepsFor(kind, from.Width(), from.Height(), count), seed);
}
