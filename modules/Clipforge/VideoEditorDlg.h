// The video editor: a skinned window (section "VideoEditDlg") with a strip of frames across the
// clip, a preview of the chosen frame, and the start and end of the part to keep. Frames come
// from the frame capture module, captured on a thread of the window's own and shown as they come,
// so that the window answers while the encoder seeks. DoModal returns IDOK when the user accepted; Model() then says
// what to keep.
#pragma once

#include <objidl.h>

#include <gdiplus.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "classlib/UITask.h"
#include "interfaces/FrameCapture.h"
#include "modules/Clipforge/EditorServices.h"
#include "modules/Clipforge/VideoTrimJob.h"
#include "modules/Clipforge/VideoTrimModel.h"
#include "skin/SkinDialog.h"

class CVideoEditorDlg : public nsSkin::CSkinDialog {
public:
    static constexpr wchar_t kSection[] = L"VideoEditDlg";
    static constexpr int kStripFrames = 8;
    static constexpr int kSliderSteps = 1000;

    // `capture` may be null: the strip and the preview then stay black.
    CVideoEditorDlg(const std::wstring& clip, const SClipFacts& facts, IFrameCapture* capture,
                    const SEditorServices& services, HWND owner);
    ~CVideoEditorDlg() override;

    const CVideoTrimModel& Model() const { return m_model; }
    // How many frames the strip and the preview hold.
    int CapturedFrames() const;

    BOOL OnInitDialog() override;
    void TranslateText(std::wstring& text, int mode) override;
    void OnButtonClicked(const std::wstring& name) override;
    void OnSliderChanged(const std::wstring& name, int code, int position) override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, POINT point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;

private:
    // One frame to capture: a strip cell (0 and on) or the chosen frame (kChosen).
    static constexpr int kChosen = -1;
    struct SCaptureRequest {
        int slot = kChosen;
        int timeMs = 0;
        RECT box{};
        std::wstring file;
    };

    CWnd* Control(const std::wstring& name) const;
    void RequestCapture(int slot, int timeMs, const RECT& box);
    void CaptureLoop();
    void StopCapturing();
    void TakeCapture(int slot, bool captured, const std::wstring& file);
    void TakeCaptured(size_t index, bool captured);
    bool Capture(const SCaptureRequest& request);
    void Choose(int timeMs, bool capture);
    void ShowTimes();

    std::wstring m_clip;
    SClipFacts m_facts;
    IFrameCapture* m_capture;
    SEditorServices m_services;
    CVideoTrimModel m_model;
    std::wstring m_frameFolder; // the captured JPEGs, removed with the window
    RECT m_previewBox{};
    RECT m_stripBox{};
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> m_strip;
    std::unique_ptr<Gdiplus::Bitmap> m_preview;

    std::mutex m_captureLock;
    std::condition_variable m_captureWake;
    std::deque<SCaptureRequest> m_captures;    // under the lock
    std::vector<std::wstring> m_capturedFiles; // by slot + 1, under the lock: what TakeCapture loads
    int m_capturesRunning = 0;                 // under the lock
    bool m_stopCapturing = false;              // under the lock
    unsigned m_captureNumber = 0;
    std::thread m_capturer;
    CUITaskQueue m_ui; // the captured frames come back to this thread
};
