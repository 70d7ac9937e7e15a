// Plays every shipped title, stretched to 5 seconds, in the preview pane's image window and through the
// title editor's preview painting on its 40 ms play timer, on real windows, and prints the seconds
// from pressing play to the last frame shown. The drawing cost of one frame, one-off and with the
// kept pictures and fonts, is printed beside it (both measured in this run).
//
//   title_preview_bench.exe [--shots FOLDER] [template-folder]
// --shots saves what each window shows halfway through and at the last frame
// (pane-ID-playing.png, pane-ID-last.png, editor-ID-playing.png, editor-ID-last.png); the capture
// slows those two ticks, so the seconds of such a run are not the measure.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "benchmarks/BenchSupport.h"
#include "classlib/Wnd.h"
#include "common/Gdi.h"
#include "common/GdiplusEncoders.h"
#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleFrameRenderer.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"
#include "modules/Clipforge/TitlePreview.h"
#include "shell/views/preview/PreViewImageWnd.h"

namespace {

constexpr int kTitleMs = 5000;
constexpr double kGiveUpSeconds = 60.0;

struct SStopSink : IPlayEventSink {
    bool stopped = false;
    void OnPosition(double, int) override {}
    void OnLength(double) override {}
    void OnVideoSize(int, int, int, int) override {}
    void OnStop() override { stopped = true; }
};

// What the screen shows in a rectangle, saved as PNG; nothing without a folder.
void SaveShot(const std::wstring& folder, const RECT& rect, const std::wstring& name)
{
    if (folder.empty())
        return;
    nsWin::CWindowDC screen(nullptr);
    nsWin::CMemoryDC memory(screen.Get());
    const HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), rect.right - rect.left, rect.bottom - rect.top);
    if (!bitmap)
        return;
    {
        nsWin::CScopedSelect select(memory.Get(), bitmap);
        BitBlt(memory.Get(), 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen.Get(), rect.left, rect.top,
               SRCCOPY);
    }
    {
        Gdiplus::Bitmap picture(bitmap, nullptr);
        SaveImageWithEncoder(picture, folder + L"\\" + name, L"image/png");
    }
    DeleteObject(bitmap);
}

// Saves the shots of one play as its time passes half the title and then its end.
struct SPlayShots {
    std::wstring folder;
    std::wstring prefix;
    RECT rect{};
    int taken = 0;
    void At(int timeMs)
    {
        if (taken == 0 && timeMs > kTitleMs / 2) {
            SaveShot(folder, rect, prefix + L"-playing.png");
            taken = 1;
        } else if (taken == 1 && timeMs >= kTitleMs) {
            SaveShot(folder, rect, prefix + L"-last.png");
            taken = 2;
        }
    }
};

// Waits for messages and dispatches them until `done` or the give-up time; false on giving up.
template <typename Done>
bool PumpUntil(Done done, double start)
{
    while (!done()) {
        if (nsBench::Now() - start > kGiveUpSeconds)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        nsBench::Pump();
    }
    return true;
}

double PanePlaySeconds(const SC_Title_Profile& title, const std::wstring& shots)
{
    CWnd host;
    CPreViewImageWnd image;
    SStopSink sink;
    if (!host.CreateEx(0, L"", L"title preview bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 420}, nullptr, 0) ||
        !image.Create(RECT{0, 0, 640, 360}, &host))
        return -1.0;
    image.SetSink(&sink);
    image.SetTitle(L"", title);
    image.SetLengthSeconds(kTitleMs / 1000);
    const double start = nsBench::Now();
    image.StartAnimation();
    SPlayShots shot{shots, L"pane-" + std::to_wstring(title.id), RECT{0, 0, 640, 360}};
    // The clock is one frame ahead of the frame shown: past the end, the last frame is on the screen.
    const bool ended = PumpUntil(
        [&] {
            if (!sink.stopped)
                shot.At(GetTitlePreviewClock() - kTitleFrameMs);
            return sink.stopped;
        },
        start);
    const double seconds = nsBench::Now() - start;
    image.DestroyWindow();
    host.DestroyWindow();
    SetTitlePreviewClock(0);
    return ended ? seconds : -1.0;
}

// The editor's preview: its play timer adds one frame's 40 ms to the time and paints the preview box
// with the editor's painter, as CTitleEditorDlg does.
struct SEditorPlay {
    const SC_Title_Profile* title = nullptr;
    CTitlePreviewPainter painter;
    SPlayShots shots;
    int timeMs = 0;
    bool ended = false;
};

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* play = reinterpret_cast<SEditorPlay*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && play) {
        play->timeMs = std::min(play->timeMs + kTitleFrameMs, play->title->totalTimeMs);
        const HDC dc = GetDC(window);
        play->painter.Paint(dc, RECT{20, 20, 500, 290}, *play->title, play->timeMs, SIZE{1280, 720});
        ReleaseDC(window, dc);
        play->shots.At(play->timeMs);
        if (play->timeMs >= play->title->totalTimeMs) {
            KillTimer(window, 1);
            play->ended = true;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

double EditorPlaySeconds(const SC_Title_Profile& title, const std::wstring& shots)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = EditorProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TitleEditorPreviewBench";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 520, 310,
                                        nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return -1.0;
    SEditorPlay play;
    play.title = &title;
    play.shots = SPlayShots{shots, L"editor-" + std::to_wstring(title.id), RECT{0, 0, 520, 310}};
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&play));
    const double start = nsBench::Now();
    SetTimer(window, 1, kTitleFrameMs, nullptr);
    const bool ended = PumpUntil([&] { return play.ended; }, start);
    const double seconds = nsBench::Now() - start;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    return ended ? seconds : -1.0;
}

// Milliseconds a frame at the title's size, over every fifth frame.
template <typename Draw>
double DrawMs(const SC_Title_Profile& title, Draw draw)
{
    int frames = 0;
    const double start = nsBench::Now();
    for (int t = 0; t <= title.totalTimeMs; t += 5 * kTitleFrameMs, ++frames)
        draw(t);
    return frames ? (nsBench::Now() - start) * 1000.0 / frames : 0.0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted())
        return 1;
    std::wstring shots;
    int arg = 1;
    if (argc > arg + 1 && std::wstring(argv[arg]) == L"--shots") {
        shots = argv[arg + 1];
        arg += 2;
    }
    const std::wstring templates = argc > arg ? std::wstring(argv[arg]) : GetModulePath(L"template\\");
    SC_Profile_Templates store(templates);
    if (store.titles.titles.empty()) {
        std::fwprintf(stderr, L"no titles in %ls\n", templates.c_str());
        return 1;
    }
    std::wprintf(L"Shipped titles stretched to %.1f s (elements' times scaled), played from pressing play to "
                 L"the last frame\n",
                 kTitleMs / 1000.0);
    std::wprintf(L"%-6ls %-26ls | %8ls %8ls | %8ls %8ls\n", L"id", L"title", L"one-off", L"kept", L"pane", L"editor");
    std::wprintf(L"%-6ls %-26ls | %8ls %8ls | %8ls %8ls\n", L"", L"", L"ms/fr", L"ms/fr", L"s", L"s");
    double slowest = 0.0;
    for (SC_Title_Profile title : store.titles.titles) {
        // Every time of the title scaled, so its animations span the five seconds as they span its own.
        const double scale = title.totalTimeMs > 0 ? static_cast<double>(kTitleMs) / title.totalTimeMs : 1.0;
        auto stretch = [scale](int& ms) { ms = static_cast<int>(ms * scale); };
        for (SC_Title_Text& text : title.texts) {
            stretch(text.start);
            stretch(text.stop);
            stretch(text.end);
        }
        for (SC_Title_Image& image : title.images) {
            stretch(image.start);
            stretch(image.end);
        }
        title.totalTimeMs = kTitleMs;
        const double oneOff = DrawMs(title, [&](int t) { RenderTitleFrameAt(title, t); });
        CTitleFrameRenderer renderer;
        const double kept = DrawMs(title, [&](int t) { renderer.NewFrame(title, t); });
        const double pane = PanePlaySeconds(title, shots);
        const double editor = EditorPlaySeconds(title, shots);
        slowest = std::max({slowest, pane, editor});
        std::wprintf(L"%-6d %-26.26ls | %8.1f %8.1f | %8.2f %8.2f\n", title.id, title.description.c_str(), oneOff, kept,
                     pane, editor);
    }
    std::wprintf(L"\nslowest play of a %.0f s title: %.2f s (target 5.5; -1 = did not end within %.0f s)\n",
                 kTitleMs / 1000.0, slowest, kGiveUpSeconds);
    return 0;
}
