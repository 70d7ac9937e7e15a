// Installs the package file given into the template folder given, as the download window does
// (on a thread of its own, with percentages), and prints the time, the process's peak memory and
// what the install read, held and asked of the file system.
#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "shell/views/titlenav/TemplatePackage.h"

namespace {

double MegaBytes(SIZE_T bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

PROCESS_MEMORY_COUNTERS Memory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: package_bench PACKAGE TEMPLATE_FOLDER FOLDER_NAME\n");
        return 2;
    }
    const PROCESS_MEMORY_COUNTERS before = Memory();
    nsTitleNav::SInstallWork work;
    nsTitleNav::SInstallControl control;
    control.work = &work;
    int reports = 0;
    control.progress = [&](int) { ++reports; };
    std::wstring path;
    std::wstring problem;
    const auto start = std::chrono::steady_clock::now();
    std::thread install(
        [&] { path = nsTitleNav::InstallTemplatePackage(argv[1], argv[2], argv[3], problem, control); });
    install.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const PROCESS_MEMORY_COUNTERS after = Memory();
    std::wprintf(L"installed: %ls\n", path.empty() ? (L"no (" + problem + L")").c_str() : path.c_str());
    std::wprintf(L"time: %.3f s (%d progress reports)\n", seconds, reports);
    std::wprintf(L"peak working set: %.1f MB (%.1f MB before the install)\n", MegaBytes(after.PeakWorkingSetSize),
                 MegaBytes(before.WorkingSetSize));
    std::wprintf(L"peak committed: %.1f MB (%.1f MB before the install)\n", MegaBytes(after.PeakPagefileUsage),
                 MegaBytes(before.PagefileUsage));
    std::wprintf(
        L"package bytes read: %.1f MB, held at once: %zu bytes, folders asked for: %zu (%zu by the host path)\n",
        static_cast<double>(work.bytesRead) / (1024.0 * 1024.0), work.largestHeld, work.folderRequests,
        work.foldersByHostPath);
    return path.empty() ? 1 : 0;
}
