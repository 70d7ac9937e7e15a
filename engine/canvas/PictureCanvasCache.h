// The picture canvases of one production: each picture is decoded and fitted once, however many
// clips and transitions show it, and handed out as copies (a canvas is drawn on by one thread only).
// A few of the latest are kept: a slide's picture is wanted by its clip and the transitions on both
// sides, which the production makes at about the same time.
#pragma once

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "engine/canvas/FrameCanvas.h"

class CPictureCanvasCache {
public:
    // Canvases of width x height; at most `kept` of them are held at once.
    CPictureCanvasCache(int width, int height, size_t kept = 8);
    CPictureCanvasCache(const CPictureCanvasCache&) = delete;
    CPictureCanvasCache& operator=(const CPictureCanvasCache&) = delete;

    // Makes `canvas` the picture fitted on black, as BuildPictureCanvas does, decoding it only when it
    // is not kept. Callers asking for a picture being decoded wait for that decode. False when the
    // picture cannot be read (the canvas is then black) or the canvas cannot be made.
    bool Fill(const std::wstring& path, CFrameCanvas& canvas);

    // How many decodes were made: for the tests.
    int DecodeCount() const;

private:
    struct SEntry {
        std::wstring path;
        bool ready = false;
        bool loaded = false;
        CFrameCanvas canvas;
    };

    const int m_width;
    const int m_height;
    const size_t m_kept;
    mutable std::mutex m_lock;
    std::condition_variable m_decoded;
    std::list<std::shared_ptr<SEntry>> m_entries; // latest used first
    int m_decodes = 0;
};
