// Driving a transition kind.
#include "engine/transitions/TransitionKind.h"

namespace {

// Runs a renderer over a surface, either through all its frames or for a single one. Both ways
// check the sizes first and lay down the from picture before drawing, as the surface kinds build
// on it.
bool FitsCanvases(const CTransitionKind& kind, const CFrameCanvas& surface)
{
    return surface.IsValid() && kind.From().IsValid() && kind.To().IsValid() && surface.Width() == kind.Width() &&
           surface.Height() == kind.Height() && kind.To().Width() == kind.Width() &&
           kind.To().Height() == kind.Height();
}

} // namespace

void RenderKindFrames(CTransitionKind& kind, CFrameCanvas& surface, ITransitionFrameSink& sink)
{
    if (!FitsCanvases(kind, surface))
        return;
    surface.CopyFrom(kind.From());
    const int frames = kind.FrameCount();
    for (int n = 0; n < frames; ++n) {
        // The second argument names the frame now on the surface; for n = 0 it is -1, the from
        // picture.
        kind.DrawFrame(n, n - 1, surface);
        // A sink may read the pixels directly, so batched GDI drawing must be finished first.
        GdiFlush();
        sink.OnFrame(kind.FileIndex(n), surface);
    }
}

void RenderKindFrame(CTransitionKind& kind, int frame, CFrameCanvas& surface)
{
    if (!FitsCanvases(kind, surface) || frame < 0 || frame >= kind.FrameCount())
        return;
    surface.CopyFrom(kind.From());
    kind.DrawFrame(frame, -1, surface);
    GdiFlush();
}
