// The build thread of a production run: title clip, music, join with the sound mix, final encode, end.
#include "engine/production/CreateVideoDispat.h"

#include <system_error>
#include <thread>

#include "common/FileSystem.h"
#include "common/Format.h"
#include "common/Handle.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "common/Thread.h"
#include "engine/canvas/JpegFileWriter.h"
#include "engine/production/EncoderCommands.h"
#include "common/Helpers.h"
#include "engine/production/StepResult.h"
#include "engine/records/TitleProfile.h"
#include "interfaces/CommandLineBuilder.h"

using nsWin::Format;

namespace {

const wchar_t kAudioError[] =
    L"Error Audio Files! \nPlease delete Audio files and then start to create your video again.";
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

// The first failure of the run stands; later steps do not overwrite it.
void KeepFirstFailure(HRESULT& runResult, HRESULT stepResult)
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

    // The clips start at once: only a transition beside a video waits, for the first or last frame
    // of its clip (WaitForGrabbedFrames); without videos nothing waits.
    m_grabbedSlides.store(counts.videos > 0 ? 0 : m_slides.size());
    m_clipPieces.assign(m_slides.size(), SShowPiece{});
    m_transitionPieces.assign(m_slides.size(), SShowPiece{});
    std::vector<nsWin::CHandle> workers;
    auto startWorker = [&](LPTHREAD_START_ROUTINE body) {
        nsWin::CHandle handle;
        if (nsWin::StartThread(body, this, handle))
            workers.push_back(std::move(handle));
        else
            SetAbort();
    };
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

    for (size_t i = 0; i < m_slides.size(); ++i) {
        if (m_slides[i].type == SlideTypeTitle) {
            if (!IsStopping())
                runResult = MakeTitleClip(static_cast<unsigned>(i), runResult);
            break;
        }
    }

    if (!workers.empty()) {
        std::vector<HANDLE> handles;
        for (const nsWin::CHandle& worker : workers)
            handles.push_back(worker.Get());
        if (WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE) == WAIT_FAILED)
            KeepFirstFailure(runResult, 1);
        workers.clear();
    }
    m_pictureCanvases.reset(); // every clip is made: the canvases' memory goes back
    KeepFirstFailure(runResult, m_musicResult);
    if (IsAborted())
        KeepFirstFailure(runResult, 1);
    if (runResult == S_OK && IsCancelled())
        runResult = E_ABORT;

    std::wstring outputPath = m_codec.outputPath;
    const bool uploading = m_codec.uploadFlag != 0;
    SShowList show;
    if (runResult == S_OK)
        runResult = WriteShowList(show);
    SProgressRange range =
        m_musicPresent ? SProgressRange{uploading ? 3.0f : 5.0f, 95} : SProgressRange{uploading ? 10.0f : 15.0f, 85};
    if (runResult == S_OK && WritesBuiltInMp4(m_codec)) {
        // Nothing to join: the final encode reads the list itself.
        ReportProgress(range.base, ProgressAbsolute);
        runResult = MakeBuiltInMp4(range, show, outputPath);
    } else if (runResult == S_OK) {
        std::wstring currentVideo;
        runResult = JoinClips(show, currentVideo);
        if (runResult == S_OK) {
            runResult = FinalEncode(range, currentVideo, outputPath);
            if (IsRealFailure(runResult))
                SetErrorTextOnce(m_musicPresent ? std::wstring(kAudioError) : OutputErrorText(outputPath));
        }
    }
    FinishRun(runResult, outputPath);
    return 1;
}

HRESULT CCreateVideoDispat::MakeTitleClip(unsigned index, HRESULT runResult)
{
    SC_Slide_Item& title = m_slides[index];
    SShowPiece piece = RenderTitleClip(title);
    ReportProgress(2, ProgressTitleStep);
    if (IsStopping()) {
        KeepFirstFailure(runResult, StoppedResult());
    } else if (piece.Empty()) {
        // Without its frames the title would leave a hole in the join: stop the run here.
        KeepFirstFailure(runResult, E_UNEXPECTED);
        SetErrorTextOnce(kTitleError);
        SetAbort();
    } else {
        m_clipPieces[index] = std::move(piece);
        title.clipPath = m_tempFolder + L"\\TitleImage";
        ReportProgress(3, ProgressTitleStep);
    }
    if (index + 1 < m_slides.size() && title.transitionKind != 0 && runResult == S_OK && !IsStopping()) {
        WaitForGrabbedFrames(index + 1);
        const SC_Slide_Item& next = m_slides[index + 1];
        MakeTransitionClip(title, index, title.lastFramePath.empty() ? m_fallbackPicture : title.lastFramePath,
                           next.firstFramePath.empty() ? m_fallbackPicture : next.firstFramePath);
    }
    return runResult;
}

DWORD WINAPI CCreateVideoDispat::MusicThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    // Made ready while the clips are; the join repeats it to the video's length.
    self->m_musicResult = self->PrepareMusic();
    return 0;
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
        // Plain samples: the music is encoded once, in the final encode.
        const std::wstring wav = m_tempFolder + (m_music.size() == 1 ? std::wstring(L"\\Unify.wav")
                                                                     : Format(L"\\Unify%d.wav", static_cast<int>(k)));
        const HRESULT result = RunFFmpeg(range, BuildMusicConvertCommand(m_music[k], wav), ProgressNone, wav);
        if (result != S_OK) {
            if (IsRealFailure(result))
                SetErrorTextOnce(m_music[k].empty() ? std::wstring(kAudioError)
                                                    : Format(kAudioFileErrorFormat, m_music[k].c_str()));
            SetAbort();
            return result;
        }
        converted.push_back(wav);
    }
    if (converted.size() == 1) {
        m_currentMusic = converted[0];
        return S_OK;
    }
    const std::wstring joined = m_tempFolder + L"\\MultiBGM.wav";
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

HRESULT CCreateVideoDispat::WriteShowList(SShowList& show)
{
    // The pieces in the order of the slides: each slide's clip, then its transition.
    std::vector<SShowEntry> entries;
    long long startUs = 0;
    auto add = [&](const SShowPiece& piece) {
        if (piece.Empty())
            return;
        if (!piece.soundClip.empty())
            show.sounds.push_back(SClipSoundAt{piece.soundClip, SamplesAt44100(startUs)});
        entries.insert(entries.end(), piece.entries.begin(), piece.entries.end());
        startUs += piece.DurationUs();
    };
    for (size_t i = 0; i < m_slides.size(); ++i) {
        const SC_Slide_Item& slide = m_slides[i];
        if (slide.type == SlideTypePicture || slide.type == SlideTypeVideo || slide.type == SlideTypeTitle)
            add(m_clipPieces[i]);
        add(m_transitionPieces[i]);
    }
    show.lengthSamples = SamplesAt44100(startUs);
    show.entries = entries;
    show.list = m_tempFolder + L"\\Show.ffconcat";
    const std::string text = ShowConcatList(entries);
    if (entries.empty() || !WriteFileBytes(show.list, std::vector<uint8_t>(text.begin(), text.end()))) {
        SetErrorTextOnce(kMergeError);
        return E_UNEXPECTED;
    }
    return S_OK;
}

HRESULT CCreateVideoDispat::JoinClips(const SShowList& show, std::wstring& currentVideo)
{
    const std::wstring joined = m_tempFolder + L"\\Merge_mpeg.mkv";
    // With music the join lays it under the clips' sound too: it takes the share of both steps.
    SProgressRange range{m_musicPresent ? 20.0f : 10.0f, 75};
    const HRESULT result = RunFFmpeg(range,
                                     BuildJoinCommand(show.list, m_musicPresent ? m_currentMusic : std::wstring(),
                                                      show.sounds, show.lengthSamples, m_codec.frameRate, joined),
                                     ProgressAbsolute, joined);
    if (result == S_OK)
        currentVideo = joined;
    else if (IsRealFailure(result))
        SetErrorTextOnce(kMergeError);
    return result;
}

namespace {

// Runs `work` on a thread of its own while the caller goes on; `Join` waits for it. Without a
// thread to spare the work is done at once, one after the other.
class CWorkBeside {
public:
    template <typename Work>
    explicit CWorkBeside(Work work)
    {
        try {
            m_thread = std::thread(work);
        } catch (const std::system_error&) {
            work();
        }
    }
    ~CWorkBeside() { Join(); }
    CWorkBeside(const CWorkBeside&) = delete;
    CWorkBeside& operator=(const CWorkBeside&) = delete;
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

bool WriteText(const std::wstring& path, const std::string& text)
{
    return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

HRESULT CCreateVideoDispat::EncodeShowPicture(SProgressRange& range, const SShowList& show,
                                              std::vector<std::wstring>& parts)
{
    const std::wstring options = FinalEncoderOptions(m_codec.quality, m_codec.videoBitrate);
    auto encode = [&](SProgressRange& partRange, const std::wstring& list, const std::wstring& output,
                      const std::wstring& part, int kind) {
        return RunFFmpeg(partRange,
                         BuildBuiltInVideoCommand(ShowVideoInput(list, m_codec.frameRate), options, m_outputSize.cx,
                                                  m_outputSize.cy, m_codec.frameRate, output, part),
                         kind, output);
    };
    const SShowCut cut = CutShowInTwo(show.entries, m_codec.frameRate);
    const std::wstring first = m_tempFolder + L"\\ShowVideo1.mp4";
    const std::wstring second = m_tempFolder + L"\\ShowVideo2.mp4";
    const std::wstring firstList = m_tempFolder + L"\\Show1.ffconcat";
    const std::wstring secondList = m_tempFolder + L"\\Show2.ffconcat";
    if (cut.entry == 0 || !WriteText(firstList, FirstPartConcatList(show.entries, cut)) ||
        !WriteText(secondList, SecondPartConcatList(show.entries, cut))) {
        const std::wstring picture = m_tempFolder + L"\\ShowVideo.mp4";
        parts = {picture};
        return encode(range, show.list, picture, std::wstring(), ProgressAbsolute);
    }
    // The first part shows the progress; the second, about as long, runs beside it.
    parts = {first, second};
    HRESULT secondResult = E_FAIL;
    CWorkBeside secondPart([&] {
        SProgressRange none;
        secondResult =
            encode(none, secondList, second, OutputFramesFrom(cut.firstFrame, m_codec.frameRate), ProgressNone);
    });
    const HRESULT firstResult = encode(range, firstList, first, FirstOutputFrames(cut.firstFrame), ProgressAbsolute);
    secondPart.Join();
    return firstResult != S_OK ? firstResult : secondResult;
}

HRESULT CCreateVideoDispat::MakeBuiltInMp4(SProgressRange& range, const SShowList& show, std::wstring& outputPath)
{
    outputPath = ProducedOutputPath(m_codec);
    const std::wstring sound = m_tempFolder + L"\\ShowSound.m4a";
    // The sound the export chose.
    SFinalSound chosenSound;
    chosenSound.kbps = static_cast<int>(m_codec.audioBitrate);
    chosenSound.sampleRate = m_codec.sampleRate;
    chosenSound.channels = m_codec.channels;
    // The sound is encoded while the picture is: one encoder would do both on one thread.
    HRESULT soundResult = E_FAIL;
    CWorkBeside soundEncode([&] {
        SProgressRange none;
        soundResult =
            RunFFmpeg(none,
                      BuildBuiltInSoundCommand(ShowSoundInput(m_musicPresent ? m_currentMusic : std::wstring(),
                                                              show.sounds, show.lengthSamples, 0),
                                               sound, chosenSound),
                      ProgressNone, sound);
    });
    std::vector<std::wstring> parts;
    HRESULT result = EncodeShowPicture(range, show, parts);
    soundEncode.Join();
    if (result != S_OK) {
        if (IsRealFailure(result))
            SetErrorTextOnce(m_musicPresent ? std::wstring(kAudioError) : OutputErrorText(outputPath));
        return result;
    }
    if (soundResult != S_OK) {
        if (IsRealFailure(soundResult))
            SetErrorTextOnce(kAudioError);
        return soundResult;
    }
    std::wstring mux = BuildMuxCommand(parts.front(), sound, outputPath);
    if (parts.size() > 1) {
        // The parts one after the other: each starts where the one before it ends.
        std::string list = "ffconcat version 1.0\n";
        for (const std::wstring& part : parts)
            list += "file '" + nsWin::WideToUtf8(part.substr(m_tempFolder.size() + 1)) + "'\n";
        const std::wstring partsList = m_tempFolder + L"\\ShowParts.ffconcat";
        if (!WriteText(partsList, list)) {
            SetErrorTextOnce(OutputErrorText(outputPath));
            return E_UNEXPECTED;
        }
        mux = BuildPartsMuxCommand(partsList, sound, outputPath);
    }
    SProgressRange none;
    result = RunFFmpeg(none, mux, ProgressNone, outputPath);
    if (IsRealFailure(result))
        SetErrorTextOnce(OutputErrorText(outputPath));
    return result;
}
