// The clip workers of a production run: frame grab, videos, pictures and transitions.
#include "engine/production/CreateVideoDispat.h"

#include <algorithm>

#include "common/Format.h"
#include "common/Path.h"
#include "engine/console/MediaFileInfo.h"
#include "engine/production/ClipFrames.h"
#include "engine/production/DecodedSound.h"
#include "engine/production/EncoderCommands.h"
#include "engine/production/InputCheck.h"
#include "engine/production/StepResult.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionRender.h"

using nsWin::Format;

namespace {

const wchar_t kMediaErrorFormat[] =
    L"Error media file: %ls! \nPlease delete the error media file and then start to create your video again.";
const wchar_t kTransitionErrorFormat[] =
    L"Error Transition file: Index %d! \nPlease delete the error Transition file and then start to create your "
    L"video again.";
const wchar_t kMediaIndexErrorFormat[] =
    L"Error media file: Index %d! \nPlease delete the error media file and then start to create your video again.";

// Transition frames are drawn 40 ms apart; the clip lasts what its frames last, at most 2 s.
constexpr int kTransitionFrameMs = 40;
constexpr int kTransitionClipMs = 2000;

// How a video slide's clip gets its sound: a source without any gets the silence track.
SClipSound VideoClipSound(const std::wstring& source)
{
    const SMediaFileInfo info = ReadMediaFileInfo(source);
    SClipSound sound;
    sound.lengthMs = info.videoDurationMs;
    // -1: MediaInfo could not say; then only the encoder's reading counts.
    const int streams = info.read && info.problem.empty() ? info.audioStreams : -1;
    if (!EncoderReadsSound(source, streams))
        sound.silence = SilenceTrackPath();
    return sound;
}

// The picture drawn on a black frame of the output size, saved without loss: the final encode is
// the only lossy step it goes through. False when the picture cannot be read or the file not
// written: the user gets an error naming it rather than a black slide.
bool DrawPictureFrame(CPictureCanvasCache& pictures, const std::wstring& source, const std::wstring& jpegPath)
{
    CFrameCanvas canvas;
    return pictures.Fill(source, canvas) && SaveCanvasAsLosslessJpeg(canvas, jpegPath);
}

// The frames a video clip has: read from the clip, or from the length it was cut to.
long long VideoClipFrames(const std::wstring& clip, int lengthMs)
{
    const long long ms = ReadMediaFileInfo(clip).videoDurationMs;
    if (ms > 0)
        return (ms * 2997 + 50000) / 100000;
    return lengthMs > 0 ? (static_cast<long long>(lengthMs) * 2997 + 99999) / 100000 : 0;
}

std::wstring RelativeName(const std::wstring& folder, const std::wstring& path)
{
    return path.size() > folder.size() ? path.substr(folder.size() + 1) : path;
}

} // namespace

void CCreateVideoDispat::SetErrorTextOnce(const std::wstring& text)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    if (m_errorText.empty())
        m_errorText = text;
}

DWORD WINAPI CCreateVideoDispat::VideoClipThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    // However the loop ends, whoever waits for a slide's frames goes on.
    struct SAllPassed {
        CCreateVideoDispat* self;
        ~SAllPassed() { self->m_grabbedSlides.store(self->m_slides.size()); }
    } allPassed{self};
    const int width = self->m_codec.width;
    const int height = self->m_codec.height;
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        self->m_grabbedSlides.store(i);
        SC_Slide_Item& slide = self->m_slides[i];
        if (slide.type != SlideTypeVideo)
            continue;
        if (self->IsStopping())
            return 0;
        const std::wstring clip = self->m_tempFolder + Format(L"\\Video%d.mkv", static_cast<int>(i));
        SProgressRange range{self->m_videoWeight, 0};
        const SClipSound sound = VideoClipSound(slide.sourcePath);
        const HRESULT result = self->RunFFmpeg(
            range, BuildVideoClipCommand(slide.sourcePath, width, height, clip, sound), ProgressLiveVideo, clip);
        const long long frames = result == S_OK ? VideoClipFrames(clip, sound.lengthMs) : 0;
        if (result != S_OK || frames <= 0) {
            OutputDebugStringW(L"\nVideo Thread Error:1");
            self->SetAbort();
            // A video the encoder cannot turn into a clip is a bad media file, whatever the exact code.
            if (result == S_OK || IsRealFailure(result)) {
                OutputDebugStringW(L"\nVideo Thread Error:");
                self->SetErrorTextOnce(self->SlideErrorText(static_cast<unsigned>(i), false));
            }
            return 0;
        }
        self->ReportProgress(self->m_videoWeight, ProgressClipStep);
        SShowPiece piece;
        piece.entries.push_back(SShowEntry{RelativeName(self->m_tempFolder, clip), VideoFramesUs(frames), false});
        piece.soundClip = clip;
        self->m_clipPieces[i] = piece;
        slide.clipPath = clip;
        self->TakeClipFrames(i, clip);
    }
    return 0;
}

DWORD WINAPI CCreateVideoDispat::PictureClipThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        SC_Slide_Item& slide = self->m_slides[i];
        if (self->IsStopping())
            return 0;
        if (slide.type != SlideTypePicture)
            continue;
        const std::wstring still = self->m_tempFolder + Format(L"\\Image%d.jpg", static_cast<int>(i));
        if (!DrawPictureFrame(*self->m_pictureCanvases, slide.sourcePath, still)) {
            self->SetJobError(JobPictureClip, static_cast<unsigned>(i));
            return 0;
        }
        // The picture stands for the whole seconds of its slide, at 29.97 frames/s as a clip would.
        SShowPiece piece;
        piece.entries.push_back(SShowEntry{RelativeName(self->m_tempFolder, still),
                                           VideoFramesUs(VideoFramesIn(slide.durationMs / 1000)), true});
        self->m_clipPieces[i] = piece;
        slide.clipPath = still;
        // The clip and its remux of old: two steps of the budget.
        self->ReportProgress(self->m_stepWeight, ProgressClipStep);
        self->ReportProgress(self->m_stepWeight, ProgressClipStep);
    }
    return 0;
}

DWORD WINAPI CCreateVideoDispat::TransitionClipThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    for (size_t i = 0; i < self->m_slides.size(); ++i) {
        SC_Slide_Item& slide = self->m_slides[i];
        if (self->IsStopping())
            return 0;
        if (slide.type != SlideTypeTitle && slide.transitionKind != 0 && i + 1 < self->m_slides.size()) {
            self->WaitForGrabbedFrames(i + 1);
            if (self->IsStopping())
                return 0;
            const SC_Slide_Item& next = self->m_slides[i + 1];
            self->MakeTransitionClip(slide, static_cast<unsigned>(i),
                                     slide.lastFramePath.empty() ? self->m_fallbackPicture : slide.lastFramePath,
                                     next.firstFramePath.empty() ? self->m_fallbackPicture : next.firstFramePath);
        }
    }
    return 0;
}

SShowPiece CCreateVideoDispat::RenderTransitionClip(const std::wstring& from, const std::wstring& to, int kind,
                                                    unsigned slideIndex)
{
    SShowPiece piece;
    if (kind == 0)
        return piece;
    const std::wstring folder = m_tempFolder + Format(L"\\EffectImage_%d", static_cast<int>(slideIndex));
    CreateDirectoryW(folder.c_str(), nullptr);
    int saved = 0;
    PictureCanvasSource pictures;
    if (m_pictureCanvases)
        pictures = [this](const std::wstring& path, int, int, CFrameCanvas& canvas) {
            return m_pictureCanvases->Fill(path, canvas);
        };
    RenderTransitionFrames(
        SIZE{m_codec.width, m_codec.height}, from, to, folder, kind, [this] { return IsStopping(); }, &saved,
        FrameLanes(), pictures);
    // The frames, 40 ms each, for what they last and at most 2 s: silence under them, cut with them,
    // so no later clip's sound comes behind its picture.
    const int frames = std::min(saved, kTransitionClipMs / kTransitionFrameMs);
    return FrameSequencePiece(folder, L"img%03d.jpg", frames);
}

void CCreateVideoDispat::TakeClipFrames(size_t index, const std::wstring& clip)
{
    // A transition into a video ends on its clip's first frame even when the video has no
    // transition of its own; one out of it starts on its last.
    SC_Slide_Item& slide = m_slides[index];
    const bool entered = index > 0 && m_slides[index - 1].transitionKind != 0;
    if (entered) {
        const std::wstring first =
            m_tempFolder + Format(L"\\tmpFont%d_%lu.jpg", static_cast<int>(index), GetTickCount());
        slide.firstFramePath = CopyClipFrame(clip, false, first) ? first : m_fallbackPicture;
    }
    if (slide.transitionKind != 0) {
        const std::wstring last =
            m_tempFolder + Format(L"\\tmpBack%d_%lu.jpg", static_cast<int>(index), GetTickCount());
        slide.lastFramePath = CopyClipFrame(clip, true, last) ? last : m_fallbackPicture;
    }
}

void CCreateVideoDispat::WaitForGrabbedFrames(size_t slideIndex)
{
    // The video worker passes the slides in order and takes each clip's frames as it is made.
    while (m_grabbedSlides.load() <= slideIndex && !IsStopping())
        Sleep(10);
}

void CCreateVideoDispat::MakeTransitionClip(SC_Slide_Item& slide, unsigned index, const std::wstring& from,
                                            const std::wstring& to)
{
    SShowPiece piece = RenderTransitionClip(from, to, slide.transitionKind, index);
    if (IsStopping()) // frames cut short by a stop make no clip
        return;
    if (piece.Empty()) {
        SetJobError(JobTransitionClip, index);
        return;
    }
    m_transitionPieces[index] = std::move(piece);
    slide.transitionClipPath = m_tempFolder + Format(L"\\EffectImage_%d", static_cast<int>(index));
    ReportProgress(m_stepWeight, ProgressClipStep);
    ReportProgress(m_stepWeight, ProgressClipStep);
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
    // The reason under the production's own words, as the check before the run gives it.
    const std::wstring& path = m_slides[index].sourcePath;
    const wchar_t* reason = m_slides[index].type == SlideTypeVideo ? kUnreadableVideo : kDamagedPicture;
    return Format(kMediaErrorFormat, path.c_str()) + L"\n\u2022 " + nsWin::FileNameOf(path) + L": " + reason;
}
