// One transition kind as a renderer of numbered frames. The production writes its frames as JPEG
// files and the preview keeps them as bitmaps: both drive the same object through a frame sink.
#pragma once

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"

class CTransitionKind {
public:
    // `from` and `to` are the fitted canvases of the two pictures, of the same size; they are never
    // drawn on and must outlive the renderer.
    CTransitionKind(const CFrameCanvas& from, const CFrameCanvas& to) : m_from(from), m_to(to) {}
    virtual ~CTransitionKind() = default;
    CTransitionKind(const CTransitionKind&) = delete;
    CTransitionKind& operator=(const CTransitionKind&) = delete;

    // How many frames the kind writes.
    virtual int FrameCount() const = 0;
    // The file index of written frame n (0 <= n < FrameCount()).
    virtual int FileIndex(int frame) const = 0;
    // Draws written frame n on the surface (the canvases' size). The surface holds the from
    // picture (shown = -1) or an earlier frame `shown` of this renderer, as the kinds that draw on
    // the surface build on what is there; the composing kinds overwrite all of it.
    virtual void DrawFrame(int frame, int shown, CFrameCanvas& surface) = 0;

    const CFrameCanvas& From() const { return m_from; }
    const CFrameCanvas& To() const { return m_to; }
    int Width() const { return m_from.Width(); }
    int Height() const { return m_from.Height(); }

protected:
    const CFrameCanvas& m_from;
    const CFrameCanvas& m_to;
};

// Kinds 1 to 12 draw on the surface and number their files from 1.
class CSurfaceTransition : public CTransitionKind {
public:
    using CTransitionKind::CTransitionKind;
    int FileIndex(int frame) const override { return frame + 1; }
};

// Kinds 13 to 20 compose each frame anew and number their files from 0.
class CComposedTransition : public CTransitionKind {
public:
    using CTransitionKind::CTransitionKind;
    int FileIndex(int frame) const override { return frame; }
};

// Every frame in order: the surface starts as a copy of the from canvas, each frame is drawn and
// handed to the sink. Nothing happens when the surface's size differs from the canvases'.
void RenderKindFrames(CTransitionKind& kind, CFrameCanvas& surface, ITransitionFrameSink& sink);

// Written frame n alone, drawn on the surface from the from picture.
void RenderKindFrame(CTransitionKind& kind, int frame, CFrameCanvas& surface);
