// The preview's transition frames: the production's renderers at the window's client size, with
// the frame count of the preview's length, kept in memory instead of written as JPEG files.
#include "shell/views/preview/PreViewImageWnd.h"

#include "engine/canvas/FrameCanvas.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/transitions/TransitionDispatch.h"
#include "engine/transitions/TransitionFrameSink.h"
#include "engine/transitions/TransitionKind.h"
#include "engine/transitions/TransitionRender.h"

void CPreViewImageWnd::BuildFrames()
{
    m_current = nullptr;
    m_frames.clear();
    if (!IsTransitionKind(m_mode))
        return;
    const RECT client = ClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int count = m_lengthSeconds * kFramesPerSecond;
    if (width <= 0 || height <= 0 || count < 3)
        return;
    CFrameCanvas from(width, height);
    CFrameCanvas to(width, height);
    CFrameCanvas surface(width, height);
    if (!from.IsValid() || !to.IsValid() || !surface.IsValid())
        return;
    // A picture that did not load leaves its canvas black.
    if (m_first)
        DrawPictureIntoRect(*m_first, from, m_firstRect);
    if (m_second)
        DrawPictureIntoRect(*m_second, to, m_secondRect);
    const auto renderer = CreateTransitionKind(m_mode, from, to, count, TransitionSeedFromClock());
    if (!renderer)
        return;
    CFrameBitmapListSink sink;
    RenderKindFrames(*renderer, surface, sink);
    m_frames = std::move(sink.Frames());
}
