// The largest load the program takes at once, for the 2 GB of a 32-bit process: photos added to
// the slide strip while the thumbnail viewer browses a folder of a thousand pictures, where the
// first of both are at the megapixel cap, so that every decode lane of the strip and of the viewer
// holds such a picture at the same time. Prints the lanes, the times, and the peaks of the memory
// and of the address space taken (sampled every 20 ms); ends 1 when a slide lacks its picture or
// a picture its thumbnail record. LANES sets the viewer's decode lanes (by default one a core, at
// most 8), so that a machine with fewer cores holds as many capped pictures at once as a large one.
//   memory_bench.exe PHOTO-FOLDER PICTURE-FOLDER DATABASE [BUDGET [LANES]]
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/BenchStrip.h"
#include "benchmarks/BenchSupport.h"
#include "benchmarks/ViewerPages.h"
#include "classlib/App.h"
#include "classlib/Wnd.h"
#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "media/MediaDatabase.h"
#include "media/MediaFileList.h"
#include "media/MediaFileTypeManager.h"
#include "media/ThumbnailViewer.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "tests/support/MemorySettings.h"

namespace {

double Megabytes(unsigned long long bytes)
{
    return static_cast<double>(bytes) / 1048576.0;
}

// The largest address space taken (reserved or committed), sampled from its own thread.
class CAddressSpacePeak {
public:
    CAddressSpacePeak()
        : m_thread([this] {
              while (!m_stop) {
                  MEMORYSTATUSEX status{};
                  status.dwLength = sizeof(status);
                  GlobalMemoryStatusEx(&status);
                  m_total = status.ullTotalVirtual;
                  m_peak = std::max(m_peak.load(), status.ullTotalVirtual - status.ullAvailVirtual);
                  Sleep(20);
              }
          })
    {
    }
    ~CAddressSpacePeak()
    {
        m_stop = true;
        m_thread.join();
    }
    CAddressSpacePeak(const CAddressSpacePeak&) = delete;
    CAddressSpacePeak& operator=(const CAddressSpacePeak&) = delete;
    unsigned long long Peak() const { return m_peak; }
    unsigned long long Total() const { return m_total; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long long> m_peak{0};
    std::atomic<unsigned long long> m_total{0};
    std::thread m_thread;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: memory_bench.exe PHOTO-FOLDER PICTURE-FOLDER DATABASE [BUDGET [LANES]]\n");
        return 2;
    }
    const nsWin::CGdiplusSession gdiplus;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const std::vector<std::wstring> photos = nsBench::FilesIn(argv[1], L"*.jpg");
    const std::vector<std::wstring> pictures = nsBench::FilesIn(argv[2], L"*.jpg");
    const double budget = argc > 4 ? _wtof(argv[4]) : 1800.0;
    CMFDatabase database;
    if (!database.GetVault() || database.GetVault()->OpenDatabase(argv[3]) != S_OK) {
        std::fprintf(stderr, "the thumbnail store cannot be opened\n");
        return 1;
    }
    nsBench::CCountingCache cache(database.GetVault()->GetThumbnailCache());
    const CAddressSpacePeak addressSpace;

    testsupport::CMemorySettings settings;
    CWnd host;
    nsStoryboard::CSkinSlideListCtrl* strip = nsBench::CreateStripWindow(host, settings, L"memory", SIZE{1200, 940});
    if (!strip)
        return 1;
    CMediaFileThumbnailViewer viewer;
    if (!viewer.CreateViewer(RECT{0, 140, 1100, 940}, &host))
        return 1;
    viewer.SetBackgroundColor(RGB(255, 255, 255));
    viewer.SetThumbnailCache(&cache);
    if (argc > 5)
        viewer.SetDecodeLanes(_wtoi(argv[5]));
    const int box[3] = {136, 91, 3};
    viewer.SetThumbSize(box);
    viewer.StartTimer();
    std::printf(
        "%d photos on the strip, %d pictures in the viewer (%d decode lanes), %u cores, address space %.0f MB\n",
        static_cast<int>(photos.size()), static_cast<int>(pictures.size()), viewer.GetDecodeLanes(),
        std::thread::hardware_concurrency(), Megabytes(addressSpace.Total()));
    std::fflush(stdout);

    const double start = nsBench::Now();
    auto* list = new CMediaFileList;
    for (const auto& path : pictures)
        list->Insert(GetMediaFileTypeManager()->CreateMediaFile(path.c_str()), -1);
    viewer.SetList(list);
    strip->AddFiles(photos);
    const int count = static_cast<int>(pictures.size());
    if (nsBench::WaitVisible(viewer, static_cast<DWORD>(budget * 1000)))
        nsBench::BrowseToTheEnd(
            viewer, count, [&] { return cache.hits + cache.stores; }, start + budget);
    while (strip->PicturesPending() && nsBench::Now() - start < budget) {
        nsBench::Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    const double took = nsBench::Now() - start;

    int withPicture = 0;
    for (size_t i = 0; i < strip->Model().SlideCount(); ++i)
        withPicture += strip->Model().Slots()[i].slidePicture ? 1 : 0;
    const int slides = static_cast<int>(strip->Model().SlideCount());
    const int records = cache.hits + cache.stores;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    std::printf("after %.1f s: %d of %d slides with their picture, %d of %d thumbnail records\n", took, withPicture,
                slides, records, count);
    std::printf("peak working set %.0f MB, peak committed %.0f MB, peak address space taken %.0f of %.0f MB\n",
                Megabytes(memory.PeakWorkingSetSize), Megabytes(memory.PeakPagefileUsage),
                Megabytes(addressSpace.Peak()), Megabytes(addressSpace.Total()));
    std::fflush(stdout);
    strip->Destroy();
    viewer.DestroyWindow();
    host.DestroyWindow();
    return withPicture == slides && slides == static_cast<int>(photos.size()) && records == count ? 0 : 1;
}
