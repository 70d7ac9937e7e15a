// The frame-capture module's interface: one frame of a video into a JPEG file.
#pragma once

#include <unknwn.h>

// Capture information: words 0 and 1 are the wanted width and height (0 = the video's own);
// after a capture they hold the size written. The other words belong to the thumbnail callers.
struct SThumbnailInfo {
    int words[8];
};

// {BD698AA3-E905-4A76-95CB-34EF061FA93D}
inline constexpr GUID IID_IFrameCapture = {
    0xBD698AA3, 0xE905, 0x4A76, {0x95, 0xCB, 0x34, 0xEF, 0x06, 0x1F, 0xA9, 0x3D}};

struct IFrameCapture : IUnknown {
    // Writes the frame at `timeMs` as a JPEG file; negative on failure. Safe to call from any thread.
    virtual HRESULT STDMETHODCALLTYPE CaptureFrame(const wchar_t* videoPath, const wchar_t* jpegPath, float timeMs,
                                                   SThumbnailInfo* info) = 0;
};
