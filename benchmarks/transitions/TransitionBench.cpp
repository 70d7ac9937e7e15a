// Prints, for every transition kind at the output size, the milliseconds per frame spent drawing and
// saving the JPEG, on one thread and with three transitions rendered at once.
//
//   transition_bench.exe [WIDTHxHEIGHT [first-kind last-kind [rounds]]]
//
// Each kind is measured in several rounds of one transition alone and then three at once; the
// medians are printed, so that other work on the machine disturbs the figures less.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/transitions/BenchPictures.h"
#include "benchmarks/BenchSupport.h"
#include "common/GdiplusSession.h"
#include "common/PictureFile.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionDispatch.h"

namespace {

using nsBench::Median;
using nsBench::NowMs;

// Saves through the production's JPEG sink and adds up the time it takes.
class CTimedJpegSink : public ITransitionFrameSink {
public:
    explicit CTimedJpegSink(const std::wstring& folder) : m_sink(folder) {}
    void OnFrame(int fileIndex, const CFrameCanvas& frame) override
    {
        const double start = NowMs();
        m_sink.OnFrame(fileIndex, frame);
        saveMs += NowMs() - start;
        ++frames;
    }
    double saveMs = 0.0;
    int frames = 0;
    int failed() const { return m_sink.FailedCount(); }

private:
    CJpegFolderSink m_sink;
};

struct SRun {
    double totalMs = 0.0; // set-up of the renderer, drawing and saving
    double saveMs = 0.0;
    int frames = 0;
    int failed = 0;
    double DrawMs() const { return totalMs - saveMs; }
};

// One transition of the kind from ready canvases, as the production renders it.
SRun RenderOnce(int kind, const CFrameCanvas& from, const CFrameCanvas& to, const std::wstring& folder)
{
    SRun run;
    CTimedJpegSink sink(folder);
    const double start = NowMs();
    const auto renderer = CreateTransitionKind(kind, from, to, kTransitionFrameCount, 12345);
    CFrameCanvas surface(from.Width(), from.Height());
    if (renderer)
        RenderKindFrames(*renderer, surface, sink);
    run.totalMs = NowMs() - start;
    run.saveMs = sink.saveMs;
    run.frames = sink.frames;
    run.failed = sink.failed();
    return run;
}

// The encoder alone: the same canvas saved again and again.
double SaveOnlyMs(const CFrameCanvas& canvas, const std::wstring& folder, int frames)
{
    CJpegFolderSink sink(folder);
    const double start = NowMs();
    for (int i = 0; i < frames; ++i)
        sink.OnFrame(i, canvas);
    return NowMs() - start;
}

// The same through GDI+'s "image/jpeg" encoder, as the frames were saved before: the other side of
// the encoder's figure, measured in the same run.
double GdiplusSaveOnlyMs(const CFrameCanvas& canvas, const std::wstring& folder, int frames)
{
    CLSID jpeg{};
    if (!GetJpegEncoderClsid(&jpeg))
        return 0.0;
    const double start = NowMs();
    for (int i = 0; i < frames; ++i)
        SaveCanvasWithEncoder(canvas, TransitionFrameFileName(folder, i), jpeg);
    return NowMs() - start;
}

struct SCanvasPair {
    CFrameCanvas from;
    CFrameCanvas to;
};

std::wstring MakeFolder(const std::wstring& base, const std::wstring& name)
{
    const std::wstring path = base + name;
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

void RemoveFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(folder + L"\\" + name);
            else
                DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int width = 1280;
    int height = 720;
    int firstKind = 1;
    int lastKind = 20;
    int rounds = 3;
    if (argc > 1 && std::swscanf(argv[1], L"%dx%d", &width, &height) != 2) {
        std::fwprintf(stderr, L"usage: transition_bench [WIDTHxHEIGHT [first-kind last-kind [rounds]]]\n");
        return 2;
    }
    if (argc > 3) {
        firstKind = std::max(1, _wtoi(argv[2]));
        lastKind = std::min(20, _wtoi(argv[3]));
    }
    if (argc > 4)
        rounds = std::max(1, _wtoi(argv[4]));
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        std::fwprintf(stderr, L"GDI+ did not start\n");
        return 1;
    }

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring work = MakeFolder(temp, L"transition-bench-" + std::to_wstring(GetCurrentProcessId())) + L"\\";
    const std::wstring fromPhoto = work + L"from.jpg";
    const std::wstring toPhoto = work + L"to.jpg";
    if (!WriteBenchPicture(fromPhoto, 4000, 3000, 0) || !WriteBenchPicture(toPhoto, 4000, 3000, 1)) {
        std::fwprintf(stderr, L"could not write the test pictures\n");
        return 1;
    }

    constexpr int kThreads = 3;
    std::vector<SCanvasPair> canvases(kThreads);
    const double canvasStart = NowMs();
    for (SCanvasPair& pair : canvases) {
        BuildPictureCanvas(fromPhoto, width, height, pair.from);
        BuildPictureCanvas(toPhoto, width, height, pair.to);
    }
    const double canvasMs = (NowMs() - canvasStart) / (2 * kThreads);
    // The canvas as it was made before: the whole photo decoded by GDI+, then averaged and fitted.
    const double wholeStart = NowMs();
    for (int i = 0; i < kThreads; ++i) {
        CFrameCanvas whole(width, height);
        if (const auto picture = LoadPictureFile(i % 2 ? toPhoto : fromPhoto))
            DrawPictureFitted(*picture, whole);
    }
    const double wholeMs = (NowMs() - wholeStart) / kThreads;

    const unsigned cores = std::thread::hardware_concurrency();
    std::wprintf(L"Transition frames at %dx%d, pictures 4000x3000 JPEG, %u logical cores\n", width, height, cores);
    std::wprintf(L"Canvas from a picture (load, area-average, fit): %.1f ms, once per picture "
                 L"(decoded whole by GDI+: %.1f ms)\n",
                 canvasMs, wholeMs);
    std::wprintf(L"Medians of %d rounds; x3 = frames per second of three at once / of one alone\n\n", rounds);
    std::wprintf(L"%-24ls %6ls | %7ls %7ls %6ls %7ls | %7ls %7ls %7ls %6ls\n", L"kind", L"frames", L"draw", L"save",
                 L"d/s", L"fps", L"draw3", L"save3", L"fps3", L"x3");
    std::wprintf(L"%-24ls %6ls | %7ls %7ls %6ls %7ls | %7ls %7ls %7ls %6ls\n", L"", L"", L"ms/fr", L"ms/fr", L"",
                 L"1 thr", L"ms/fr", L"ms/fr", L"3 thr", L"");

    double worstRatio = 0.0;
    double worstSpeedUp = 1e9;
    double secondsPerFrameOne = 0.0;
    double secondsPerFrameThree = 0.0;
    int failures = 0;

    {
        // What the JPEG encoder allows by itself, the bound for every kind.
        constexpr int kFrames = 48;
        std::vector<double> one, speedUp;
        for (int round = 0; round < rounds; ++round) {
            const std::wstring single = MakeFolder(work, L"single");
            const double alone = SaveOnlyMs(canvases[0].from, single, kFrames);
            RemoveFolder(single);
            std::vector<std::wstring> folders;
            for (int t = 0; t < kThreads; ++t)
                folders.push_back(MakeFolder(work, L"thread" + std::to_wstring(t)));
            const double wallStart = NowMs();
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] { SaveOnlyMs(canvases[t].from, folders[t], kFrames); });
            for (std::thread& thread : threads)
                thread.join();
            const double wallMs = NowMs() - wallStart;
            for (const std::wstring& folder : folders)
                RemoveFolder(folder);
            one.push_back(alone / kFrames);
            speedUp.push_back(alone * kThreads / wallMs);
        }
        std::wprintf(L"%-24ls %6d | %7ls %7.2f %6ls %7.1f | %7ls %7ls %7.1f %6.2f\n", L"   JPEG save alone", kFrames,
                     L"", Median(one), L"", 1000.0 / Median(one), L"", L"", 1000.0 / Median(one) * Median(speedUp),
                     Median(speedUp));
        std::vector<double> gdiplusOne;
        for (int round = 0; round < rounds; ++round) {
            const std::wstring single = MakeFolder(work, L"gdiplus");
            gdiplusOne.push_back(GdiplusSaveOnlyMs(canvases[0].from, single, kFrames) / kFrames);
            RemoveFolder(single);
        }
        std::wprintf(L"%-24ls %6d | %7ls %7.2f %6ls %7.1f |\n", L"   (GDI+ save, before)", kFrames, L"",
                     Median(gdiplusOne), L"", 1000.0 / Median(gdiplusOne));
    }
    for (int kind = firstKind; kind <= lastKind; ++kind) {
        const STransitionKindEntry* entry = FindTransitionKind(kind);
        std::vector<double> draw, save, fpsOne, drawThree, saveThree, fpsThree, speedUp;
        int frames = 0;
        for (int round = 0; round < rounds; ++round) {
            const std::wstring single = MakeFolder(work, L"single");
            const SRun one = RenderOnce(kind, canvases[0].from, canvases[0].to, single);
            RemoveFolder(single);

            std::vector<SRun> runs(kThreads);
            std::vector<std::wstring> folders;
            for (int t = 0; t < kThreads; ++t)
                folders.push_back(MakeFolder(work, L"thread" + std::to_wstring(t)));
            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    ++ready;
                    while (!go.load())
                        std::this_thread::yield();
                    runs[t] = RenderOnce(kind, canvases[t].from, canvases[t].to, folders[t]);
                });
            }
            while (ready.load() < kThreads)
                std::this_thread::yield();
            const double wallStart = NowMs();
            go = true;
            for (std::thread& thread : threads)
                thread.join();
            const double wallMs = NowMs() - wallStart;
            for (const std::wstring& folder : folders)
                RemoveFolder(folder);

            SRun together;
            for (const SRun& run : runs) {
                together.totalMs += run.totalMs;
                together.saveMs += run.saveMs;
                together.frames += run.frames;
                together.failed += run.failed;
            }
            failures += one.failed + together.failed;
            if (one.frames == 0 || together.frames == 0)
                continue;
            frames = one.frames;
            draw.push_back(one.DrawMs() / one.frames);
            save.push_back(one.saveMs / one.frames);
            fpsOne.push_back(one.frames * 1000.0 / one.totalMs);
            drawThree.push_back(together.DrawMs() / together.frames);
            saveThree.push_back(together.saveMs / together.frames);
            fpsThree.push_back(together.frames * 1000.0 / wallMs);
            speedUp.push_back(fpsThree.back() / fpsOne.back());
        }
        if (draw.empty())
            continue;
        const double ratio = Median(draw) / Median(save);
        secondsPerFrameOne += 1.0 / Median(fpsOne);
        secondsPerFrameThree += 1.0 / Median(fpsThree);
        worstRatio = std::max(worstRatio, ratio);
        worstSpeedUp = std::min(worstSpeedUp, Median(speedUp));
        std::wprintf(L"%2d %-21ls %6d | %7.2f %7.2f %6.2f %7.1f | %7.2f %7.2f %7.1f %6.2f\n", kind, entry->name, frames,
                     Median(draw), Median(save), ratio, Median(fpsOne), Median(drawThree), Median(saveThree),
                     Median(fpsThree), Median(speedUp));
        std::fflush(stdout);
    }
    RemoveFolder(work.substr(0, work.size() - 1));

    std::wprintf(L"\nDrawing / saving, worst kind: %.2f (target at most 0.50): %ls\n", worstRatio,
                 worstRatio <= 0.5 ? L"met" : L"NOT met");
    const double overall = secondsPerFrameThree > 0.0 ? secondsPerFrameOne / secondsPerFrameThree : 0.0;
    const wchar_t* verdict = cores < 4 ? L"not judged, fewer than 4 cores" : overall >= 2.5 ? L"met" : L"NOT met";
    std::wprintf(L"Three at once / one, all kinds together: %.2fx (target at least 2.5x with 4 or more cores): %ls\n",
                 overall, verdict);
    std::wprintf(L"Three at once / one, worst single kind: %.2fx\n", worstSpeedUp);
    if (failures)
        std::wprintf(L"%d frames could not be saved\n", failures);
    return 0;
}
