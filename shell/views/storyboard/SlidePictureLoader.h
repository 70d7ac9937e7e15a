// Slide and transition pictures made off the user-interface thread. The strip asks for a picture
// by path and gets a ticket; a few decode lanes make each picture small (fitted into a square of
// the given side, upright), and the window is told through a task on its own thread that pictures
// are ready to be taken. The strip matches them to its slots by ticket, so a slot deleted, moved or refilled
// meanwhile never gets a picture that is not its own.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "classlib/UITask.h"

namespace nsStoryboard {

// The picture fitted into longestSide x longestSide (never enlarged), upright by its EXIF
// orientation (at its own size when longestSide is 0); null when it cannot be read or is refused.
std::unique_ptr<Gdiplus::Bitmap> DecodeSlidePicture(const std::wstring& path, int longestSide);

class CSlidePictureLoader {
public:
    using Decoder = std::function<std::unique_ptr<Gdiplus::Bitmap>(const std::wstring& path, int longestSide)>;

    struct SReady {
        unsigned ticket = 0;
        std::unique_ptr<Gdiplus::Bitmap> picture; // null: the file could not be read
    };

    explicit CSlidePictureLoader(int lanes, Decoder decoder = DecodeSlidePicture);
    // Waits for the decodes running; the ones still queued are dropped.
    ~CSlidePictureLoader();
    CSlidePictureLoader(const CSlidePictureLoader&) = delete;
    CSlidePictureLoader& operator=(const CSlidePictureLoader&) = delete;

    // On the user-interface thread: what runs there when pictures are ready (it then calls Take).
    void SetReadyNotice(std::function<void()> notice);
    // What makes the picture of a video request (a frame of the clip); set before the first one.
    void SetVideoDecoder(Decoder decoder) { m_videoDecoder = std::move(decoder); }
    // A new ticket (never 0). The lanes start with the first request.
    unsigned Request(const std::wstring& path, int longestSide, bool video = false);
    // A queued request is dropped; one being decoded is dropped when done.
    void Cancel(unsigned ticket);
    std::vector<SReady> Take();
    // Requests not yet taken (queued, decoding, or ready).
    size_t Pending() const;

private:
    struct SJob {
        unsigned ticket = 0;
        std::wstring path;
        int longestSide = 0;
        bool video = false;
    };
    void Lane();

    const int m_laneCount;
    const Decoder m_decoder;
    Decoder m_videoDecoder;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<SJob> m_queue;
    std::vector<unsigned> m_running;
    std::vector<unsigned> m_cancelled; // tickets cancelled while decoding
    std::vector<SReady> m_ready;
    std::function<void()> m_readyNotice;
    unsigned m_lastTicket = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_lanes;
    CUITaskQueue m_ui;
};

} // namespace nsStoryboard
