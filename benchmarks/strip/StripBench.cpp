// Adds every photo of a folder to the slide strip of the default skin, as "Add Media" does, while a
// watchdog thread sends the window a message every few milliseconds and times each answer: the
// longest answer is the longest the window was blocked. Prints that, how long the add took, when
// every slide had its picture, and the process's memory with them on the strip. With --produce, the
// strip's slides are then made into a video at 1280 x 720 and the memory is printed again.
//   strip_bench.exe PHOTO-FOLDER [--hold] [--produce WORK-FOLDER OUTPUT-FILE]
// --hold keeps the window shown for three seconds once the pictures are there (for a screenshot).
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/BenchStrip.h"
#include "benchmarks/BenchSupport.h"
#include "classlib/App.h"
#include "classlib/Wnd.h"
#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "engine/production/CreateVideoDispat.h"
#include "interfaces/AppSettings.h"
#include "modules/Framegrab/FrameCapture.h"
#include "modules/Mediamorph/CommandLineBuilder.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "tests/support/MemorySettings.h"

namespace {

class CSink final : public IEventSink {
public:
    void OnProgress(int) override {}
    void OnFinish(const wchar_t*, int failed) override { code = failed; }
    bool IsCancelled() override { return false; }
    std::atomic<int> code{-1};
};

void PrintMemory(const char* when)
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    std::printf("memory %s: working set %.0f MB (peak %.0f MB), committed %.0f MB (peak %.0f MB)\n", when,
                memory.WorkingSetSize / 1048576.0, memory.PeakWorkingSetSize / 1048576.0,
                memory.PagefileUsage / 1048576.0, memory.PeakPagefileUsage / 1048576.0);
    std::fflush(stdout);
}

// Sends the window a message every 5 ms from its own thread and keeps the longest wait for the answer.
class CWatchdog {
public:
    explicit CWatchdog(HWND window)
        : m_thread([this, window] {
              while (!m_stop) {
                  const double sent = nsBench::Now();
                  DWORD_PTR answer = 0;
                  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &answer);
                  const double waited = (nsBench::Now() - sent) * 1000.0;
                  m_longest = std::max(m_longest.load(), waited);
                  ++m_samples;
                  Sleep(5);
              }
          })
    {
    }
    ~CWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    double Longest() const { return m_longest; }
    int Samples() const { return m_samples; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_longest{0.0};
    std::atomic<int> m_samples{0};
    std::thread m_thread;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: strip_bench.exe PHOTO-FOLDER [--hold] [--produce WORK-FOLDER OUTPUT-FILE]\n");
        return 2;
    }
    const nsWin::CGdiplusSession gdiplus;
    const std::vector<std::wstring> photos = nsBench::FilesIn(argv[1], L"*.jpg");
    std::printf("%d photos, %u cores\n", static_cast<int>(photos.size()), std::thread::hardware_concurrency());

    testsupport::CMemorySettings settings;
    CWnd host;
    nsStoryboard::CSkinSlideListCtrl* strip = nsBench::CreateStripWindow(host, settings, L"strip", SIZE{1200, 160});
    if (!strip)
        return 1;
    PrintMemory("before");
    double allCame = 0.0;
    double addTook = 0.0;
    double longest = 0.0;
    {
        CWatchdog watchdog(host.m_hWnd);
        const double start = nsBench::Now();
        strip->AddFiles(photos);
        addTook = nsBench::Now() - start;
        while (strip->PicturesPending()) {
            nsBench::Pump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        nsBench::Pump();
        strip->UpdateWindow();
        allCame = nsBench::Now() - start;
        longest = watchdog.Longest();
        std::printf("watchdog answers: %d\n", watchdog.Samples());
    }
    int withPicture = 0;
    for (size_t i = 0; i < strip->Model().SlideCount(); ++i)
        withPicture += strip->Model().Slots()[i].slidePicture ? 1 : 0;
    std::printf("add call %.3f s, every picture on the strip after %.2f s (%d of %d slides)\n", addTook, allCame,
                withPicture, static_cast<int>(strip->Model().SlideCount()));
    std::printf("longest block %.0f ms\n", longest);
    std::fflush(stdout);
    PrintMemory("with the photos on the strip");
    int next = 2;
    if (next < argc && std::wstring(argv[next]) == L"--hold") {
        ++next;
        const double shown = nsBench::Now();
        while (nsBench::Now() - shown < 3.0) {
            nsBench::Pump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    if (next + 2 < argc && std::wstring(argv[next]) == L"--produce") {
        const std::wstring work = nsWin::WithTrailingBackslash(argv[next + 1]);
        SetEnvironmentVariableW(L"TMP", work.c_str());
        SetEnvironmentVariableW(L"TEMP", work.c_str());
        std::vector<SC_Slide_Item> slides;
        strip->Storyboard().FillProjectItems(slides);
        const SCodecInfo codec = nsBench::Mp4Codec(argv[next + 2], 1280, 720);
        CFrameCapture capture(GetModuleFolder() + L"encoder\\ffmpeg");
        CCommandLineBuilder builder;
        CSink sink;
        CCreateVideoDispat dispatcher;
        dispatcher.SetFrameCapture(&capture);
        dispatcher.SetCommandLineBuilder(&builder);
        dispatcher.SetOpenFolderOnFinish(false);
        const double start = nsBench::Now();
        dispatcher.Start(slides, codec, {}, &sink);
        if (!dispatcher.StartBuildThread())
            return 1;
        while (!dispatcher.WaitForEnd(50)) {
        }
        std::printf("production of %d slides: result %d after %.1f s\n", static_cast<int>(slides.size()),
                    sink.code.load(), nsBench::Now() - start);
        PrintMemory("after the production");
    }
    strip->Destroy();
    host.DestroyWindow();
    return 0;
}
