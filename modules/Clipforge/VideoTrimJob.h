// What the video editor asks of the encoder: the facts of a clip (length, key frames, sound), the
// command that writes the trimmed part, and a run of it that reports progress and can be stopped.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct SClipFacts {
    bool readable = false; // the encoder found a video stream and a length
    int durationMs = 0;
    std::vector<int> keyFramesMs;
    bool hasSound = false;
    SIZE frame{}; // the video's frame size, when the encoder said it
};

// Reads the encoder's report of a run over the clip's key frames.
SClipFacts ParseClipFacts(const std::vector<std::string>& lines);
// Runs the encoder (full path) over the clip's key frames.
SClipFacts ReadClipFacts(const std::wstring& encoder, const std::wstring& clip);
// The clip's header only (no key frames): a fraction of a second however long the clip is.
SClipFacts ReadClipHeader(const std::wstring& encoder, const std::wstring& clip);

// "NAME-trimmed.EXT" in the folder (or "-trimmed-2" and on), the first that names nothing yet.
// A copy keeps the clip's container; a re-encode keeps it where it holds H.264 and AAC, else MP4.
// Empty when no such name fits MAX_PATH.
std::wstring NewTrimmedClipName(const std::wstring& folder, const std::wstring& clip, bool copy);

// The encoder's arguments for the part from startMs to endMs: copied as it is, or encoded again
// at the clip's own size and rate with its sound.
std::wstring TrimArguments(const std::wstring& clip, const std::wstring& output, int startMs, int endMs, bool copy);

// One run of the encoder. `progress` gets 0 to 100 as the output grows; `stop` is read between
// lines and ends the encoder. True when the encoder ended well and the output holds something.
bool RunTrim(const std::wstring& encoder, const std::wstring& arguments, int lengthMs,
             const std::function<void(int)>& progress, const std::atomic<bool>& stop);
