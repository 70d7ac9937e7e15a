// The production dispatcher: the state of one production run, its progress and its cancel question.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/Handle.h"
#include "engine/BuildJob.h"
#include "engine/CodecInfo.h"
#include "engine/EventSink.h"
#include "engine/SlideItem.h"

struct IFrameCapture;
struct ICommandLineBuilder;
struct ISocialPost;
class CDllObjectLoader;

// Progress kinds of ReportProgress.
enum ProgressKind : int {
    ProgressAbsolute = 0,      // final steps: the value is already absolute
    ProgressTitleStep = 1,     // step kinds add to the running total
    ProgressClipStep = 2,
    ProgressUnusedStep = 3,
    ProgressLiveVideo = 4,     // running total + value, total unchanged
    ProgressUpload = 7,
    ProgressNone = -1,         // the encoder runner does not report at all
};

// The silent track of every picture, transition and title clip; empty until a dispatcher exists.
const std::wstring& SilenceTrackPath();

// Deletes everything inside a folder; the folder itself stays. Errors are ignored.
void DeleteFolderContents(const std::wstring& folder);

class CCreateVideoDispat : public IEventSink {
public:
    CCreateVideoDispat();
    ~CCreateVideoDispat();
    CCreateVideoDispat(const CCreateVideoDispat&) = delete;
    CCreateVideoDispat& operator=(const CCreateVideoDispat&) = delete;

    bool IsCancelled() override;
    virtual void ReportProgress(double value, int kind);

    // Prepares a run (on the user-interface thread) and starts its frame-grab thread.
    void Start(const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
               const std::vector<std::wstring>& music, IEventSink* sink);
    // Starts the build thread; false when a run is already in progress or the thread cannot start.
    bool StartBuildThread();
    // True while the build thread has not ended.
    bool IsRunning() const;
    // Waits for the frame-grab and build threads; true when both have ended within the time.
    bool WaitForEnd(DWORD timeoutMs = INFINITE) const;

    static DWORD WINAPI GrabVideoFramesThread(void* dispatcher);
    static DWORD WINAPI BuildThread(void* dispatcher);

    void SetFrameCapture(IFrameCapture* capture) { m_frameCapture = capture; }
    void SetCommandLineBuilder(ICommandLineBuilder* builder) { m_commandLineBuilder = builder; }
    // Tests replace the upload object of the library.
    void SetUploadObject(ISocialPost* upload) { m_upload = upload; }

    const std::wstring& TempFolder() const { return m_tempFolder; }
    const std::wstring& FallbackPicture() const { return m_fallbackPicture; }
    const std::vector<SC_Slide_Item>& Slides() const { return m_slides; }
    const SCodecInfo& Codec() const { return m_codec; }
    const std::vector<std::wstring>& Music() const { return m_music; }
    bool HasMusic() const { return m_musicPresent != 0; }
    float RunningTotal() const;
    std::wstring ErrorText() const;
    void SetErrorText(const std::wstring& text);
    bool IsAborted() const { return m_abort.load() != 0; }
    void SetAbort() { m_abort.store(1); }

protected:
    std::vector<SC_Slide_Item> m_slides;
    IFrameCapture* m_frameCapture = nullptr;
    ICommandLineBuilder* m_commandLineBuilder = nullptr;
    std::wstring m_tempFolder;
    SCodecInfo m_codec;
    std::wstring m_fallbackPicture;
    IEventSink* m_sink = nullptr;
    std::deque<SBuildJob> m_jobs;
    // Threads are known by their handles: an id cleared by the thread itself races with its end.
    nsWin::CHandle m_grabThread;
    nsWin::CHandle m_buildThread;
    std::vector<std::wstring> m_music;
    std::wstring m_currentMusic;
    int m_musicPresent = 0;
    std::atomic<int> m_abort{0};
    mutable nsWin::CCriticalSection m_lock;
    float m_runningTotal = 0.0f;
    float m_stepWeight = 0.0f;
    float m_videoWeight = 0.0f;
    std::wstring m_encoderOptions;
    std::wstring m_errorText;
    std::unique_ptr<CDllObjectLoader> m_uploadLibrary;
    ISocialPost* m_upload = nullptr;
    std::wstring m_uploadTitle;
    std::wstring m_uploadDescription;
    std::wstring m_uploadFile;
    std::wstring m_uploadResult;
    int m_uploadProgressFlag = 1;
};
