// Runs one production of a 12-slide storyboard at 1280x720 (a title, nine pictures, two videos,
// eleven transitions of mixed kinds, one music file) through the production dispatcher, as the
// program does after the export dialog, and prints when it started and ended (wall clock, Unix
// seconds, so that a watcher outside Wine can place the encoder runs it sees on the same clock).
//
//   storyboard_bench.exe MEDIA-FOLDER WORK-FOLDER OUTPUT-FILE [options]
//
// MEDIA-FOLDER holds picture1.jpg .. picture9.jpg, video1.mp4, video2.mp4 and music.mp3.
// WORK-FOLDER becomes the temporary folder, so that "MrvTmp" lies where the watcher looks.
// Options, for the stop and stress scripts:
//   --cancel-after SECONDS   the user cancels that long after the start (prints cancel_at=)
//   --broken-picture N       picture N is replaced by a file that is no picture (prints first_failure=,
//                            the moment the run's abort flag was first seen set)
//   --stress                 the stress storyboard: a title, four pictures, silent.mp4 (no sound),
//                            video1.mp4, and three music files (music.mp3, music2.wav, music3.mp3),
//                            at 640x360
//   --frame-lanes N          the title and transition frames are drawn on N threads (default: one
//                            per processor; prints frame_lanes=)
//   --photos N               the photo storyboard: photo0000.jpg .. of MEDIA-FOLDER, N photos of 2 s at
//                            1920x1080, a transition after each (kinds in turn), music.mp3 under them
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "benchmarks/BenchFinishSink.h"
#include "benchmarks/BenchSupport.h"
#include "common/GdiplusSession.h"
#include "common/Handle.h"
#include "common/StringConv.h"
#include "common/Path.h"
#include "engine/production/CreateVideoDispat.h"
#include "common/Helpers.h"
#include "engine/records/TitleProfile.h"
#include "modules/Framegrab/FrameCapture.h"
#include "modules/Mediamorph/CommandLineBuilder.h"

using nsBench::CFinishSink;
using nsBench::UnixSecondsNow;

namespace {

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
    if (argc < 4) {
        std::fprintf(stderr, "usage: storyboard_bench.exe MEDIA-FOLDER WORK-FOLDER OUTPUT-FILE [--cancel-after S] "
                             "[--broken-picture N] [--stress] [--frame-lanes N]\n");
        return 2;
    }
    double cancelAfter = 0.0;
    int brokenPicture = 0;
    bool stress = false;
    int frameLanes = 0;
    int photos = 0;
    for (int i = 4; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--cancel-after" && i + 1 < argc)
            cancelAfter = std::wcstod(argv[++i], nullptr);
        else if (option == L"--broken-picture" && i + 1 < argc)
            brokenPicture = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
        else if (option == L"--stress")
            stress = true;
        else if (option == L"--frame-lanes" && i + 1 < argc)
            frameLanes = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
        else if (option == L"--photos" && i + 1 < argc)
            photos = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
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

    // The stress storyboard is about every step working, many times over: a smaller frame keeps it short.
    const int kWidth = stress ? 640 : photos > 0 ? 1920 : 1280;
    const int kHeight = stress ? 360 : photos > 0 ? 1080 : 720;
    const auto title = MakeTitle(kWidth, kHeight);
    SC_Slide_Item titleSlide = Slide(SlideTypeTitle, L"", 0, 1);
    titleSlide.titleProfile = title.get();
    const std::wstring broken = work + L"broken picture.jpg";
    if (brokenPicture > 0) {
        nsWin::CHandle file(CreateFileW(broken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file, "this is no picture", 18, &written, nullptr);
    }
    auto picture = [&](int number, int transition) {
        const std::wstring path =
            number == brokenPicture ? broken : media + L"picture" + std::to_wstring(number) + L".jpg";
        return Slide(SlideTypePicture, path, 3000, transition);
    };
    auto video = [&](int number, int transition) {
        return Slide(SlideTypeVideo, media + L"video" + std::to_wstring(number) + L".mp4", 0, transition);
    };
    // Kinds spread over the renderers: fades, wipes, pushes, splits, blinds, iris, clock, blocks.
    std::vector<SC_Slide_Item> slides = {
        titleSlide,     picture(1, 3),  picture(2, 5), picture(3, 7),  video(1, 9),    picture(4, 11),
        picture(5, 13), picture(6, 15), video(2, 17),  picture(7, 19), picture(8, 20), picture(9, 0),
    };
    std::vector<std::wstring> music = {media + L"music.mp3"};
    if (stress) {
        slides = {titleSlide,   picture(1, 10), picture(2, 0), Slide(SlideTypeVideo, media + L"silent.mp4", 0, 4),
                  video(1, 14), picture(3, 6),  picture(4, 0)};
        music = {media + L"music.mp3", media + L"music2.wav", media + L"music3.mp3"};
    }
    if (photos > 0) {
        slides.clear();
        for (int i = 0; i < photos; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"photo%04d.jpg", i);
            slides.push_back(Slide(SlideTypePicture, media + name, 2000, i + 1 < photos ? 1 + i % 20 : 0));
        }
    }

    const SCodecInfo codec = nsBench::Mp4Codec(output, kWidth, kHeight);

    CFrameCapture capture(GetModuleFolder() + L"encoder\\ffmpeg");
    CCommandLineBuilder builder;
    CFinishSink sink;
    CCreateVideoDispat dispatcher;
    dispatcher.SetFrameCapture(&capture);
    dispatcher.SetCommandLineBuilder(&builder);
    dispatcher.SetOpenFolderOnFinish(false);
    dispatcher.SetFrameLanes(frameLanes);

    dispatcher.SetKeepTempFiles(true); // the watcher dates the frame files
    const double started = UnixSecondsNow();
    if (cancelAfter > 0.0)
        sink.CancelAt(started + cancelAfter);
    dispatcher.Start(slides, codec, music, &sink);
    if (!dispatcher.StartBuildThread()) {
        std::fprintf(stderr, "the build thread did not start\n");
        return 1;
    }
    double firstFailure = 0.0;
    while (!dispatcher.WaitForEnd(10)) {
        if (firstFailure == 0.0 && dispatcher.IsAborted())
            firstFailure = UnixSecondsNow();
    }
    const double ended = UnixSecondsNow();
    if (cancelAfter > 0.0)
        std::printf("cancel_at=%.3f\n", started + cancelAfter);
    if (firstFailure > 0.0)
        std::printf("first_failure=%.3f\n", firstFailure);

    std::printf("frame_lanes=%d\n", dispatcher.FrameLanes());
    std::printf("temp_folder=%s\n", nsWin::WideToUtf8(dispatcher.TempFolder()).c_str());
    std::printf("run_start=%.3f\nrun_finish_report=%.3f\nrun_end=%.3f\n", started, sink.FinishedAt(), ended);
    std::printf("result=%d\ntext=%s\n", sink.Code(), nsWin::WideToUtf8(sink.Text()).c_str());
    for (const std::wstring& line : dispatcher.RunLog())
        std::printf("log=%s\n", nsWin::WideToUtf8(line).c_str());
    return sink.Code() == 0 ? 0 : 1;
}
