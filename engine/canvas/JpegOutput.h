// JPEG output of frames: the encoder lookup, the frame file names and the sink that writes them.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>

#include "common/GdiplusEncoders.h"
#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"

// The class identifier of the installed encoder for exactly "image/jpeg" (GetImageEncoderClsid).
bool GetJpegEncoderClsid(CLSID* clsid);

// The folder followed by "\img%03d.jpg" filled with the index.
std::wstring TransitionFrameFileName(const std::wstring& folder, int index);

// Saves the canvas as an opaque picture with the given encoder and no encoder parameters (the
// encoder's default quality). False when the save failed.
bool SaveCanvasWithEncoder(const CFrameCanvas& canvas, const std::wstring& path, const CLSID& encoder);

// Writes every frame as folder + "\img%03d.jpg". A failed save only leaves its file missing; the
// counts tell the caller what happened.
class CJpegFolderSink : public ITransitionFrameSink {
public:
    explicit CJpegFolderSink(std::wstring folder);
    void OnFrame(int fileIndex, const CFrameCanvas& frame) override;
    int SavedCount() const { return m_saved; }
    int FailedCount() const { return m_failed; }

private:
    std::wstring m_folder;
    CLSID m_encoder{};
    bool m_hasEncoder = false;
    int m_saved = 0;
    int m_failed = 0;
};
