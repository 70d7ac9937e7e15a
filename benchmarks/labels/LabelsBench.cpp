// One skinned dialog with COUNT labels whose texts are too long for them, made as the dialog makes
// its TEXTINFO labels (a skin section holds far fewer lines), scrolling on the dialog's clock while
// a thread posts the dialog a message stamped with the time every 5 ms. Prints the longest and the
// median time a posted message waited to be handled, and how far the labels moved meanwhile.
//   labels_bench.exe SKIN-FOLDER [COUNT [SECONDS]] [--hold]
// --hold keeps the dialog shown two seconds more at the end (for a screenshot).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/BenchSupport.h"
#include "skin/SkinLabel.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

namespace {

constexpr UINT kProbe = WM_APP + 1;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kLabelWidth = 15;
constexpr int kLabelHeight = 9;

LONGLONG Counter()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double CounterMs(LONGLONG ticks)
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool WriteSkin(const std::wstring& folder)
{
    if (!skindialogtest::WritePicture(folder + L"main.png", kWidth, kHeight,
                                      [](int x, int y) { return RGB(30 + x % 50, 40, 60 + y % 40); }))
        return false;
    const char text[] = "[Player]\r\nMain=main.png\r\n";
    const HANDLE file =
        CreateFileW((folder + L"skin.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, text, sizeof(text) - 1, &written, nullptr) && written == sizeof(text) - 1;
    CloseHandle(file);
    return whole;
}

// Handles the queued messages until none is left or the seconds have passed: ticks whose paints
// outlast the clock's period would never let the queue empty.
void PumpAtMost(double seconds)
{
    const double start = nsBench::Now();
    MSG msg;
    while (nsBench::Now() - start < seconds && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ProcessThreadMessage(msg);
}

// Posts the window a message every 5 ms with the moment it was posted.
class CPoster {
public:
    explicit CPoster(HWND window)
        : m_thread([this, window] {
              while (!m_stop) {
                  PostMessageW(window, kProbe, 0, static_cast<LPARAM>(Counter()));
                  Sleep(5);
              }
          })
    {
    }
    ~CPoster()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: labels_bench.exe SKIN-FOLDER [COUNT [SECONDS]] [--hold]\n");
        return 2;
    }
    std::vector<std::wstring> args;
    bool hold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--hold")
            hold = true;
        else
            args.push_back(argv[i]);
    }
    const std::wstring folder = args[0] + L"\\";
    const int count = args.size() > 1 ? _wtoi(args[1].c_str()) : 8000;
    const double seconds = args.size() > 2 ? _wtof(args[2].c_str()) : 5.0;

    if (!WriteSkin(folder)) {
        std::fprintf(stderr, "cannot write the skin\n");
        return 1;
    }
    skindialogtest::CTestSkinDialog dialog;
    if (!dialog.Open(folder + L"skin.ini", L"Player", kWidth, kHeight))
        return 1;

    const double made = nsBench::Now();
    std::vector<std::unique_ptr<nsSkin::SSkinLabelEntry>> entries;
    std::vector<std::unique_ptr<nsSkin::CSkinLabel>> labels;
    const int columns = kWidth / kLabelWidth;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<nsSkin::SSkinLabelEntry>();
        entry->index = i;
        entry->name = L"label" + std::to_wstring(i);
        entry->face = L"DejaVu Sans";
        entry->points = 6;
        entry->format = DT_SINGLELINE | DT_VCENTER;
        entry->color = RGB(255, 255, 255);
        const int left = i % columns * kLabelWidth;
        const int top = i / columns % (kHeight / kLabelHeight) * kLabelHeight;
        entry->rect = RECT{left, top, left + kLabelWidth, top + kLabelHeight};
        entry->text = L"Label " + std::to_wstring(i) + L" says more than fits";
        entry->background = dialog.GetMainImage();
        entry->backgroundRect = entry->rect;
        auto label = nsSkin::CSkinLabel::CreateFromEntry(*entry, dialog);
        if (!label) {
            std::fprintf(stderr, "label %d was not made\n", i);
            return 1;
        }
        labels.push_back(std::move(label));
        entries.push_back(std::move(entry));
    }
    std::printf("%d labels made in %.2f s, %d on the scroll clock\n", count, nsBench::Now() - made,
                static_cast<int>(dialog.GetLabelScrollClock().GetLabelCount()));
    std::fflush(stdout);
    PumpAtMost(2.0); // what the making queued

    std::vector<int> before;
    for (const auto& label : labels)
        before.push_back(label->m_scrollOffset);
    std::vector<double> delays;
    int ticks = 0;
    double longestTick = 0.0;
    double longestPaint = 0.0;
    double longestOther = 0.0;
    int emptied = 0; // times the queue held nothing
    {
        CPoster poster(dialog.m_hWnd);
        const double start = nsBench::Now();
        MSG msg;
        while (nsBench::Now() - start < seconds) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ++emptied;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
                continue;
            }
            if (msg.message == kProbe) {
                delays.push_back(CounterMs(Counter() - static_cast<LONGLONG>(msg.lParam)));
                continue;
            }
            const bool tick = msg.message == WM_TIMER && msg.wParam == nsSkin::CLabelScrollClock::kTimerId;
            ticks += tick;
            const double handling = nsBench::NowMs();
            ProcessThreadMessage(msg);
            const double took = nsBench::NowMs() - handling;
            double& longestOfKind = tick ? longestTick : msg.message == WM_PAINT ? longestPaint : longestOther;
            longestOfKind = std::max(longestOfKind, took);
        }
    }
    int moved = 0;
    for (size_t i = 0; i < labels.size(); ++i)
        moved += labels[i]->m_scrollOffset != before[i];
    double longest = 0.0;
    for (double delay : delays)
        longest = std::max(longest, delay);
    std::printf("%.1f s scrolling: %d clock ticks, %d of %d labels moved\n", seconds, ticks, moved, count);
    std::printf("the queue emptied %d times\n", emptied);
    std::printf("posted messages answered: %d, median wait %.1f ms, longest wait %.1f ms\n",
                static_cast<int>(delays.size()), nsBench::Median(delays), longest);
    std::printf("longest handling: clock tick %.1f ms, paint %.1f ms, other %.1f ms\n", longestTick, longestPaint,
                longestOther);
    std::fflush(stdout);
    if (hold) {
        // Two more seconds on screen, for a screenshot.
        const double shown = nsBench::Now();
        while (nsBench::Now() - shown < 2.0) {
            PumpAtMost(2.0 - (nsBench::Now() - shown));
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    labels.clear();
    dialog.DestroyWindow();
    return 0;
}
