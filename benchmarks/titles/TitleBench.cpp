// Prints, for every shipped title, the milliseconds per frame spent drawing a frame at the output size
// and saving it as JPEG, two ways in one run on one thread: the one-off drawing that makes every
// picture and font again for each frame and saves through GDI+, and the production's title frame
// files (pictures and fonts kept for the run, libjpeg-turbo).
//
//   title_bench.exe [WIDTHxHEIGHT [rounds [template-folder]]]
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "benchmarks/BenchSupport.h"
#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleFrameFiles.h"
#include "engine/titles/TitleFrameFit.h"
#include "engine/titles/TitleFrameRenderer.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"

namespace {

using nsBench::Median;
using nsBench::NowMs;

void EmptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((folder + L"\\" + entry.cFileName).c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

// The one-off way: a fresh title bitmap, every element drawn from its files, a fresh canvas, GDI+.
double OneOffMsPerFrame(const SC_Title_Profile& title, int width, int height, const std::wstring& folder, int step)
{
    CLSID jpeg{};
    GetJpegEncoderClsid(&jpeg);
    int frames = 0;
    const double start = NowMs();
    for (int number = 1; number <= TitleFrameCount(title.totalTimeMs); number += step) {
        const auto picture = RenderTitleFrameAt(title, TitleFrameTime(number));
        CFrameCanvas canvas(width, height);
        if (picture)
            DrawPictureIntoRect(*picture, canvas,
                                FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, title.width, title.height}));
        wchar_t name[32];
        std::swprintf(name, 32, L"\\img%04d.jpg", number);
        SaveCanvasWithEncoder(canvas, folder + name, jpeg);
        ++frames;
    }
    return frames ? (NowMs() - start) / frames : 0.0;
}

// The production's way, on one lane.
double KeptMsPerFrame(const SC_Title_Profile& title, int width, int height, const std::wstring& folder)
{
    const double start = NowMs();
    WriteTitleFrameFiles(title, width, height, folder, 1);
    const int frames = TitleFrameCount(title.totalTimeMs);
    return frames ? (NowMs() - start) / frames : 0.0;
}

// Where a kept frame's time goes: the pictures, the texts, the fit into the output frame (whole, and
// again where the frame changed, as the production fits), the save.
struct SParts {
    double pictures = 0, texts = 0, fit = 0, refit = 0, save = 0;
};

SParts KeptParts(const SC_Title_Profile& title, int width, int height, const std::wstring& folder)
{
    SC_Title_Profile picturesOnly = title;
    picturesOnly.texts.clear();
    SC_Title_Profile textsOnly = title;
    textsOnly.images.clear();
    CTitleFrameRenderer renderer;
    CTitleFrameRenderer whole;
    CTitleFrameFit refit;
    CFrameCanvas canvas(width, height);
    const RECT target = FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, title.width, title.height});
    SParts parts;
    int frames = 0;
    for (int number = 1; number <= TitleFrameCount(title.totalTimeMs); ++number, ++frames) {
        const int t = TitleFrameTime(number);
        double start = NowMs();
        renderer.DrawFrame(picturesOnly, t);
        parts.pictures += NowMs() - start;
        start = NowMs();
        Gdiplus::Bitmap* frame = renderer.DrawFrame(textsOnly, t);
        parts.texts += NowMs() - start;
        start = NowMs();
        if (frame)
            DrawPictureIntoRect(*frame, canvas, target);
        parts.fit += NowMs() - start;
        if (Gdiplus::Bitmap* all = whole.DrawFrame(title, t)) {
            start = NowMs();
            refit.Fit(*all, width, height, target);
            parts.refit += NowMs() - start;
        }
        start = NowMs();
        SaveCanvasAsJpeg(canvas, folder + L"\\part.jpg");
        parts.save += NowMs() - start;
    }
    if (frames) {
        parts.pictures /= frames;
        parts.texts /= frames;
        parts.fit /= frames;
        parts.refit /= frames;
        parts.save /= frames;
    }
    return parts;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int width = 1280;
    int height = 720;
    int rounds = 3;
    if (argc > 1 && std::swscanf(argv[1], L"%dx%d", &width, &height) != 2) {
        std::fwprintf(stderr, L"usage: title_bench [WIDTHxHEIGHT [rounds [template-folder]]]\n");
        return 2;
    }
    if (argc > 2)
        rounds = std::max(1, _wtoi(argv[2]));
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        std::fwprintf(stderr, L"GDI+ did not start\n");
        return 1;
    }
    const std::wstring templates = argc > 3 ? std::wstring(argv[3]) : GetModulePath(L"template\\");
    SC_Profile_Templates store(templates);
    if (store.titles.titles.empty()) {
        std::fwprintf(stderr, L"no titles in %ls\n", templates.c_str());
        return 1;
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"title-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);

    // The one-off way draws every fifth frame: at about 0.2 s a frame the whole title takes too long.
    constexpr int kOneOffStep = 5;
    std::wprintf(L"Title frames at %dx%d on one thread, medians of %d rounds (ms per frame, drawn and saved)\n", width,
                 height, rounds);
    std::wprintf(L"%-6ls %-28ls %6ls | %9ls %9ls %7ls | %8ls %8ls %8ls %8ls %8ls\n", L"id", L"title", L"frames",
                 L"one-off", L"kept", L"x", L"pictures", L"texts", L"fit", L"refit", L"save");
    double worstKept = 0.0;
    for (const SC_Title_Profile& title : store.titles.titles) {
        std::vector<double> oneOff, kept;
        for (int round = 0; round < rounds; ++round) {
            oneOff.push_back(OneOffMsPerFrame(title, width, height, folder, kOneOffStep));
            EmptyFolder(folder);
            kept.push_back(KeptMsPerFrame(title, width, height, folder));
            EmptyFolder(folder);
        }
        const double before = Median(oneOff);
        const double after = Median(kept);
        worstKept = std::max(worstKept, after);
        const SParts parts = KeptParts(title, width, height, folder);
        EmptyFolder(folder);
        std::wprintf(L"%-6d %-28.28ls %6d | %9.1f %9.1f %7.1f | %8.1f %8.1f %8.1f %8.1f %8.1f\n", title.id,
                     title.description.c_str(), TitleFrameCount(title.totalTimeMs), before, after,
                     after > 0 ? before / after : 0.0, parts.pictures, parts.texts, parts.fit, parts.refit, parts.save);
    }
    std::wprintf(L"\nslowest title, kept: %.1f ms a frame (target 25)\n", worstKept);
    std::wprintf(L"parts of a kept frame (ms): the pictures alone, the texts alone (each on a cleared title canvas),\n"
                 L"the fit into the output frame whole, the fit again where the frame changed (as the production\n"
                 L"fits), the JPEG save\n");
    RemoveDirectoryW(folder.c_str());
    return 0;
}
