// The show as the join reads it: every slide's frames and clips in order, each for as long as it
// shows, written as the encoder's concat list, and where each clip's sound starts.
#pragma once

#include <string>
#include <vector>

// One file of the list: a frame file or a clip, named relative to the temporary folder.
struct SShowEntry {
    std::wstring file;
    long long durationUs = 0;
    bool image = true;        // a single picture file (read at millisecond timestamps, like the clips)
    long long outpointUs = 0; // a clip read only to here (0: for its whole duration)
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

// The show's picture encoded as two parts side by side (one encoder keeps two CPUs only partly
// busy), cut where the parts make exactly the frames of one encode: before a piece that follows a
// picture held for a while. The encoder repeats that picture up to the output frame where the next
// piece starts, whatever came before it, so the second part can begin there on its own.
struct SShowCut {
    size_t entry = 0;         // the first entry of the second part; 0: no cut
    long long firstFrame = 0; // the output frame the second part starts with
};

// The cut nearest the middle of the show at this output frame rate, when there is one worth making.
SShowCut CutShowInTwo(const std::vector<SShowEntry>& entries, double outputFrameRate);

// The first part's list: the entries before the cut, and the picture before it named once more
// where the second part starts, so that it is repeated to there.
std::string FirstPartConcatList(const std::vector<SShowEntry>& entries, const SShowCut& cut);
// The second part's list: the show's first file standing for everything before the cut (so the
// encoder takes the same frame rate from it and every later file starts at the same time), then
// the entries from the cut on.
std::string SecondPartConcatList(const std::vector<SShowEntry>& entries, const SShowCut& cut);
