// What the benchmark programs share: pumping the thread's messages, a seconds clock, and the files
// of a folder in name order.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/App.h"

namespace nsBench {

inline void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ProcessThreadMessage(msg);
}

// Seconds on the performance counter.
inline double Now()
{
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The paths of the folder's files that match the pattern ("*.jpg"), sorted.
inline std::vector<std::wstring> FilesIn(std::wstring folder, const wchar_t* pattern)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do
            paths.push_back(folder + found.cFileName);
        while (FindNextFileW(find, &found));
        FindClose(find);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace nsBench
