// Frame capture: one frame of a video at a given time into a JPEG file, through the encoder.
#pragma once

#include <string>

#include "interfaces/FrameCapture.h"

class CFrameCapture : public IFrameCapture {
public:
    // `encoderPath`: the full path of the encoder program (the program folder's "encoder\ffmpeg").
    explicit CFrameCapture(std::wstring encoderPath);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
    // The module object owns the capture: releasing an interface pointer does not destroy it.
    ULONG STDMETHODCALLTYPE Release() override { return 0; }

    HRESULT STDMETHODCALLTYPE CaptureFrame(const wchar_t* videoPath, const wchar_t* jpegPath, float timeMs,
                                           SThumbnailInfo* info) override;

private:
    // Runs one encoder command to its end; true when it exited with 0 and the JPEG holds data.
    bool RunCapture(const std::wstring& arguments, const std::wstring& jpegPath) const;

    std::wstring m_encoderPath;
};
