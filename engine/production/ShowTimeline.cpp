// The show's concat list and the lengths of its pieces.
#include "engine/production/ShowTimeline.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Format.h"
#include "common/StringConv.h"

long long SShowPiece::DurationUs() const
{
    long long total = 0;
    for (const SShowEntry& entry : entries)
        total += entry.durationUs;
    return total;
}

long long VideoFramesUs(long long frames)
{
    // 29.97 frames/s exactly as the encoder's "-r 29.97": 100/2997 s a frame.
    return (frames * 100000000LL + 2997 / 2) / 2997;
}

long long VideoFramesIn(int seconds)
{
    // The frames whose time is before the end: ceil(seconds * 29.97).
    const long long frames = (static_cast<long long>(seconds) * 2997 + 99) / 100;
    return frames > 0 ? frames : 1;
}

std::vector<std::wstring> NumberedFrameFiles(const std::wstring& base, const std::wstring& folder,
                                             const wchar_t* pattern, int maxCount)
{
    auto exists = [&](int number) {
        return GetFileAttributesW((folder + L"\\" + nsWin::Format(pattern, number)).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    std::wstring relative = folder.size() > base.size() ? folder.substr(base.size() + 1) : std::wstring();
    for (wchar_t& c : relative)
        if (c == L'\\')
            c = L'/';
    std::vector<std::wstring> files;
    int first = 0;
    while (first < 5 && !exists(first))
        ++first;
    if (first == 5)
        return files;
    for (int number = first; static_cast<int>(files.size()) < maxCount && exists(number); ++number)
        files.push_back((relative.empty() ? std::wstring() : relative + L"/") + nsWin::Format(pattern, number));
    return files;
}

namespace {

std::string EntryText(const SShowEntry& entry, long long durationUs)
{
    std::string text = "file '" + nsWin::WideToUtf8(entry.file) + "'\n";
    // A picture's own timestamps are counted at its frame rate: at 1000 they are milliseconds, as
    // the clips' are, so every file of the list has the same time base.
    if (entry.image)
        text += "option framerate 1000\n";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%lld.%06lld", durationUs / 1000000, durationUs % 1000000);
    text += std::string("duration ") + seconds + "\n";
    // A clip ends where its place ends: a frame beyond it would overlap the next file's.
    if (!entry.image) {
        const long long outpointUs = entry.outpointUs > 0 ? entry.outpointUs : durationUs;
        std::snprintf(seconds, sizeof seconds, "%lld.%06lld", outpointUs / 1000000, outpointUs % 1000000);
        text += std::string("outpoint ") + seconds + "\n";
    }
    return text;
}

} // namespace

std::string ShowConcatList(const std::vector<SShowEntry>& entries)
{
    std::string list = "ffconcat version 1.0\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const SShowEntry& entry = entries[i];
        const long long frameUs = VideoFramesUs(1);
        if (i + 1 == entries.size() && entry.image && entry.durationUs > 2 * frameUs) {
            list += EntryText(entry, entry.durationUs - frameUs);
            list += EntryText(entry, frameUs);
        } else {
            list += EntryText(entry, entry.durationUs);
        }
    }
    return list;
}

long long SamplesAt44100(long long us)
{
    return (us * 44100 + 500000) / 1000000;
}

namespace {

// A piece held for less is not repeated by the encoder the way the cut relies on.
constexpr long long kShortestPictureBeforeCutUs = 500000;
// Neither part shorter than this: two encoder starts cost more than they save.
constexpr long long kShortestPartUs = 4000000;

} // namespace

SShowCut CutShowInTwo(const std::vector<SShowEntry>& entries, double outputFrameRate)
{
    SShowCut best;
    // The encoder's rate as its command names it ("-r %.3f"), and the list's delay (ShowVideoInput).
    const double rate = std::round((outputFrameRate > 0.0 ? outputFrameRate : 29.97) * 1000.0) / 1000.0;
    if (rate < 15.0 || entries.size() < 3)
        return best;
    const long long delayMs = std::llround(0.3 / rate * 1000.0);
    long long totalUs = 0;
    for (const SShowEntry& entry : entries)
        totalUs += entry.durationUs;
    long long startUs = entries[0].durationUs;
    long long bestDistance = -1;
    for (size_t k = 1; k + 1 < entries.size(); startUs += entries[k].durationUs, ++k) {
        const SShowEntry& before = entries[k - 1];
        if (!before.image || before.durationUs < kShortestPictureBeforeCutUs)
            continue;
        if (startUs < kShortestPartUs || totalUs - startUs < kShortestPartUs)
            continue;
        // The list gives each file its start in milliseconds; the encoder puts the next piece's
        // first frame at the output frame nearest its time less 0.6 of a frame.
        const double at = static_cast<double>((startUs + 500) / 1000 + delayMs) * rate / 1000.0 - 0.6;
        const double fraction = at - std::floor(at);
        if (std::fabs(fraction - 0.5) < 0.02) // too near a tie to say which frame the encoder takes
            continue;
        const long long distance = std::llabs(2 * startUs - totalUs);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.entry = k;
            best.firstFrame = std::llround(at);
        }
    }
    return best;
}

std::string FirstPartConcatList(const std::vector<SShowEntry>& entries, const SShowCut& cut)
{
    std::vector<SShowEntry> part(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(cut.entry));
    SShowEntry again = entries[cut.entry - 1];
    again.durationUs = VideoFramesUs(1);
    part.push_back(again);
    return ShowConcatList(part);
}

std::string SecondPartConcatList(const std::vector<SShowEntry>& entries, const SShowCut& cut)
{
    SShowEntry before = entries[0];
    before.durationUs = 0;
    for (size_t k = 0; k < cut.entry; ++k)
        before.durationUs += entries[k].durationUs;
    before.outpointUs = kSequenceFrameUs; // one frame of it is read, and left out by the encode
    std::vector<SShowEntry> part{before};
    part.insert(part.end(), entries.begin() + static_cast<std::ptrdiff_t>(cut.entry), entries.end());
    return ShowConcatList(part);
}
