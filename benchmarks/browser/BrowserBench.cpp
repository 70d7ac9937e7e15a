// Times the media browser's changes of many paths on a shown viewer, as the pane makes them: adding
// every picture of a folder, refreshing them all (as after a batch of changed files), selecting
// them all (what Ctrl+A does), and removing them all. Each time includes the repaint that follows.
//   browser_bench.exe FOLDER
#include "benchmarks/BenchSupport.h"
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

void Time(const char* what, CMediaFileThumbnailViewer& viewer, const std::function<void()>& step)
{
    const double start = nsBench::Now();
    const long long comparisons = viewer.GetPathComparisons();
    step();
    viewer.UpdateWindow();
    nsBench::Pump();
    std::printf("%-10s %7.3f s  (%d entries after, %lld path comparisons)\n", what, nsBench::Now() - start,
                viewer.GetEntryCount(), viewer.GetPathComparisons() - comparisons);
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
    const std::vector<std::wstring> paths = nsBench::FilesIn(argv[1], L"*.jpg");
    std::printf("%d paths\n", static_cast<int>(paths.size()));

    CWnd frame;
    if (!frame.CreateEx(0, nullptr, L"browser", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 1100, 800}, nullptr,
                        0))
        return 1;
    CMediaFileThumbnailViewer viewer;
    if (!viewer.CreateViewer(RECT{0, 0, 1100, 800}, &frame))
        return 1;
    viewer.SetBackgroundColor(RGB(255, 255, 255));
    const int box[3] = {136, 91, 3};
    viewer.SetThumbSize(box);
    viewer.StartTimer();
    viewer.SetList(new CMediaFileList);
    nsBench::Pump();

    Time("add", viewer, [&] { viewer.AddPaths(paths, FALSE); });
    Time("refresh", viewer, [&] { viewer.RefreshPaths(paths); });
    Time("select all", viewer, [&] { viewer.SelectAll(); });
    Time("remove", viewer, [&] { viewer.RemovePaths(paths); });
    viewer.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
