// Reads each file given as the import and the production's input check do (a picture by its
// header and a decode, then as GDI+ shows it; anything else through the media information), and with --library
// through the MediaInfo library alone; prints the seconds, how far the program's peak memory
// grew and the reason it gives.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

#include "benchmarks/BenchSupport.h"
#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/PictureFile.h"
#include "common/StringConv.h"
#include "engine/console/MediaInfoDll.h"
#include "engine/production/InputCheck.h"
#include "media/PictureDecodeCheck.h"

namespace {

double PeakMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))
               ? static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20)
               : 0.0;
}

bool IsPicture(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"" : path.substr(dot + 1);
    for (const wchar_t* picture : {L"tif", L"tiff", L"jpg", L"jpeg", L"png", L"bmp", L"gif"})
        if (_wcsicmp(extension.c_str(), picture) == 0)
            return true;
    return false;
}

std::wstring Judge(const std::wstring& path, bool libraryOnly)
{
    if (libraryOnly) {
        CMediaInfoDll info(path.c_str());
        return info.IsOpened() ? L"library: " + std::to_wstring(info.GetDuration()) + L" ms" : L"library: not opened";
    }
    if (!IsPicture(path))
        return MediaFileProblem(path, false);
    std::wstring problem = PictureProblem(path);
    if (problem.empty() && !PictureDecodesWhole(path.c_str()))
        problem = L"the picture is damaged or cut short";
    // As the slides, thumbnails and frames show it.
    if (problem.empty() && !LoadPictureFile(path))
        problem = L"(GDI+ gives no picture)";
    return problem;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    nsWin::CComInit com;
    nsWin::CGdiplusSession gdiplus;
    bool libraryOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring path = argv[i];
        if (path == L"--library") {
            libraryOnly = true;
            continue;
        }
        const double before = PeakMegabytes();
        const double start = nsBench::Now();
        const std::wstring reason = Judge(path, libraryOnly);
        const double seconds = nsBench::Now() - start;
        const size_t slash = path.find_last_of(L"\\/");
        std::printf("%-24s %7.2f s  peak +%6.0f MB  %s\n", nsWin::WideToUtf8(path.substr(slash + 1)).c_str(), seconds,
                    PeakMegabytes() - before, nsWin::WideToUtf8(reason.empty() ? L"(accepted)" : reason).c_str());
        std::fflush(stdout);
    }
    return 0;
}
