// The production dispatcher: the state of one production run, its progress and its cancel question.
#pragma once

#include "engine/production/WorkFolderSweep.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Handle.h"
#include "engine/canvas/PictureCanvasCache.h"
#include "engine/production/BuildJob.h"
#include "interfaces/CodecInfo.h"
#include "engine/production/EncoderCommands.h"
#include "engine/production/EncoderProgress.h"
#include "engine/production/ShowTimeline.h"
#include "interfaces/EventSink.h"
#include "engine/records/SlideItem.h"

struct IFrameCapture;
struct ICommandLineBuilder;
struct ISocialPost;
class CDllObjectLoader;
class CConsoleProcess;
struct SEncoderChildEnd;

// Progress kinds of ReportProgress.
enum ProgressKind : int {
    ProgressAbsolute = 0,  // final steps: the value is already absolute
    ProgressTitleStep = 1, // step kinds add to the running total
    ProgressClipStep = 2,
    ProgressUnusedStep = 3,
    ProgressLiveVideo = 4, // running total + value, total unchanged
    ProgressUpload = 7,
    ProgressNone = -1, // the encoder runner does not report at all
};

// The error text of a final encode that could not write the output file.
std::wstring OutputErrorText(const std::wstring& outputPath);

// The built-in encode makes the video: every upload, and AAC with H.264.
bool WritesBuiltInMp4(const SCodecInfo& codec);

// The file a run with these settings writes: the built-in encode (every upload, and AAC with
// H.264) makes an MP4 file beside the chosen name.
std::wstring ProducedOutputPath(const SCodecInfo& codec);

// The silent track of every picture, transition and title clip; empty until a dispatcher exists.
const std::wstring& SilenceTrackPath();

class CCreateVideoDispat : public IEventSink {
public:
    CCreateVideoDispat();
    ~CCreateVideoDispat();
    CCreateVideoDispat(const CCreateVideoDispat&) = delete;
    CCreateVideoDispat& operator=(const CCreateVideoDispat&) = delete;

    bool IsCancelled() override;
    virtual void ReportProgress(double value, int kind);

    // Prepares a run (on the user-interface thread); the threads of an earlier run end first, as
    // they read what a new run sets up.
    void Start(const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
               const std::vector<std::wstring>& music, IEventSink* sink);
    // Starts the build thread; false when a run is already in progress or the thread cannot start.
    bool StartBuildThread();
    // True while the build thread has not ended.
    bool IsRunning() const;
    // The last run wrote its video completely, whatever its upload did afterwards.
    bool IsVideoMade() const { return m_videoMade.load(); }
    // Waits for the frame-grab and build threads; true when both have ended within the time.
    bool WaitForEnd(DWORD timeoutMs = INFINITE) const;
    // Whoever owns a sink calls this before the sink goes: it waits for every thread of the run
    // and of the upload that may still ask the sink, then forgets the sink.
    void ReleaseSink(const IEventSink* sink);

    static DWORD WINAPI BuildThread(void* dispatcher);
    static DWORD WINAPI VideoClipThread(void* dispatcher);
    static DWORD WINAPI PictureClipThread(void* dispatcher);
    static DWORD WINAPI TransitionClipThread(void* dispatcher);
    static DWORD WINAPI MusicThread(void* dispatcher);

    // Encoder runs. `output` is the file the command must write; success needs exit code 0 and that
    // file holding data. Kind -1 reports nothing.
    HRESULT RunFFmpeg(SProgressRange& range, const std::wstring& command, int kind, const std::wstring& output);
    HRESULT RunSox(const std::wstring& command, const std::wstring& output);

    // Renders the transition's frames into the slide's frame folder: the frames the show takes,
    // 40 ms each, at most 2 s; empty for kind 0 or when none was written.
    SShowPiece RenderTransitionClip(const std::wstring& from, const std::wstring& to, int kind, unsigned slideIndex);
    // Renders the title's frames, sets the slide's last-frame picture, and gives the frames the show
    // takes (its whole seconds at 25 frames/s).
    SShowPiece RenderTitleClip(SC_Slide_Item& slide);
    // The show's piece of a numbered frame sequence in the folder: one clip of its frames beside
    // the folder ("<folder>.mkv"), or the frame files themselves when the clip cannot be written.
    SShowPiece FrameSequencePiece(const std::wstring& folder, const wchar_t* pattern, int frames);

    // Renders the transition after the slide and makes it the slide's transition clip; a transition
    // without frames fails the run with its text.
    void MakeTransitionClip(SC_Slide_Item& slide, unsigned index, const std::wstring& from, const std::wstring& to);
    // Returns once the video worker has passed the slide (its first and last frames are known), has
    // ended, or the run is stopping. Only the transitions use these frames.
    void WaitForGrabbedFrames(size_t slideIndex);
    // The first and last frames of a video slide's clip for the transitions beside it, copied out of
    // the clip; the fallback picture when it holds none.
    void TakeClipFrames(size_t index, const std::wstring& clip);
    void SetJobError(int kind, unsigned index);

    // The output folder is opened in the file explorer after a successful run; tests turn that off.
    void SetOpenFolderOnFinish(bool open) { m_openFolderOnFinish = open; }
    // Threads that draw the title and transition frames; 0 (the default): one per processor.
    void SetFrameLanes(int lanes) { m_frameLanes = lanes; }
    int FrameLanes() const;
    // The temporary folder is emptied when a run ends; the benchmark keeps the files to date the frames.
    void SetKeepTempFiles(bool keep) { m_keepTempFiles = keep; }

    // Upload through the upload library; the result text is non-empty when the video was uploaded.
    std::wstring UploadToFacebook(const std::wstring& title, const std::wstring& file, const std::wstring& description);
    static DWORD WINAPI UploadThread(void* dispatcher);
    // Uploads an existing file on the upload thread, which reports its end to the sink; false
    // when the thread cannot start or an upload is still running.
    bool StartUpload(const std::wstring& title, const std::wstring& description, const std::wstring& file,
                     IEventSink* sink);
    bool IsUploading() const;
    // Stops the upload cooperatively; its thread then ends without a report of its own.
    void CancelUpload();
    bool WaitForUpload(DWORD timeoutMs = INFINITE) const;
    static void OnUploadProgress(void* context, double total, double done);
    // "Upload File Failed!" and, on the next line, why the last upload did not happen.
    std::wstring UploadFailureText() const;

    void SetFrameCapture(IFrameCapture* capture) { m_frameCapture = capture; }
    void SetCommandLineBuilder(ICommandLineBuilder* builder) { m_commandLineBuilder = builder; }
    // Tests replace the upload object of the library.
    void SetUploadObject(ISocialPost* upload) { m_upload = upload; }

    const std::wstring& TempFolder() const { return m_tempFolder; }
    const std::wstring& FallbackPicture() const { return m_fallbackPicture; }
    const std::vector<SC_Slide_Item>& Slides() const { return m_slides; }
    // The run's settings; their frame size is the one the frames are drawn at (OutputSize: the video's).
    const SCodecInfo& Codec() const { return m_codec; }
    SIZE OutputSize() const { return m_outputSize; }
    const std::vector<std::wstring>& Music() const { return m_music; }
    bool HasMusic() const { return m_musicPresent != 0; }
    float RunningTotal() const;
    std::wstring ErrorText() const;
    void SetErrorText(const std::wstring& text);
    bool IsAborted() const { return m_abort.load() != 0; }
    void SetAbort() { m_abort.store(1); }
    // A step has failed or the user has cancelled: every worker and frame loop ends, no encoder starts.
    bool IsStopping();
    // Failed starts and failed encoder steps of the run (with exit codes and last output lines),
    // also written to the debug output.
    std::vector<std::wstring> RunLog() const;

protected:
    std::vector<SC_Slide_Item> m_slides;
    IFrameCapture* m_frameCapture = nullptr;
    ICommandLineBuilder* m_commandLineBuilder = nullptr;
    std::wstring m_tempFolder;
    std::unique_ptr<CWorkFolderSweeper> m_tempSweeper; // empties m_tempFolder for each run
    // The chosen settings, but for the frame size: the one the run draws its frames at
    // (DrawnFrameSize), which the final encode turns into the chosen one, m_outputSize.
    SCodecInfo m_codec;
    SIZE m_outputSize{};
    std::wstring m_fallbackPicture;
    // The run's picture canvases: each picture decoded once for its clip and both its transitions.
    std::unique_ptr<CPictureCanvasCache> m_pictureCanvases;
    IEventSink* m_sink = nullptr;
    // What each slide adds to the show: its clip and its transition, written by the thread that
    // makes them, read by the join once every worker has ended.
    std::vector<SShowPiece> m_clipPieces;
    std::vector<SShowPiece> m_transitionPieces;
    // Threads are known by their handles: an id cleared by the thread itself races with its end.
    std::atomic<size_t> m_grabbedSlides{0}; // the slides before this one have their clip frames
    nsWin::CHandle m_buildThread;
    std::vector<std::wstring> m_music;
    std::wstring m_currentMusic;
    int m_musicPresent = 0;
    HRESULT m_musicResult = S_OK; // of PrepareMusic on the music thread
    std::atomic<int> m_abort{0};
    std::atomic<bool> m_videoMade{false};
    mutable nsWin::CCriticalSection m_lock;
    float m_runningTotal = 0.0f;
    float m_stepWeight = 0.0f;
    float m_videoWeight = 0.0f;
    std::wstring m_encoderOptions;
    std::wstring m_errorText;
    std::vector<std::wstring> m_runLog;
    std::unique_ptr<CDllObjectLoader> m_uploadLibrary;
    ISocialPost* m_upload = nullptr;
    std::wstring m_uploadTitle;
    std::wstring m_uploadDescription;
    std::wstring m_uploadFile;
    std::wstring m_uploadResult;
    int m_uploadProgressFlag = 1;
    nsWin::CHandle m_uploadThread;
    bool m_uploadCancelled = false;
    bool m_uploadEnded = false;
    int m_lastShown = 0;
    bool m_openFolderOnFinish = true;
    bool m_keepTempFiles = false;
    int m_frameLanes = 0;

private:
    // Told when the title cannot be made, whichever step finds it.
    static constexpr wchar_t kTitleError[] =
        L"Error Title file: Index 0 \nPlease delete the error Title file and then start to create your video again.";

    int RunBuild();
    HRESULT MakeTitleClip(unsigned index, HRESULT runResult);
    HRESULT PrepareMusic();
    struct SShowList {
        std::wstring list;                // the concat list of every slide's frames and clips
        std::vector<SClipSoundAt> sounds; // the clips whose sound plays, and where
        long long lengthSamples = 0;      // the show's length at 44100 Hz
        std::vector<SShowEntry> entries;  // what the list names, in order
    };
    HRESULT WriteShowList(SShowList& show);
    // Joins the show into one file with the whole sound, the music mixed in (for the conversion module).
    HRESULT JoinClips(const SShowList& show, std::wstring& currentVideo);
    // The built-in MP4: the picture and the sound encoded side by side from the list, then put together.
    HRESULT MakeBuiltInMp4(SProgressRange& range, const SShowList& show, std::wstring& outputPath);
    // The show's picture for the built-in MP4: one encode, or two side by side when the show can be
    // cut; `parts` gets the files made, in order.
    HRESULT EncodeShowPicture(SProgressRange& range, const SShowList& show, std::vector<std::wstring>& parts);
    HRESULT FinalEncode(SProgressRange& range, const std::wstring& currentVideo, std::wstring& outputPath);
    void FinishRun(HRESULT runResult, const std::wstring& outputPath);
    void ReportEnd(HRESULT runResult, const std::wstring& outputPath);
    void UploadAfterProduction(const std::wstring& outputPath);
    void SetErrorTextOnce(const std::wstring& text);
    // E_ABORT when cancelled, 1 when another step failed, 0 while the run goes on.
    HRESULT StoppedResult();
    // Starts an encoder unless the run is stopping; transient start failures are tried again.
    HRESULT StartEncoder(CConsoleProcess& process, const std::wstring& command);
    // Runs an encoder or sox to its end, each line it prints handed to `onLine`; a child that died
    // in its loader is started again. S_OK once it ended (how, in `end`); otherwise why it stopped.
    HRESULT RunEncoderChild(const std::wstring& command, const std::function<void(const char*)>& onLine,
                            SEncoderChildEnd& end);
    void LogStep(const std::wstring& line);
    // The error text of a failed picture, video or remux job of the slide.
    std::wstring SlideErrorText(unsigned index, bool transitionClip) const;
};
