// MP4/MOV files built from bytes, good and damaged: the boxes of the format and the small
// damaged clips whose tables claim billions of entries.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A box: 32-bit size, four-letter type, payload.
std::string IsoBox(const char* type, const std::string& payload);
// A full box: version and 24-bit flags before the payload.
std::string IsoFullBox(const char* type, int version, uint32_t flags, const std::string& payload);
std::string Big32Bytes(uint32_t value);

// A small but whole MP4 tree (ftyp, moov with one track and its sample tables, mdat) whose edit
// list holds `editCount` as its entry count over one entry, and whose time-to-sample table holds
// `sampleCount` over one entry; padded with a free box to `padTo` bytes.
std::string SmallMp4(uint32_t editCount, uint32_t sampleCount, size_t padTo = 0);

// Sets the 32-bit entry count of the first full box of `type` (the word after its version and
// flags); false when there is no such box.
bool SetBoxEntryCount(std::string& file, const char* type, uint32_t count);
// The offset of the first box of `type` (its size field), or std::string::npos.
size_t FindBox(const std::string& file, const char* type);

// A one-frame 16 x 16 H.264 clip made by the encoder bridge (MP4 or MOV by the path's extension),
// about 1.7 KB, whose first `box` table then claims `count` entries; true when it is written.
bool MakeClipWithEntryCount(const std::wstring& path, const char* box, uint32_t count);
// The damaged clips of a few kilobytes that took gigabytes or half a minute to be read: made by
// MakeClipWithEntryCount(file, box, count).
struct SDamagedClip {
    const char* name;
    const wchar_t* file;
    const char* box;
    uint32_t count;
};
inline constexpr SDamagedClip kDamagedClips[] = {
    {"EditListOfFourBillionEntries", L"edit list.mp4", "elst", 0xFFFFFFFFu},
    {"TimeToSampleTableOfTwoBillionEntries", L"sample table.mov", "stts", 0x80000000u},
};

// A two-second clip whose movie and track headers claim 4,294,967,280 ms; true when it is written.
bool MakeClipClaimingAges(const std::wstring& path);
// A two-second clip whose pictures cannot be decoded (its decoder set-up, the "avcC" box, zeroed)
// while its tables are whole: MediaInfo reads a video stream and its length, only the encoder
// finds that its picture cannot be read. True when it is written.
bool MakeClipWithDamagedPicture(const std::wstring& path);
// A one-second Matroska clip written as a live stream, whose header gives no length; with
// `frames` false every byte from its first cluster on is zero, so nothing of it decodes.
bool MakeClipWithoutLength(const std::wstring& path, bool frames);
// A TIFF of `size` bytes, 20 x 10, whose Software tag claims `characters` characters.
std::string TiffClaimingText(uint32_t characters, size_t size = 156);

} // namespace testsupport
