// Runs one production of a 12-slide storyboard at 1280x720 (a title, nine pictures, two videos,
// eleven transitions of mixed kinds, one music file) through the production dispatcher, as the
// program does after the export dialog, and prints when it started and ended (wall clock, Unix
// seconds, so that a watcher outside Wine can place the encoder runs it sees on the same clock).
//
//   storyboard_bench.exe MEDIA-FOLDER WORK-FOLDER OUTPUT-FILE
//
// MEDIA-FOLDER holds picture1.jpg .. picture9.jpg, video1.mp4, video2.mp4 and music.mp3.
// WORK-FOLDER becomes the temporary folder, so that "MrvTmp" lies where the watcher looks.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "common/Path.h"
#include "engine/production/CreateVideoDispat.h"
#include "common/Helpers.h"
#include "engine/records/TitleProfile.h"
#include "modules/Framegrab/FrameCapture.h"
#include "modules/Mediamorph/CommandLineBuilder.h"

namespace {

double UnixSecondsNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (static_cast<double>(ticks) - 116444736000000000.0) / 1e7;
}

class CFinishSink final : public IEventSink {
public:
    void OnProgress(int) override {}
    void OnFinish(const wchar_t* text, int failed) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text ? text : L"";
        m_code = failed;
        m_finishedAt = UnixSecondsNow();
    }
    bool IsCancelled() override { return false; }

    std::wstring Text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }
    int Code() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_code;
    }
    double FinishedAt() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finishedAt;
    }

private:
    mutable std::mutex m_mutex;
    std::wstring m_text;
    int m_code = -1;
    double m_finishedAt = 0.0;
};

std::unique_ptr<SC_Title_Profile> MakeTitle(int width, int height)
{
    auto title = std::make_unique<SC_Title_Profile>();
    title->id = 1;
    title->width = width;
    title->height = height;
    title->totalTimeMs = 4000;
    SC_Title_Text text;
    text.content = L"Summer Holiday";
    text.font = L"DejaVu Sans,48,1";
    text.color = RGB(255, 255, 255);
    text.style = 2;
    text.location = RECT{120, 300, 0, 0};
    text.start = 0;
    text.stop = 1500;
    text.end = 4000;
    title->texts.push_back(text);
    return title;
}

SC_Slide_Item Slide(int type, const std::wstring& source, int durationMs, int transition)
{
    return MakeSlideItem(type, source, durationMs, transition);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: storyboard_bench.exe MEDIA-FOLDER WORK-FOLDER OUTPUT-FILE\n");
        return 2;
    }
    const std::wstring media = nsWin::WithTrailingBackslash(argv[1]);
    const std::wstring work = nsWin::WithTrailingBackslash(argv[2]);
    const std::wstring output = argv[3];
    SetEnvironmentVariableW(L"TMP", work.c_str());
    SetEnvironmentVariableW(L"TEMP", work.c_str());

    const nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }

    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    const auto title = MakeTitle(kWidth, kHeight);
    SC_Slide_Item titleSlide = Slide(SlideTypeTitle, L"", 0, 1);
    titleSlide.titleProfile = title.get();
    auto picture = [&](int number, int transition) {
        return Slide(SlideTypePicture, media + L"picture" + std::to_wstring(number) + L".jpg", 3000, transition);
    };
    auto video = [&](int number, int transition) {
        return Slide(SlideTypeVideo, media + L"video" + std::to_wstring(number) + L".mp4", 0, transition);
    };
    // Kinds spread over the renderers: fades, wipes, pushes, splits, blinds, iris, clock, blocks.
    const std::vector<SC_Slide_Item> slides = {
        titleSlide,     picture(1, 3),  picture(2, 5),  picture(3, 7),  video(1, 9),    picture(4, 11),
        picture(5, 13), picture(6, 15), video(2, 17),   picture(7, 19), picture(8, 20), picture(9, 0),
    };

    SCodecInfo codec;
    lstrcpynW(codec.videoCodec, L"h264", 16);
    lstrcpynW(codec.audioCodec, L"aac", 16);
    lstrcpynW(codec.extension, L"mp4", 8);
    lstrcpynW(codec.outputPath, output.c_str(), 260);
    codec.width = kWidth;
    codec.height = kHeight;
    codec.frameRate = 30.0f;
    codec.videoBitrate = 2500;
    codec.audioBitrate = 128.0f;
    codec.sampleRate = 44100;
    codec.channels = 2;
    codec.quality = QualityCommon;

    CFrameCapture capture(GetModuleFolder() + L"encoder\\ffmpeg");
    CCommandLineBuilder builder;
    CFinishSink sink;
    CCreateVideoDispat dispatcher;
    dispatcher.SetFrameCapture(&capture);
    dispatcher.SetCommandLineBuilder(&builder);
    dispatcher.SetOpenFolderOnFinish(false);

    const double started = UnixSecondsNow();
    dispatcher.Start(slides, codec, {media + L"music.mp3"}, &sink);
    if (!dispatcher.StartBuildThread()) {
        std::fprintf(stderr, "the build thread did not start\n");
        return 1;
    }
    dispatcher.WaitForEnd();
    const double ended = UnixSecondsNow();

    std::printf("temp_folder=%s\n", nsWin::WideToUtf8(dispatcher.TempFolder()).c_str());
    std::printf("run_start=%.3f\nrun_finish_report=%.3f\nrun_end=%.3f\n", started, sink.FinishedAt(), ended);
    std::printf("result=%d\ntext=%s\n", sink.Code(), nsWin::WideToUtf8(sink.Text()).c_str());
    return sink.Code() == 0 ? 0 : 1;
}
