// Times the media browser's changes of many paths on a shown viewer, as the pane makes them: adding
// every picture of a folder, refreshing them all (as after a batch of changed files), selecting
// them all (what Ctrl+A does), and removing them all. Each time includes the repaint that follows.
//   browser_bench.exe FOLDER
#include "media/MediaFileList.h"
#include "media/ThumbnailViewer.h"

#include "classlib/App.h"
#include "classlib/Wnd.h"
#include "common/GdiplusSession.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ProcessThreadMessage(msg);
}

double Seconds(LARGE_INTEGER from)
{
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Time(const char* what, CMediaFileThumbnailViewer& viewer, const std::function<void()>& step)
{
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    const long long comparisons = viewer.GetPathComparisons();
    step();
    viewer.UpdateWindow();
    Pump();
    std::printf("%-10s %7.3f s  (%d entries after, %lld path comparisons)\n", what, Seconds(start), viewer.GetEntryCount(),
                viewer.GetPathComparisons() - comparisons);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: browser_bench FOLDER\n");
        return 2;
    }
    nsWin::CGdiplusSession gdiplus;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    std::wstring folder = argv[1];
    if (folder.back() != L'\\')
        folder += L'\\';
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((folder + L"*.jpg").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do
            paths.push_back(folder + found.cFileName);
        while (FindNextFileW(find, &found));
        FindClose(find);
    }
    std::sort(paths.begin(), paths.end());
    std::printf("%d paths\n", static_cast<int>(paths.size()));

    CWnd frame;
    if (!frame.CreateEx(0, nullptr, L"browser", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 1100, 800}, nullptr, 0))
        return 1;
    CMediaFileThumbnailViewer viewer;
    if (!viewer.CreateViewer(RECT{0, 0, 1100, 800}, &frame))
        return 1;
    viewer.SetBackgroundColor(RGB(255, 255, 255));
    const int box[3] = {136, 91, 3};
    viewer.SetThumbSize(box);
    viewer.StartTimer();
    viewer.SetList(new CMediaFileList);
    Pump();

    Time("add", viewer, [&] { viewer.AddPaths(paths, FALSE); });
    Time("refresh", viewer, [&] { viewer.RefreshPaths(paths); });
    Time("select all", viewer, [&] { viewer.SelectAll(); });
    Time("remove", viewer, [&] { viewer.RemovePaths(paths); });
    viewer.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
