// Times an import as the media pane makes it: the folder's files typed by their extension and
// listed in a shown viewer (what the user sees at once), then judged beside the window (pictures
// decoded whole, clips by their first frame) while the window's thread serves a 10 ms timer, whose
// longest gap says how long the window waited. For comparison, the same judging on the window's
// thread, as a drop on the strip did it: that whole time the window took no input.
//   import_bench.exe FOLDER...
#include "benchmarks/BenchSupport.h"
#include "media/MediaExtensionTable.h"
#include "media/MediaFileList.h"
#include "media/MediaFileTypeManager.h"
#include "media/ThumbnailViewer.h"
#include "shell/views/storyboard/MediaJudge.h"

#include "classlib/App.h"
#include "classlib/Wnd.h"
#include "common/GdiplusSession.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pane's listing: a media file per path of a known kind, shown.
double List(CMediaFileThumbnailViewer& viewer, const std::vector<std::wstring>& paths)
{
    const double start = nsBench::Now();
    auto* list = new CMediaFileList;
    for (const std::wstring& path : paths) {
        std::unique_ptr<IMediaFile> file(GetMediaFileTypeManager()->CreateMediaFile(path.c_str()));
        if (file && file->GetKind() >= 0 && list->Insert(file.get(), -1))
            file.release();
    }
    viewer.SetList(list);
    viewer.UpdateWindow();
    nsBench::Pump();
    return nsBench::Now() - start;
}

// The judging beside the window: its time and the longest gap between the window's timer ticks.
void JudgeBeside(const std::vector<std::wstring>& paths, double& seconds, double& longestGapMs, size_t& refused)
{
    // A fresh file stamp for every run would defeat the verdicts kept; a new process has none.
    nsStoryboard::CMediaJudge judge;
    bool done = false;
    const double start = nsBench::Now();
    judge.Judge(paths, nsStoryboard::EImportTarget::Media, [&](nsStoryboard::SVerdict verdict) {
        refused = verdict.refused.size();
        done = true;
    });
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    double last = nsBench::NowMs();
    longestGapMs = 0;
    while (!done) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0))
            break;
        if (msg.message == WM_TIMER) {
            const double now = nsBench::NowMs();
            longestGapMs = std::max(longestGapMs, now - last);
            last = now;
        }
        ProcessThreadMessage(msg);
    }
    KillTimer(nullptr, timer);
    seconds = nsBench::Now() - start;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: import_bench FOLDER...\n");
        return 2;
    }
    nsWin::CGdiplusSession gdiplus;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CWnd frame;
    if (!frame.CreateEx(0, nullptr, L"import", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 1100, 800}, nullptr,
                        0))
        return 1;
    CMediaFileThumbnailViewer viewer;
    if (!viewer.CreateViewer(RECT{0, 0, 1100, 800}, &frame))
        return 1;
    const int box[3] = {136, 91, 3};
    viewer.SetThumbSize(box);
    viewer.StartTimer();
    nsBench::Pump();
    for (int a = 1; a < argc; ++a) {
        std::vector<std::wstring> paths;
        for (const std::wstring& path : nsBench::FilesIn(argv[a], L"*.*"))
            if (!(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) // "." and ".."
                paths.push_back(path);
        const double listed = List(viewer, paths);
        double judged = 0;
        double gap = 0;
        size_t refused = 0;
        JudgeBeside(paths, judged, gap, refused);
        // The same verdicts on this thread, as the strip's drop made them: read again, not kept.
        const double start = nsBench::Now();
        for (const std::wstring& path : paths)
            nsStoryboard::ImportProblem(path, MediaKindOfCode(MediaTypeCodeOf(path.c_str())),
                                        nsStoryboard::EImportTarget::Media);
        const double onThread = nsBench::Now() - start;
        std::printf("%ls: %d files listed in %.3f s; judged beside the window in %.2f s (%d refused), the window "
                    "waited %.0f ms at most; judged on the window's thread: %.2f s without input\n",
                    argv[a], static_cast<int>(paths.size()), listed, judged, static_cast<int>(refused), gap, onThread);
        std::fflush(stdout);
    }
    viewer.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
