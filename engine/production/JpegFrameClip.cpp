// A Matroska clip of JPEG frames, written without encoding them again.
#include "engine/production/JpegFrameClip.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/Handle.h"
#include "common/TextDecode.h"

namespace {

// Element ids of the parts written here.
constexpr uint32_t kEbml = 0x1A45DFA3;
constexpr uint32_t kEbmlVersion = 0x4286;
constexpr uint32_t kEbmlReadVersion = 0x42F7;
constexpr uint32_t kEbmlMaxIdLength = 0x42F2;
constexpr uint32_t kEbmlMaxSizeLength = 0x42F3;
constexpr uint32_t kDocType = 0x4282;
constexpr uint32_t kDocTypeVersion = 0x4287;
constexpr uint32_t kDocTypeReadVersion = 0x4285;
constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTimestampScale = 0x2AD7B1;
constexpr uint32_t kDuration = 0x4489;
constexpr uint32_t kMuxingApp = 0x4D80;
constexpr uint32_t kWritingApp = 0x5741;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackNumber = 0xD7;
constexpr uint32_t kTrackUid = 0x73C5;
constexpr uint32_t kTrackType = 0x83;
constexpr uint32_t kFlagLacing = 0x9C;
constexpr uint32_t kCodecId = 0x86;
constexpr uint32_t kDefaultDuration = 0x23E383;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kPixelWidth = 0xB0;
constexpr uint32_t kPixelHeight = 0xBA;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kClusterTimestamp = 0xE7;
constexpr uint32_t kSimpleBlock = 0xA3;

// A block's time is 16 bits from its cluster's: a new cluster well before that runs out.
constexpr long long kClusterSpanMs = 10000;
// A frame of the largest output size is far smaller.
constexpr size_t kLargestFrame = 64u * 1024 * 1024;

using Bytes = std::vector<uint8_t>;

// An id constant already holds its own length marker in its leading bits, so only its significant
// bytes go out, highest first: 0x4286 becomes 42 86, and 0xA3 stays one byte.
void PutId(Bytes& out, uint32_t id)
{
    int bytes = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    while (bytes-- > 0)
        out.push_back(static_cast<uint8_t>(id >> (8 * bytes)));
}

// Sizes are written in eight bytes: the same length whatever the value.
void PutSize(Bytes& out, uint64_t size)
{
    // The leading 01 says that seven more bytes hold the value, so a size has to fit in 56 bits.
    // 300 is written as 01 00 00 00 00 00 01 2C.
    out.push_back(0x01);
    for (int shift = 48; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(size >> shift));
}

void PutElement(Bytes& out, uint32_t id, const Bytes& body)
{
    PutId(out, id);
    PutSize(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

// The value takes as few bytes as hold it, highest first: 1000000 becomes 0F 42 40. Zero still
// takes one byte, and stopping at eight keeps the shift below the width of the type.
void PutUnsigned(Bytes& out, uint32_t id, uint64_t value)
{
    Bytes body;
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    while (bytes-- > 0)
        body.push_back(static_cast<uint8_t>(value >> (8 * bytes)));
    PutElement(out, id, body);
}

void PutText(Bytes& out, uint32_t id, const char* text)
{
    PutElement(out, id, Bytes(text, text + std::strlen(text)));
}

// The bit pattern is copied out as an integer so that the shifts can put its highest byte first,
// whatever the machine's own byte order.
void PutDouble(Bytes& out, uint32_t id, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes body;
    for (int shift = 56; shift >= 0; shift -= 8)
        body.push_back(static_cast<uint8_t>(bits >> shift));
    PutElement(out, id, body);
}

Bytes Header()
{
    Bytes ebml;
    PutUnsigned(ebml, kEbmlVersion, 1);
    PutUnsigned(ebml, kEbmlReadVersion, 1);
    // These two limits have to cover what PutId and PutSize write: ids of up to four bytes, sizes
    // of eight.
    PutUnsigned(ebml, kEbmlMaxIdLength, 4);
    PutUnsigned(ebml, kEbmlMaxSizeLength, 8);
    PutText(ebml, kDocType, "matroska");
    PutUnsigned(ebml, kDocTypeVersion, 2);
    PutUnsigned(ebml, kDocTypeReadVersion, 2);
    Bytes header;
    PutElement(header, kEbml, ebml);
    return header;
}

// Returns the segment's content up to the clusters, without the segment's own id and size: that
// size counts the clusters too, so the caller writes it.
Bytes SegmentStart(int width, int height, long long frameUs, size_t frames)
{
    Bytes info;
    PutUnsigned(info, kTimestampScale, 1000000); // timestamps in milliseconds
    // Counted in units of the scale above: 25 frames of 40000 us give 1000.0 ms.
    PutDouble(info, kDuration, static_cast<double>(frameUs) * static_cast<double>(frames) / 1000.0);
    PutText(info, kMuxingApp, "frame clip");
    PutText(info, kWritingApp, "frame clip");
    Bytes video;
    PutUnsigned(video, kPixelWidth, static_cast<uint64_t>(width));
    PutUnsigned(video, kPixelHeight, static_cast<uint64_t>(height));
    Bytes track;
    PutUnsigned(track, kTrackNumber, 1);
    PutUnsigned(track, kTrackUid, 1);
    PutUnsigned(track, kTrackType, 1); // video
    PutUnsigned(track, kFlagLacing, 0);
    PutText(track, kCodecId, "V_MJPEG");
    PutUnsigned(track, kDefaultDuration, static_cast<uint64_t>(frameUs) * 1000); // in nanoseconds
    PutElement(track, kVideo, video);
    Bytes tracks;
    PutElement(tracks, kTrackEntry, track);
    Bytes segment;
    PutElement(segment, kInfo, info);
    PutElement(segment, kTracks, tracks);
    return segment;
}

// WriteFile takes a 32-bit count, so large buffers go out in pieces of at most 1 GiB. A call that
// writes nothing counts as a failure, since the loop would otherwise never end.
bool WriteAll(HANDLE file, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD part = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, part, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// Wraps the bytes of each JPEG file unchanged in a block of its own. Width and height only go into
// the track's header and are not compared with the frames. The clip file is created after all
// frames have been read, so an unreadable or empty frame leaves an existing clip as it was.
bool WriteJpegFrameClip(const std::vector<std::wstring>& frameFiles, int width, int height, long long frameUs,
                        const std::wstring& clipPath)
{
    if (frameFiles.empty() || frameUs <= 0)
        return false;
    // The clusters in memory first: the segment's size comes before them.
    Bytes clusters;
    Bytes cluster;
    long long clusterMs = 0;
    auto closeCluster = [&] {
        // Nothing is open yet when the first frame calls this.
        if (!cluster.empty())
            PutElement(clusters, kCluster, cluster);
        cluster.clear();
    };
    for (size_t n = 0; n < frameFiles.size(); ++n) {
        std::string frame;
        if (nsWin::ReadFileBytes(frameFiles[n], kLargestFrame, frame) != nsWin::EFileBytesRead::Ok || frame.empty())
            return false;
        // Taken from the frame's index, not summed up, so rounding does not add up: at 33367 us
        // frame 3 starts at 100 ms, where three steps of 33 would give 99.
        const long long ms = static_cast<long long>(n) * frameUs / 1000;
        // With frames of 40000 us, frame 250 at 10000 ms opens the second cluster. The relative
        // time below therefore stays under 10000 and fits its 16 bits.
        if (cluster.empty() || ms - clusterMs >= kClusterSpanMs) {
            closeCluster();
            clusterMs = ms;
            // The timestamp goes in before the blocks that count from it, and also makes the
            // cluster non-empty, so the next frame joins it.
            PutUnsigned(cluster, kClusterTimestamp, static_cast<uint64_t>(clusterMs));
        }
        const int16_t relative = static_cast<int16_t>(ms - clusterMs);
        Bytes block;
        block.reserve(frame.size() + 4);
        block.push_back(0x81); // track 1
        block.push_back(static_cast<uint8_t>(static_cast<uint16_t>(relative) >> 8));
        block.push_back(static_cast<uint8_t>(relative));
        block.push_back(0x80); // every frame stands alone
        block.insert(block.end(), frame.begin(), frame.end());
        PutElement(cluster, kSimpleBlock, block);
    }
    // The loop closes a cluster only when a later frame opens another, so the last one is still
    // open here.
    closeCluster();

    Bytes head = Header();
    const Bytes segmentStart = SegmentStart(width, height, frameUs, frameFiles.size());
    PutId(head, kSegment);
    // Has to equal exactly what follows it in the file: the segment's start and then the clusters.
    PutSize(head, segmentStart.size() + clusters.size());
    head.insert(head.end(), segmentStart.begin(), segmentStart.end());

    nsWin::CHandle file(
        CreateFileW(clipPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    const bool written = WriteAll(file.Get(), head) && WriteAll(file.Get(), clusters);
    // Closed before the deletion: the file was opened without sharing, so it could not be deleted
    // while this handle is open.
    file.Close();
    if (!written)
        DeleteFileW(clipPath.c_str());
    return written;
}
