// What the benchmark programs share: pumping the thread's messages, a seconds clock, a median, the
// files of a folder in name order, and the output settings of their productions.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/App.h"
#include "interfaces/CodecInfo.h"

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

// Milliseconds on the performance counter.
inline double NowMs()
{
    return Now() * 1000.0;
}

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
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

// H.264 and AAC in MP4 at 30 frames/s, the settings of a common-quality production.
inline SCodecInfo Mp4Codec(const std::wstring& output, int width, int height)
{
    SCodecInfo codec;
    lstrcpynW(codec.videoCodec, L"h264", 16);
    lstrcpynW(codec.audioCodec, L"aac", 16);
    lstrcpynW(codec.extension, L"mp4", 8);
    lstrcpynW(codec.outputPath, output.c_str(), 260);
    codec.width = width;
    codec.height = height;
    codec.frameRate = 30.0f;
    codec.videoBitrate = 2500;
    codec.audioBitrate = 128.0f;
    codec.sampleRate = 44100;
    codec.channels = 2;
    codec.quality = QualityCommon;
    return codec;
}

} // namespace nsBench
