// Where finished transition frames go: numbered JPEG files for the production, GDI+ bitmaps in
// memory for the preview. The renderers are the same for both.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <vector>

#include "engine/canvas/FrameCanvas.h"

class ITransitionFrameSink {
public:
    virtual ~ITransitionFrameSink() = default;
    // One finished frame. `fileIndex` is the number its file carries (img%03d); the frame's colours
    // are opaque RGB, its alpha bytes carry no meaning. The frame is only valid during the call.
    virtual void OnFrame(int fileIndex, const CFrameCanvas& frame) = 0;
    // Asked before every frame: true ends the rendering there (the run is stopping).
    virtual bool ShouldStop() { return false; }
};

// Keeps every frame as an opaque 32-bit ARGB GDI+ bitmap, in the order the frames come (file order).
class CFrameBitmapListSink : public ITransitionFrameSink {
public:
    void OnFrame(int fileIndex, const CFrameCanvas& frame) override;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>>& Frames() { return m_frames; }
    const std::vector<int>& FileIndices() const { return m_fileIndices; }

private:
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> m_frames;
    std::vector<int> m_fileIndices;
};
