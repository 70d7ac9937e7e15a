// The show as the join reads it: every slide's frames and clips in order, each for as long as it
// shows, written as the encoder's concat list, and where each clip's sound starts.
#pragma once

#include <string>
#include <vector>

// One file of the list: a frame file or a clip, named relative to the temporary folder.
struct SShowEntry {
    std::wstring file;
    long long durationUs = 0;
    bool image = true; // a single picture file (read at millisecond timestamps, like the clips)
};

// What one slide's clip or transition adds to the show.
struct SShowPiece {
    std::vector<SShowEntry> entries;
    std::wstring soundClip; // full path of a clip whose own sound plays with it; empty: silence
    bool Empty() const { return entries.empty(); }
    long long DurationUs() const;
};

// Pictures and clips run at 29.97 frames/s, frame sequences at 25 (40 ms a frame).
long long VideoFramesUs(long long frames);
constexpr long long kSequenceFrameUs = 40000;
// The frames a clip of `seconds` whole seconds has at 29.97 frames/s (at least one).
long long VideoFramesIn(int seconds);

// The frames of a numbered sequence ("img%03d.jpg") in a folder as the encoder's picture sequence
// takes them: from the first of the numbers 0 to 4 that exists, while the next number exists, at
// most `maxCount`. Names relative to `base` (the temporary folder), '/' between folders.
std::vector<std::wstring> NumberedFrameFiles(const std::wstring& base, const std::wstring& folder,
                                             const wchar_t* pattern, int maxCount);

// The concat list of the entries. A picture that ends the show is named once more for its last
// frame, so the final encode holds it to the end.
std::string ShowConcatList(const std::vector<SShowEntry>& entries);

// Microseconds as samples at 44100 Hz.
long long SamplesAt44100(long long us);
