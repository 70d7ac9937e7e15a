// The transition frame engine.
#include "engine/transitions/TransitionRender.h"

#include <ctime>
#include <memory>
#include <vector>

#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/FrameLanes.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionDispatch.h"

// Renders a transition as numbered frames into sinks, on one thread or on several lanes.
// RenderTransitionFrames is the entry that writes files: it picks the path by the lane count and
// supplies JPEG sinks. Both paths build the two picture canvases once and get a renderer from
// CreateTransitionKind. The clock is read once per run and the same seed goes to every lane's
// renderer; runs started within the same second share a seed.
unsigned TransitionSeedFromClock()
{
    return static_cast<unsigned>(std::time(nullptr));
}

namespace {

// Both pictures fitted on canvases of the frame size. A picture that does not load leaves its canvas
// black; the transition is rendered all the same.
bool BuildBothCanvases(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture,
                       ITransitionFrameSink& sink, CFrameCanvas& from, CFrameCanvas& to,
                       const PictureCanvasSource& pictures)
{
    // The conditional yields a temporary, either a copy of pictures or the wrapped default, and
    // the reference keeps it alive until the function ends.
    const PictureCanvasSource& build = pictures ? pictures : PictureCanvasSource(BuildPictureCanvas);
    build(fromPicture, width, height, from);
    if (sink.ShouldStop())
        return false; // decoding a large photo takes a while: the second one is not begun
    build(toPicture, width, height, to);
    // Only the canvases' validity counts here; the results of the two build calls are dropped on
    // purpose of the rule above.
    return from.IsValid() && to.IsValid();
}

} // namespace

bool RenderTransition(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture, int kind,
                      unsigned seed, ITransitionFrameSink& sink, const PictureCanvasSource& pictures)
{
    if (!IsTransitionKind(kind) || width <= 0 || height <= 0)
        return false;
    CFrameCanvas from;
    CFrameCanvas to;
    CFrameCanvas surface;
    if (!BuildBothCanvases(width, height, fromPicture, toPicture, sink, from, to, pictures) ||
        !surface.Create(width, height))
        return false;
    const auto renderer = CreateTransitionKind(kind, from, to, kTransitionFrameCount, seed);
    if (!renderer)
        return false;
    RenderKindFrames(*renderer, surface, sink);
    return true;
}

namespace {

// One lane's own pictures: GDI objects are not drawn from by two threads at once.
struct SLaneCanvases {
    CFrameCanvas from;
    CFrameCanvas to;
    CFrameCanvas surface;
    bool Copy(const CFrameCanvas& sharedFrom, const CFrameCanvas& sharedTo)
    {
        // All three canvases must exist before anything is copied; on failure the lane gives up
        // with whatever was created.
        if (!from.Create(sharedFrom.Width(), sharedFrom.Height()) || !to.Create(sharedTo.Width(), sharedTo.Height()) ||
            !surface.Create(sharedFrom.Width(), sharedFrom.Height()))
            return false;
        from.CopyFrom(sharedFrom);
        to.CopyFrom(sharedTo);
        return true;
    }
};

} // namespace

bool RenderTransitionInLanes(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture,
                             int kind, unsigned seed, int lanes,
                             const std::function<ITransitionFrameSink&(int lane)>& laneSink,
                             const PictureCanvasSource& pictures)
{
    if (!IsTransitionKind(kind) || width <= 0 || height <= 0 || lanes < 1)
        return false;
    // Lane 0's sink is fetched before decoding because BuildBothCanvases asks it whether to stop.
    // The lane reuses it below, so laneSink(0) is called once.
    ITransitionFrameSink& firstSink = laneSink(0);
    CFrameCanvas from;
    CFrameCanvas to;
    if (!BuildBothCanvases(width, height, fromPicture, toPicture, firstSink, from, to, pictures))
        return false;
    // This renderer draws nothing: it supplies the frame count and shows that the kind can be
    // created before any lane starts.
    const auto counter = CreateTransitionKind(kind, from, to, kTransitionFrameCount, seed);
    if (!counter)
        return false;
    CFrameNumbers numbers(counter->FrameCount());
    // The lambda uses locals of this function by reference, so it must not run after the function
    // has returned.
    RunFrameLanes(lanes, [&](int lane) {
        ITransitionFrameSink& sink = lane == 0 ? firstSink : laneSink(lane);
        SLaneCanvases canvases;
        // A lane that fails here has not taken a frame number yet, so the frames remain for the
        // other lanes.
        if (!canvases.Copy(from, to))
            return;
        // The same kind, count and seed as in the other lanes, so a frame does not depend on which
        // lane draws it.
        const auto renderer = CreateTransitionKind(kind, canvases.from, canvases.to, kTransitionFrameCount, seed);
        if (!renderer)
            return;
        int frame = 0;
        // The stop is asked first, so a stopping lane does not take a number it will not draw.
        while (!sink.ShouldStop() && numbers.Take(frame)) {
            RenderKindFrame(*renderer, frame, canvases.surface);
            sink.OnFrame(renderer->FileIndex(frame), canvases.surface);
        }
    });
    // True means that the lanes were run, not that every frame was drawn; a stop also ends here.
    return true;
}

int RenderTransitionFrames(SIZE frameSize, const std::wstring& fromPicture, const std::wstring& toPicture,
                           const std::wstring& folder, int kind, const std::function<bool()>& stop, int* savedFrames,
                           int lanes, const PictureCanvasSource& pictures)
{
    // Zeroed first, so an early stop reports 0 and the sum over the lanes below starts from a
    // known value.
    if (savedFrames)
        *savedFrames = 0;
    if (stop && stop())
        return 1; // not even the pictures are decoded for a run that is stopping
    if (lanes <= 1) {
        CJpegFolderSink sink(folder);
        sink.SetStop(stop);
        RenderTransition(frameSize.cx, frameSize.cy, fromPicture, toPicture, kind, TransitionSeedFromClock(), sink,
                         pictures);
        if (savedFrames)
            *savedFrames = sink.SavedCount();
        return 1;
    }
    // All sinks are created before the lanes start, so the callback only reads the vector while
    // threads run.
    std::vector<std::unique_ptr<CJpegFolderSink>> sinks;
    for (int lane = 0; lane < lanes; ++lane) {
        sinks.push_back(std::make_unique<CJpegFolderSink>(folder));
        sinks.back()->SetStop(stop);
    }
    RenderTransitionInLanes(
        frameSize.cx, frameSize.cy, fromPicture, toPicture, kind, TransitionSeedFromClock(), lanes,
        [&sinks](int lane) -> ITransitionFrameSink& { return *sinks[lane]; }, pictures);
    // Each sink counts its own files, so the total is the sum.
    if (savedFrames) {
        for (const auto& sink : sinks)
            *savedFrames += sink->SavedCount();
    }
    return 1;
}
