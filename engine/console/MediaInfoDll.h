// The MediaInfo library bound at run time, to read how long a media file plays.
#pragma once

#include <windows.h>

#include "common/Handle.h"

class CMediaInfoDll {
public:
    // Loads "MediaInfo.dll" from the program folder and opens the file.
    explicit CMediaInfoDll(const wchar_t* filePath);
    ~CMediaInfoDll();
    CMediaInfoDll(const CMediaInfoDll&) = delete;
    CMediaInfoDll& operator=(const CMediaInfoDll&) = delete;

    // The stream kinds ReadNumber takes.
    static constexpr int kStreamGeneral = 0;
    static constexpr int kStreamVideo = 1;

    // True when the library, its four entry points and a handle are there.
    bool Load();
    bool Open(const wchar_t* filePath);
    bool IsOpened() const { return m_opened; }
    // The general stream's "Duration" in milliseconds; 0 without a handle, without a value or
    // with one beyond an int (see ReadNumber for the whole value).
    int GetDuration() const;
    // The first video stream's "Duration" in milliseconds; 0 without one.
    int GetVideoDuration() const;
    // A whole number the library gives for stream kind 0 (general) or 1 (video), stream 0; 0
    // without a handle, a value or with a negative one, LLONG_MAX past 64 bits.
    long long ReadNumber(int streamKind, const wchar_t* parameter) const;
    // How many audio streams the file has; -1 without a handle.
    int GetAudioStreamCount() const;
    // How many video streams the file has; -1 without a handle.
    int GetVideoStreamCount() const;

private:
    int StreamCount(const wchar_t* parameter) const;

    using NewFunction = void*(WINAPI*)();
    using OpenFunction = size_t(WINAPI*)(void* handle, const wchar_t* file);
    using GetFunction = const wchar_t*(WINAPI*)(void* handle, int streamKind, size_t streamNumber,
                                                const wchar_t* parameter, int infoKind, int searchKind);
    using HandleFunction = void(WINAPI*)(void* handle);

    bool m_opened = false;
    nsWin::CLibrary m_library;
    void* m_handle = nullptr;
    NewFunction m_new = nullptr;
    OpenFunction m_open = nullptr;
    GetFunction m_get = nullptr;
    HandleFunction m_close = nullptr;
    HandleFunction m_delete = nullptr; // optional; without it the handle is only closed
};
