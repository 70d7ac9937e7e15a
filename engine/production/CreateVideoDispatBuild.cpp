// The build thread of a production run: title clip, music, join, sound mix, final encode, end.
#include "engine/production/CreateVideoDispat.h"

#include <system_error>
#include <thread>

#include "common/FileSystem.h"

#include "common/Format.h"
#include "common/Handle.h"
#include "common/Path.h"
#include "common/Thread.h"
#include "engine/production/EncoderCommands.h"
#include "common/Helpers.h"
#include "engine/console/MediaFileInfo.h"
#include "engine/production/StepResult.h"
#include "engine/records/TitleProfile.h"
#include "interfaces/CommandLineBuilder.h"

using nsWin::Format;

namespace {

const wchar_t kAudioError[] =
    L"Error Audio Files! \nPlease delete Audio files and then start to create your video again.";
const wchar_t kTitleError[] =
    L"Error Title file: Index 0 \nPlease delete the error Title file and then start to create your video again.";
const wchar_t kAudioFileErrorFormat[] =
    L"Error Audio file: %ls! \nPlease delete the error Audio file and then start to create your video again.";
const wchar_t kMergeError[] = L"Error Merge Files!";

struct SlideCounts {
    int pictures = 0;
    int videos = 0;
    int transitions = 0;
};

SlideCounts CountSlides(const std::vector<SC_Slide_Item>& slides)
{
    SlideCounts counts;
    for (const SC_Slide_Item& slide : slides) {
        if (slide.type == SlideTypePicture)
            ++counts.pictures;
        else if (slide.type == SlideTypeVideo)
            ++counts.videos;
        if (slide.type != SlideTypeTitle && slide.transitionKind != 0)
            ++counts.transitions;
    }
    return counts;
}

std::wstring DotExtension(const std::wstring& path)
{
    const std::wstring extension = nsWin::ExtensionOf(path);
    return extension.empty() ? std::wstring() : L"." + extension;
}

int MediaDurationMs(const std::wstring& path)
{
    return ReadMediaFileInfo(path).durationMs;
}

// The first failure of the run stands; later steps do not overwrite it.
void Keep(HRESULT& runResult, HRESULT stepResult)
{
    if (runResult == S_OK)
        runResult = stepResult;
}

} // namespace

DWORD WINAPI CCreateVideoDispat::BuildThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    self->RunBuild();
    return 1;
}

int CCreateVideoDispat::RunBuild()
{
    OutputDebugStringW(L"\nStart.....\n");
    SetCurrentDirectoryW(GetModuleFolder().c_str());
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        m_runningTotal = 0.0f;
        m_errorText.clear();
        m_lastShown = 0;
    }
    HRESULT runResult = S_OK;

    const SlideCounts counts = CountSlides(m_slides);
    const int stills = counts.pictures + counts.transitions;
    if (counts.videos > 0 && stills > 0) {
        m_stepWeight = 30.0f / stills * 0.5f;
        m_videoWeight = 40.0f / counts.videos;
    } else if (counts.videos > 0) {
        m_stepWeight = 0.0f;
        m_videoWeight = 70.0f / counts.videos;
    } else {
        m_stepWeight = stills > 0 ? 70.0f / stills * 0.5f : 0.0f;
        m_videoWeight = 0.0f;
    }
    m_encoderOptions = EncoderOptionsForQuality(m_codec.quality);
    m_pictureCanvases = std::make_unique<CPictureCanvasCache>(m_codec.width, m_codec.height);

    // The clips start at once: only a transition waits for the frames grabbed from its videos
    // (WaitForGrabbedFrames). A frame grab cannot be interrupted; FinishRun waits for it before it
    // cleans up.
    std::vector<nsWin::CHandle> workers;
    auto startWorker = [&](LPTHREAD_START_ROUTINE body) {
        nsWin::CHandle handle;
        if (nsWin::StartThread(body, this, handle))
            workers.push_back(std::move(handle));
        else
            SetAbort();
    };
    // This thread queues the title's transition: it counts among the producers until the title is made.
    m_jobProducers.store(1 + (counts.pictures > 0 ? 1 : 0) + (counts.transitions > 0 ? 1 : 0));
    CJobProducer titleProducer(m_jobProducers);
    if (counts.videos > 0) {
        startWorker(&CCreateVideoDispat::VideoClipThread);
        Sleep(10);
    }
    if (counts.pictures > 0) {
        startWorker(&CCreateVideoDispat::PictureClipThread);
        Sleep(10);
    }
    if (counts.transitions > 0)
        startWorker(&CCreateVideoDispat::TransitionClipThread);
    // The music is converted while the clips are made.
    m_musicResult = S_OK;
    if (!m_music.empty())
        startWorker(&CCreateVideoDispat::MusicThread);
    startWorker(&CCreateVideoDispat::JobQueueThread);

    for (size_t i = 0; i < m_slides.size(); ++i) {
        if (m_slides[i].type == SlideTypeTitle) {
            if (!IsStopping())
                runResult = MakeTitleClip(static_cast<unsigned>(i), runResult);
            break;
        }
    }
    titleProducer.Done();

    ProcessJobQueue();

    if (!workers.empty()) {
        std::vector<HANDLE> handles;
        for (const nsWin::CHandle& worker : workers)
            handles.push_back(worker.Get());
        if (WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE) == WAIT_FAILED)
            Keep(runResult, 1);
        workers.clear();
    }
    m_pictureCanvases.reset(); // every clip is made: the canvases' memory goes back
    Keep(runResult, m_musicResult);
    if (IsAborted())
        Keep(runResult, 1);
    if (runResult == S_OK && IsCancelled())
        runResult = E_ABORT;

    std::wstring currentVideo;
    std::wstring outputPath = m_codec.outputPath;
    const bool uploading = m_codec.uploadFlag != 0;
    if (runResult == S_OK)
        runResult = JoinClips(currentVideo);
    if (runResult == S_OK) {
        if (m_musicPresent) {
            runResult = LayMusicUnder(currentVideo, outputPath, uploading);
        } else {
            SProgressRange range{uploading ? 10.0f : 15.0f, 85};
            runResult = FinalEncode(range, currentVideo, outputPath);
            if (IsRealFailure(runResult))
                SetErrorTextOnce(OutputErrorText(outputPath));
        }
    }
    FinishRun(runResult, outputPath);
    return 1;
}

HRESULT CCreateVideoDispat::MakeTitleClip(unsigned index, HRESULT runResult)
{
    SC_Slide_Item& title = m_slides[index];
    const std::wstring mp4 = m_tempFolder + Format(L"\\Title_%d.mp4", static_cast<int>(index));
    SProgressRange range;
    const std::wstring command = BuildTitleCommand(title, mp4);
    HRESULT result = IsStopping() ? StoppedResult() : RunFFmpeg(range, command, ProgressNone, mp4);
    ReportProgress(2, ProgressTitleStep);
    Keep(runResult, result);
    if (result == S_OK) {
        const std::wstring ts = m_tempFolder + Format(L"\\Title_%d_mpeg.ts", static_cast<int>(index));
        result = RunFFmpeg(range, BuildTsRemuxCommand(mp4, ts), ProgressNone, ts);
        Keep(runResult, result);
        if (result == S_OK) {
            title.clipPath = ts;
            ReportProgress(3, ProgressTitleStep);
        } else {
            if (IsRealFailure(result))
                SetErrorTextOnce(kTitleError);
            SetAbort();
        }
    } else {
        // Without its clip the title would leave a hole in the join: stop the run here.
        if (IsRealFailure(result))
            SetErrorTextOnce(kTitleError);
        SetAbort();
    }
    if (index + 1 < m_slides.size() && title.transitionKind != 0 && runResult == S_OK && !IsStopping()) {
        WaitForGrabbedFrames(index + 1);
        const SC_Slide_Item& next = m_slides[index + 1];
        QueueTransitionJob(title, index, title.lastFramePath.empty() ? m_fallbackPicture : title.lastFramePath,
                           next.firstFramePath.empty() ? m_fallbackPicture : next.firstFramePath);
    }
    return runResult;
}

HRESULT CCreateVideoDispat::RepeatMusicTo(int videoMs)
{
    // Music that is long enough already is used as it is, and a length that reads as 0 is not
    // repeated (the list would never grow).
    const int musicMs = MediaDurationMs(m_currentMusic);
    if (musicMs <= 0 || musicMs >= videoMs)
        return S_OK;
    std::vector<std::wstring> list{m_currentMusic};
    for (int length = musicMs; length < videoMs; length += musicMs)
        list.push_back(m_currentMusic);
    const std::wstring repeated = m_tempFolder + L"\\BGM.mp3";
    const HRESULT result = RunSox(BuildSoxCommand(QuotedPathList(list), repeated), repeated);
    if (result == S_OK || (result == E_UNEXPECTED && nsWin::IsNonEmptyFile(repeated))) {
        m_currentMusic = repeated;
        return S_OK;
    }
    return result;
}

DWORD WINAPI CCreateVideoDispat::MusicThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    HRESULT result = self->PrepareMusic();
    // Repeated to at least the video's length now, so the step after the join finds it long enough.
    // Longer music changes nothing: the mix is cut to the video's length.
    if (result == S_OK && !self->IsStopping()) {
        result = self->RepeatMusicTo(self->LongestVideoMs());
        if (IsRealFailure(result))
            self->SetErrorTextOnce(kAudioError);
    }
    self->m_musicResult = result;
    return 0;
}

int CCreateVideoDispat::LongestVideoMs() const
{
    // Every clip is at most as long as its slide asks, a transition at most 2 s; a second on top
    // covers the rounding of the frame rates.
    int total = 1000;
    for (const SC_Slide_Item& slide : m_slides) {
        if (slide.type == SlideTypeVideo)
            total += MediaDurationMs(slide.sourcePath);
        else if (slide.type == SlideTypeTitle)
            total += slide.titleProfile ? slide.titleProfile->totalTimeMs : 0;
        else
            total += slide.durationMs;
        if (slide.transitionKind != 0)
            total += 2000;
    }
    return total;
}

HRESULT CCreateVideoDispat::PrepareMusic()
{
    if (m_music.empty())
        return S_OK;
    if (const HRESULT stopped = StoppedResult())
        return stopped;
    // Every file is converted to the mix's rate and channels and checked: one that cannot be read
    // fails the run with its own name, rather than vanishing or breaking the join of the others.
    SProgressRange range;
    std::vector<std::wstring> converted;
    for (size_t k = 0; k < m_music.size(); ++k) {
        const std::wstring mp3 = m_tempFolder + (m_music.size() == 1 ? std::wstring(L"\\Unify.mp3")
                                                                     : Format(L"\\Unify%d.mp3", static_cast<int>(k)));
        const HRESULT result = RunFFmpeg(range, BuildMp3ConvertCommand(m_music[k], mp3), ProgressNone, mp3);
        if (result != S_OK) {
            if (IsRealFailure(result))
                SetErrorTextOnce(m_music[k].empty() ? std::wstring(kAudioError)
                                                    : Format(kAudioFileErrorFormat, m_music[k].c_str()));
            SetAbort();
            return result;
        }
        converted.push_back(mp3);
    }
    if (converted.size() == 1) {
        m_currentMusic = converted[0];
        return S_OK;
    }
    const std::wstring joined = m_tempFolder + L"\\MultiBGM.mp3";
    const HRESULT result = RunSox(BuildSoxCommand(QuotedPathList(converted), joined), joined);
    // sox warns about many harmless things: a joined file that was written is used.
    if (result == S_OK || (result == E_UNEXPECTED && nsWin::IsNonEmptyFile(joined))) {
        m_currentMusic = joined;
        return S_OK;
    }
    if (IsRealFailure(result))
        SetErrorTextOnce(kAudioError);
    SetAbort();
    return result;
}

HRESULT CCreateVideoDispat::JoinClips(std::wstring& currentVideo)
{
    std::vector<std::wstring> clips;
    for (const SC_Slide_Item& slide : m_slides) {
        if (slide.type == SlideTypePicture || slide.type == SlideTypeVideo || slide.type == SlideTypeTitle) {
            if (!slide.clipPath.empty())
                clips.push_back(slide.clipPath);
        }
        if (!slide.transitionClipPath.empty())
            clips.push_back(slide.transitionClipPath);
    }
    const std::wstring joined = m_tempFolder + L"\\Merge_mpeg.mp4";
    SProgressRange range{10.0f, 75};
    const HRESULT result = RunFFmpeg(range, BuildJoinClipsCommand(clips, joined), ProgressAbsolute, joined);
    if (result == S_OK)
        currentVideo = joined;
    else if (IsRealFailure(result))
        SetErrorTextOnce(kMergeError);
    return result;
}

HRESULT CCreateVideoDispat::LayMusicUnder(std::wstring& currentVideo, std::wstring& outputPath, bool uploading)
{
    const std::wstring extension = DotExtension(currentVideo);
    const std::wstring picture = m_tempFolder + L"\\DetachVideo" + extension;
    const std::wstring sound = m_tempFolder + L"\\DetachAudio.wav";
    // The sound is split off while the picture is, and the music repeated to the picture's length
    // meanwhile: each step starts as soon as its inputs exist.
    HRESULT soundResult = E_FAIL;
    auto splitSound = [&] {
        SProgressRange soundRange{2.0f, 87};
        soundResult = RunFFmpeg(soundRange, BuildSplitSoundCommand(currentVideo, sound), ProgressNone, sound);
    };
    std::thread soundSplit;
    try {
        soundSplit = std::thread(splitSound);
    } catch (const std::system_error&) {
        splitSound(); // no thread to spare: one step after the other
    }
    SProgressRange range{2.0f, 85};
    HRESULT result = RunFFmpeg(range, BuildSplitPictureCommand(currentVideo, picture), ProgressAbsolute, picture);
    int videoMs = 0;
    if (result == S_OK) {
        videoMs = MediaDurationMs(picture);
        result = RepeatMusicTo(videoMs);
    }
    if (soundSplit.joinable())
        soundSplit.join();
    if (result == S_OK)
        result = soundResult;
    if (result != S_OK) {
        if (IsRealFailure(result))
            SetErrorTextOnce(kAudioError);
        return result;
    }

    const std::wstring mixed = m_tempFolder + L"\\SoxMagerAudio.wav";
    result = RunSox(BuildMixSoundCommand(m_currentMusic, sound, mixed, videoMs), mixed);
    // Mixing loud tracks makes sox warn about clipping; a mix that was written is used.
    if (result == E_UNEXPECTED && nsWin::IsNonEmptyFile(mixed))
        result = S_OK;
    if (result != S_OK) {
        if (IsRealFailure(result))
            SetErrorTextOnce(kAudioError);
        return result;
    }

    const std::wstring together = m_tempFolder + L"\\MagerVideo" + extension;
    range = SProgressRange{2.0f, 93};
    result = RunFFmpeg(range, BuildCombineCommand(picture, mixed, together), ProgressAbsolute, together);
    if (result != S_OK) {
        if (IsRealFailure(result))
            SetErrorTextOnce(kAudioError);
        return result;
    }
    currentVideo = together;

    range = SProgressRange{uploading ? 3.0f : 5.0f, 95};
    result = FinalEncode(range, currentVideo, outputPath);
    if (IsRealFailure(result))
        SetErrorTextOnce(kAudioError);
    return result;
}
