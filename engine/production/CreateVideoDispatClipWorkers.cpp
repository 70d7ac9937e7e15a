// The clip workers of a production run: frame grab, videos, pictures, transitions, and the job queue.
#include "engine/production/CreateVideoDispat.h"

#include "common/FileSystem.h"

#include "common/Format.h"
#include "engine/production/EncoderCommands.h"
#include "engine/console/MediaInfoDll.h"
#include "engine/production/DecodedSound.h"
#include "engine/production/StepResult.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionRender.h"
#include "interfaces/FrameCapture.h"

using nsWin::Format;

namespace {

const wchar_t kMediaErrorFormat[] =
    L"Error media file: %ls! \nPlease delete the error media file and then start to create your video again.";
const wchar_t kTransitionErrorFormat[] =
    L"Error Transition file: Index %d! \nPlease delete the error Transition file and then start to create your "
    L"video again.";
const wchar_t kMediaIndexErrorFormat[] =
    L"Error media file: Index %d! \nPlease delete the error media file and then start to create your video again.";
const wchar_t kTitleError[] =
    L"Error Title file: Index 0 \nPlease delete the error Title file and then start to create your video again.";

// Transition frames are drawn 40 ms apart; the clip lasts what its frames last, at most 2 s.
constexpr int kTransitionFrameMs = 40;
constexpr int kTransitionClipMs = 2000;

// How a video slide's clip gets its sound: a source without any gets the silence track.
SClipSound VideoClipSound(const std::wstring& source)
{
    CMediaInfoDll info(source.c_str());
    SClipSound sound;
    sound.lengthMs = info.GetVideoDuration();
    if (!EncoderReadsSound(source, info.GetAudioStreamCount()))
        sound.silence = SilenceTrackPath();
    return sound;
}

// The picture drawn on a black frame of the output size, saved as JPEG. False when the picture
// cannot be read: the user gets an error naming it rather than a black slide.
bool DrawPictureFrame(CPictureCanvasCache& pictures, const std::wstring& source, const std::wstring& jpegPath)
{
    CFrameCanvas canvas;
    if (!pictures.Fill(source, canvas))
        return false;
    SaveCanvasAsJpeg(canvas, jpegPath); // a failed save is found by the encoder run
    return true;
}

} // namespace

void CCreateVideoDispat::SetErrorTextOnce(const std::wstring& text)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    if (m_errorText.empty())
        m_errorText = text;
}

DWORD WINAPI CCreateVideoDispat::GrabVideoFramesThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    // However the loop ends, whoever waits for a slide's frames goes on.
    struct SAllPassed {
        CCreateVideoDispat* self;
        ~SAllPassed() { self->m_grabbedSlides.store(self->m_slides.size()); }
    } allPassed{self};
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        self->m_grabbedSlides.store(i);
        SC_Slide_Item& slide = self->m_slides[i];
        if (slide.type != SlideTypeVideo)
            continue;
        // A transition into a video ends on its first frame even when the video has no
        // transition of its own; one out of it starts on its last.
        const bool enteredByTransition = i > 0 && self->m_slides[i - 1].transitionKind != 0;
        const bool leftByTransition = slide.transitionKind != 0;
        if (!enteredByTransition && !leftByTransition)
            continue;
        if (self->IsStopping())
            break;
        SThumbnailInfo info{};
        info.words[0] = self->m_codec.width;
        info.words[1] = self->m_codec.height;

        if (enteredByTransition) {
            const std::wstring first =
                self->m_tempFolder + Format(L"\\tmpFont%d_%lu.jpg", static_cast<int>(i), GetTickCount());
            const bool gotFirst =
                self->m_frameCapture &&
                self->m_frameCapture->CaptureFrame(slide.sourcePath.c_str(), first.c_str(), 0.0f, &info) >= 0;
            slide.firstFramePath = gotFirst ? first : self->m_fallbackPicture;
        }
        if (!leftByTransition)
            continue;
        if (self->IsStopping())
            break;

        const std::wstring last =
            self->m_tempFolder + Format(L"\\tmpBack%d_%lu.jpg", static_cast<int>(i), GetTickCount());
        CMediaInfoDll mediaInfo(slide.sourcePath.c_str());
        const float lastMs = static_cast<float>(mediaInfo.GetDuration()) - 10.0f;
        info.words[0] = self->m_codec.width;
        info.words[1] = self->m_codec.height;
        const bool gotLast = self->m_frameCapture &&
                             self->m_frameCapture->CaptureFrame(slide.sourcePath.c_str(), last.c_str(),
                                                                lastMs > 0.0f ? lastMs : 0.0f, &info) >= 0;
        slide.lastFramePath = gotLast ? last : self->m_fallbackPicture;
    }
    return 1;
}

DWORD WINAPI CCreateVideoDispat::VideoClipThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    const int width = self->m_codec.width;
    const int height = self->m_codec.height;
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        SC_Slide_Item& slide = self->m_slides[i];
        if (slide.type != SlideTypeVideo)
            continue;
        if (self->IsStopping())
            return 0;
        const std::wstring mp4 = self->m_tempFolder + Format(L"\\Video%d.mp4", static_cast<int>(i));
        SProgressRange range{self->m_videoWeight, 0};
        HRESULT result = self->RunFFmpeg(range,
                                         BuildVideoClipCommand(slide.sourcePath, self->m_encoderOptions, width, height,
                                                               mp4, VideoClipSound(slide.sourcePath)),
                                         ProgressLiveVideo, mp4);
        if (result != S_OK) {
            OutputDebugStringW(L"\nVideo Thread Error:1");
            self->SetAbort();
            // A video the encoder cannot turn into a clip is a bad media file, whatever the exact code.
            if (IsRealFailure(result)) {
                OutputDebugStringW(L"\nVideo Thread Error:");
                self->SetErrorTextOnce(self->SlideErrorText(static_cast<unsigned>(i), false));
            }
            return 0;
        }
        const std::wstring ts = self->m_tempFolder + Format(L"\\Video%d_mpeg.ts", static_cast<int>(i));
        result = self->RunFFmpeg(range, BuildTsRemuxCommand(mp4, ts), ProgressNone, ts);
        self->ReportProgress(self->m_videoWeight, ProgressClipStep);
        if (result != S_OK) {
            self->SetAbort();
            if (IsRealFailure(result))
                self->SetErrorTextOnce(self->SlideErrorText(static_cast<unsigned>(i), false));
            return 0;
        }
        slide.clipPath = ts;
    }
    return 0;
}

DWORD WINAPI CCreateVideoDispat::PictureClipThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    CJobProducer producer(self->m_jobProducers);
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        const SC_Slide_Item& slide = self->m_slides[i];
        if (self->IsStopping())
            return 0;
        if (slide.type == SlideTypePicture) {
            const std::wstring jpeg = self->m_tempFolder + Format(L"\\Image%d.jpg", static_cast<int>(i));
            if (!DrawPictureFrame(*self->m_pictureCanvases, slide.sourcePath, jpeg)) {
                self->SetJobError(JobPictureClip, static_cast<unsigned>(i));
                return 0;
            }
            const std::wstring mp4 = self->m_tempFolder + Format(L"\\ImageVideo%d.mp4", static_cast<int>(i));
            SBuildJob job;
            job.kind = JobPictureClip;
            job.slideIndex = static_cast<unsigned>(i);
            job.command = self->BuildPictureCommand(jpeg, mp4, slide.durationMs);
            job.output = mp4;
            job.target = JobTarget::Clip;
            self->QueueJob(job);
        }
    }
    producer.Done();
    self->ProcessJobQueue();
    return 0;
}

DWORD WINAPI CCreateVideoDispat::TransitionClipThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    CJobProducer producer(self->m_jobProducers);
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        SC_Slide_Item& slide = self->m_slides[i];
        if (self->IsStopping())
            return 0;
        if (slide.type != SlideTypeTitle && slide.transitionKind != 0 && i + 1 < self->m_slides.size()) {
            self->WaitForGrabbedFrames(i + 1);
            if (self->IsStopping())
                return 0;
            const SC_Slide_Item& next = self->m_slides[i + 1];
            self->QueueTransitionJob(slide, static_cast<unsigned>(i),
                                     slide.lastFramePath.empty() ? self->m_fallbackPicture : slide.lastFramePath,
                                     next.firstFramePath.empty() ? self->m_fallbackPicture : next.firstFramePath);
        }
    }
    producer.Done();
    self->ProcessJobQueue();
    return 0;
}

DWORD WINAPI CCreateVideoDispat::JobQueueThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    for (;;) {
        self->ProcessJobQueue();
        if (self->IsStopping())
            return 0;
        // A remux queued after this is run by the thread that ran its encode.
        if (self->m_jobProducers.load() == 0) {
            nsWin::CCriticalSectionLock lock(self->m_lock.Get());
            if (self->m_jobs.empty())
                return 0;
        }
        Sleep(20);
    }
}

std::wstring CCreateVideoDispat::BuildPictureCommand(const std::wstring& picture, const std::wstring& output,
                                                     int durationMs) const
{
    return BuildPictureClipCommand(picture, SilenceTrackPath(), m_codec.width, m_codec.height, m_encoderOptions,
                                   durationMs, output);
}

std::wstring CCreateVideoDispat::BuildTransitionCommand(const std::wstring& from, const std::wstring& to, int kind,
                                                        const std::wstring& output, unsigned slideIndex)
{
    if (kind == 0)
        return std::wstring();
    const std::wstring folder = m_tempFolder + Format(L"\\EffectImage_%d", static_cast<int>(slideIndex));
    CreateDirectoryW(folder.c_str(), nullptr);
    int saved = 0;
    PictureCanvasSource pictures;
    if (m_pictureCanvases)
        pictures = [this](const std::wstring& path, int, int, CFrameCanvas& canvas) {
            return m_pictureCanvases->Fill(path, canvas);
        };
    RenderTransitionFrames(SIZE{m_codec.width, m_codec.height}, from, to, folder, kind, [this] { return IsStopping(); },
                           &saved, FrameLanes(), pictures);
    // The silence is cut where the frames end: a clip whose sound runs longer than its picture
    // would put every later clip's sound behind its picture.
    const int lengthMs = saved > 0 && saved * kTransitionFrameMs < kTransitionClipMs ? saved * kTransitionFrameMs
                                                                                     : kTransitionClipMs;
    return BuildTransitionClipCommand(folder, SilenceTrackPath(), m_codec.width, m_codec.height, m_encoderOptions,
                                      lengthMs, output);
}

void CCreateVideoDispat::WaitForGrabbedFrames(size_t slideIndex)
{
    while (m_grabbedSlides.load() <= slideIndex && !IsStopping()) {
        if (!m_grabThread.IsValid() || WaitForSingleObject(m_grabThread.Get(), 10) != WAIT_TIMEOUT)
            return;
    }
}

int CCreateVideoDispat::QueueTransitionJob(SC_Slide_Item& slide, unsigned index, const std::wstring& from,
                                           const std::wstring& to)
{
    const std::wstring mp4 = m_tempFolder + Format(L"\\EffectVideo%d.mp4", static_cast<int>(index));
    SBuildJob job;
    job.kind = JobTransitionClip;
    job.slideIndex = index;
    job.command = BuildTransitionCommand(from, to, slide.transitionKind, mp4, index);
    job.output = mp4;
    job.target = JobTarget::TransitionClip;
    if (!IsStopping()) // frames cut short by a stop make no clip
        QueueJob(job);
    return 0;
}

void CCreateVideoDispat::QueueJob(const SBuildJob& job)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    m_jobs.push_back(job);
}

std::wstring& CCreateVideoDispat::JobTargetField(const SBuildJob& job)
{
    SC_Slide_Item& slide = m_slides[job.slideIndex];
    return job.target == JobTarget::Clip ? slide.clipPath : slide.transitionClipPath;
}

int CCreateVideoDispat::ProcessJobQueue()
{
    for (;;) {
        if (IsStopping())
            return 0;
        SBuildJob job;
        {
            nsWin::CCriticalSectionLock lock(m_lock.Get());
            if (m_jobs.empty())
                return 0;
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        SProgressRange range;
        const HRESULT result = RunFFmpeg(range, job.command, ProgressNone, job.output);
        const bool done = result == S_OK || (result == E_UNEXPECTED && nsWin::IsNonEmptyFile(job.output));
        if (!done) {
            // The remux of a transition clip is the transition's failure, not its slide's file.
            const bool transition = job.kind == JobRemux && job.target == JobTarget::TransitionClip;
            if (IsRealFailure(result))
                SetJobError(transition ? JobTransitionClip : job.kind, job.slideIndex);
            else
                SetAbort(); // stopped by another step's failure or by the user: keep the first text
            return 0;
        }
        if (job.kind == JobPictureClip || job.kind == JobTransitionClip) {
            const wchar_t* format = job.kind == JobPictureClip ? L"\\ImageVideo%d_mpeg.ts" : L"\\EffectVideo%d_mpeg.ts";
            SBuildJob remux;
            remux.kind = JobRemux;
            remux.slideIndex = job.slideIndex;
            remux.output = m_tempFolder + Format(format, static_cast<int>(job.slideIndex));
            remux.command = BuildTsRemuxCommand(job.output, remux.output);
            remux.target = job.target;
            QueueJob(remux);
        } else {
            JobTargetField(job) = job.output;
        }
        ReportProgress(m_stepWeight, ProgressClipStep);
    }
}

void CCreateVideoDispat::SetJobError(int kind, unsigned index)
{
    SetAbort();
    if (index >= m_slides.size())
        return;
    if (kind == JobPictureClip || kind == JobRemux)
        SetErrorTextOnce(SlideErrorText(index, false));
    else if (kind == JobTransitionClip)
        SetErrorTextOnce(SlideErrorText(index, true));
}

std::wstring CCreateVideoDispat::SlideErrorText(unsigned index, bool transitionClip) const
{
    // A remux of a transition clip names the transition, and a slide without a file of its own
    // (the title) names the title: an error text never names an empty path.
    if (transitionClip)
        return Format(kTransitionErrorFormat, static_cast<int>(index));
    if (index < m_slides.size() && m_slides[index].type == SlideTypeTitle)
        return kTitleError;
    if (index >= m_slides.size() || m_slides[index].sourcePath.empty())
        return Format(kMediaIndexErrorFormat, static_cast<int>(index));
    return Format(kMediaErrorFormat, m_slides[index].sourcePath.c_str());
}
