// JPEG output of frames: the encoder lookup, the frame file names and the sink that writes them.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "common/GdiplusEncoders.h"
#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"

// The class identifier of the installed encoder for exactly "image/jpeg" (GetImageEncoderClsid).
bool GetJpegEncoderClsid(CLSID* clsid);

// The folder followed by "\img%03d.jpg" filled with the index.
std::wstring TransitionFrameFileName(const std::wstring& folder, int index);

// Saves the canvas as the frame file JPEG (libjpeg-turbo, kFrameJpegQuality), alpha ignored. False
// when the file could not be written.
bool SaveCanvasAsJpeg(const CFrameCanvas& canvas, const std::wstring& path);
// The same file's bytes, for a caller that writes them (again) itself; false when encoding failed.
bool EncodeCanvasAsJpeg(const CFrameCanvas& canvas, std::vector<uint8_t>& jpeg);

// Saves the canvas as a lossless JPEG (LosslessJpeg.h), alpha ignored; false when it was not written.
bool SaveCanvasAsLosslessJpeg(const CFrameCanvas& canvas, const std::wstring& path);

// Saves the canvas as an opaque picture with the given GDI+ encoder and no encoder parameters (the
// encoder's default quality). False when the save failed.
bool SaveCanvasWithEncoder(const CFrameCanvas& canvas, const std::wstring& path, const CLSID& encoder);

// Writes every frame as folder + "\img%03d.jpg". A failed save only leaves its file missing; the
// counts tell the caller what happened.
class CJpegFolderSink : public ITransitionFrameSink {
public:
    explicit CJpegFolderSink(std::wstring folder);
    void OnFrame(int fileIndex, const CFrameCanvas& frame) override;
    bool ShouldStop() override { return m_stop && m_stop(); }
    // Asked before every frame; true ends the rendering.
    void SetStop(std::function<bool()> stop) { m_stop = std::move(stop); }
    int SavedCount() const { return m_saved; }
    int FailedCount() const { return m_failed; }

private:
    std::wstring m_folder;
    int m_saved = 0;
    int m_failed = 0;
    std::function<bool()> m_stop;
};
