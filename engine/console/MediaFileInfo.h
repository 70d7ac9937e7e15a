// What a media file holds, read so that no file, however damaged, costs the program more than a
// bounded time and memory: the container's tables are checked against the file's size before
// MediaInfo sees them, and a length the program cannot count is refused, not clipped.
#pragma once

#include <string>

struct SMediaFileInfo {
    // Why the file cannot be used as media (it is missing, empty, damaged or unreadable, or its
    // length is beyond what the program counts); empty when it was read.
    std::wstring problem;
    // False when MediaInfo is not there: nothing was read, and only presence and the container's
    // tables were judged.
    bool read = false;
    int durationMs = 0;      // the general stream's length; 0 when it gives none
    int videoDurationMs = 0; // the first video stream's length; 0 when it gives none
    int videoStreams = 0;
    int audioStreams = 0;
};

// "it does not exist" or "it is empty"; null when the file is there to be read.
const wchar_t* FilePresenceProblem(const std::wstring& path);

// Reads the file's streams and lengths. Any thread; each call has its own MediaInfo handle.
SMediaFileInfo ReadMediaFileInfo(const std::wstring& path);
