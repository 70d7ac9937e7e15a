// The transition frame engine.
#include "engine/transitions/TransitionRender.h"

#include <ctime>

#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionDispatch.h"

unsigned TransitionSeedFromClock()
{
    return static_cast<unsigned>(std::time(nullptr));
}

bool RenderTransition(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture,
                      int kind, unsigned seed, ITransitionFrameSink& sink)
{
    if (!IsTransitionKind(kind) || width <= 0 || height <= 0)
        return false;
    CFrameCanvas from;
    CFrameCanvas to;
    CFrameCanvas surface;
    // A picture that does not load leaves its canvas black; the transition is rendered all the same.
    BuildPictureCanvas(fromPicture, width, height, from);
    if (sink.ShouldStop())
        return false; // decoding a large photo takes a while: the second one is not begun
    BuildPictureCanvas(toPicture, width, height, to);
    if (!from.IsValid() || !to.IsValid() || !surface.Create(width, height))
        return false;
    const auto renderer = CreateTransitionKind(kind, from, to, kTransitionFrameCount, seed);
    if (!renderer)
        return false;
    RenderKindFrames(*renderer, surface, sink);
    return true;
}

int RenderTransitionFrames(SIZE frameSize, const std::wstring& fromPicture, const std::wstring& toPicture,
                           const std::wstring& folder, int kind, const std::function<bool()>& stop, int* savedFrames)
{
    if (savedFrames)
        *savedFrames = 0;
    if (stop && stop())
        return 1; // not even the pictures are decoded for a run that is stopping
    CJpegFolderSink sink(folder);
    sink.SetStop(stop);
    RenderTransition(frameSize.cx, frameSize.cy, fromPicture, toPicture, kind, TransitionSeedFromClock(), sink);
    if (savedFrames)
        *savedFrames = sink.SavedCount();
    return 1;
}
