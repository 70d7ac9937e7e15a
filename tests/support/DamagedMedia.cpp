// MP4/MOV boxes from bytes.
#include "tests/support/DamagedMedia.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace testsupport {

// Builds media bytes in memory and turns freshly encoded clips into damaged ones. Boxes are plain
// strings nested from the inside out, because a box's size field is computed from its finished
// payload. The clip makers share one path: MakeMedia encodes, ReadBytes loads, a field is located
// and overwritten, and WriteBytes stores the result. Each overwrite keeps the byte count, so the
// sizes and offsets elsewhere in the file still hold.
std::string Big32Bytes(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string IsoBox(const char* type, const std::string& payload)
{
    // The size counts its own four bytes and the type's four as well as the payload: 16 payload
    // bytes give a size of 24.
    return Big32Bytes(static_cast<uint32_t>(8 + payload.size())) + std::string(type, 4) + payload;
}

std::string IsoFullBox(const char* type, int version, uint32_t flags, const std::string& payload)
{
    return IsoBox(type, Big32Bytes(uint32_t(version) << 24 | (flags & 0xFFFFFF)) + payload);
}

std::string SmallMp4(uint32_t editCount, uint32_t sampleCount, size_t padTo)
{
    const std::string zeros4(4, '\0');
    const std::string ftyp = IsoBox("ftyp", "isom" + Big32Bytes(512) + "isomiso2mp41");
    // 40 units at 1000 a second are 40 ms, which agrees with the media header's one unit at 25 a
    // second.
    const std::string mvhd =
        IsoFullBox("mvhd", 0, 0, std::string(8, '\0') + Big32Bytes(1000) + Big32Bytes(40) + std::string(80, '\0'));
    const std::string tkhd = IsoFullBox(
        "tkhd", 0, 3, std::string(8, '\0') + Big32Bytes(1) + zeros4 + Big32Bytes(40) + std::string(60, '\0'));
    const std::string elst =
        IsoFullBox("elst", 0, 0, Big32Bytes(editCount) + Big32Bytes(40) + zeros4 + Big32Bytes(0x10000));
    const std::string mdhd = IsoFullBox("mdhd", 0, 0, std::string(8, '\0') + Big32Bytes(25) + Big32Bytes(1) + zeros4);
    const std::string hdlr = IsoFullBox("hdlr", 0, 0, zeros4 + "vide" + std::string(12, '\0') + "Video" + '\0');
    const std::string entry = IsoBox("avc1", std::string(78, '\0'));
    const std::string stsd = IsoFullBox("stsd", 0, 0, Big32Bytes(1) + entry);
    // The table physically holds one entry, one sample lasting one unit, whatever sampleCount
    // claims.
    const std::string stts = IsoFullBox("stts", 0, 0, Big32Bytes(sampleCount) + Big32Bytes(1) + Big32Bytes(1));
    const std::string stsc = IsoFullBox("stsc", 0, 0, Big32Bytes(1) + Big32Bytes(1) + Big32Bytes(1) + Big32Bytes(1));
    // A common sample size of zero means that sizes are listed one by one; the single 16 matches
    // the mdat payload.
    const std::string stsz = IsoFullBox("stsz", 0, 0, zeros4 + Big32Bytes(1) + Big32Bytes(16));
    const std::string stco = IsoFullBox("stco", 0, 0, Big32Bytes(1) + Big32Bytes(0)); // patched below
    const std::string stbl = IsoBox("stbl", stsd + stts + stsc + stsz + stco);
    const std::string minf = IsoBox("minf", IsoFullBox("vmhd", 0, 1, std::string(8, '\0')) + stbl);
    const std::string trak = IsoBox("trak", tkhd + IsoBox("edts", elst) + IsoBox("mdia", mdhd + hdlr + minf));
    std::string file = ftyp + IsoBox("moov", mvhd + trak);
    // The chunk offset counts from the start of the file, so it is known once everything before
    // mdat has been laid out; the 8 skips mdat's own header.
    const size_t chunk = file.size() + 8;
    file += IsoBox("mdat", std::string(16, '\x11'));
    const size_t stcoAt = FindBox(file, "stco");
    // The first offset follows the header (8), version and flags (4) and entry count (4), hence
    // 16. Four bytes replace four, so no enclosing size changes.
    file.replace(stcoAt + 16, 4, Big32Bytes(static_cast<uint32_t>(chunk)));
    // The free box's header takes 8 bytes, so a gap of 8 or less is left unpadded; a gap of 300
    // gets 292 zeros and ends exactly at padTo.
    if (padTo > file.size() + 8)
        file += IsoBox("free", std::string(padTo - file.size() - 8, '\0'));
    return file;
}

size_t FindBox(const std::string& file, const char* type)
{
    // This is a byte search, not a walk through the tree. The size field stands before the type,
    // so a match at 4 returns 0 and a match below 4 has no room for one.
    const size_t at = file.find(std::string(type, 4));
    return at == std::string::npos || at < 4 ? std::string::npos : at - 4;
}

bool SetBoxEntryCount(std::string& file, const char* type, uint32_t count)
{
    const size_t at = FindBox(file, type);
    // The count occupies bytes 12 to 15 of the box, so all 16 must be there.
    if (at == std::string::npos || at + 16 > file.size())
        return false;
    file.replace(at + 12, 4, Big32Bytes(count));
    return true;
}

bool MakeClipWithDamagedPicture(const std::wstring& path)
{
    if (!MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264", path))
        return false;
    std::string bytes = ReadBytes(path);
    const size_t at = FindBox(bytes, "avcC");
    if (at == std::string::npos || at + 8 > bytes.size())
        return false;
    // Going through unsigned char stops bytes of 0x80 and above from being sign-extended into the
    // higher bits.
    const size_t size = (static_cast<size_t>(static_cast<unsigned char>(bytes[at])) << 24) |
                        (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                        (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
                        static_cast<unsigned char>(bytes[at + 3]);
    // A size below 9 means there is no payload to zero.
    if (size < 9 || at + size > bytes.size())
        return false;
    bytes.replace(at + 8, size - 8, size - 8, '\0');
    return WriteBytes(path, bytes);
}

bool MakeClipWithEntryCount(const std::wstring& path, const char* box, uint32_t count)
{
    if (!MakeMedia(L"-f lavfi -i testsrc=size=16x16:rate=25:duration=0.04 -c:v libx264", path))
        return false;
    std::string bytes = ReadBytes(path);
    // When the box is not found nothing is written, and the undamaged clip stays at the path.
    return SetBoxEntryCount(bytes, box, count) && WriteBytes(path, bytes);
}

bool MakeClipClaimingAges(const std::wstring& path)
{
    if (!MakeMedia(L"-f lavfi -i testsrc=size=16x16:rate=25:duration=2 -c:v libx264", path))
        return false;
    std::string bytes = ReadBytes(path);
    // The movie header's duration, in its time scale of 1000 a second (version 0 boxes).
    const size_t header = FindBox(bytes, "mvhd");
    // The time scale sits after header, version and two 4-byte times: 8 + 4 + 8 = 20. compare
    // gives nonzero on a difference, so another scale is refused.
    if (header == std::string::npos || header + 28 > bytes.size() || bytes.compare(header + 20, 4, Big32Bytes(1000)))
        return false;
    bytes.replace(header + 24, 4, Big32Bytes(0xFFFFFFF0u));
    // The track header's duration, in the same scale, is the one the library reports.
    const size_t track = FindBox(bytes, "tkhd");
    if (track == std::string::npos || track + 32 > bytes.size())
        return false;
    // The track ID and a reserved word precede this duration: 8 + 4 + 8 + 4 + 4 = 28.
    bytes.replace(track + 28, 4, Big32Bytes(0xFFFFFFF0u));
    return WriteBytes(path, bytes);
}

bool MakeClipWithoutLength(const std::wstring& path, bool frames)
{
    if (!MakeMedia(L"-f lavfi -i testsrc=size=64x64:rate=25:duration=1 -c:v libx264 -live 1", path))
        return false;
    if (frames)
        return true;
    std::string bytes = ReadBytes(path);
    const size_t cluster = bytes.find("\x1F\x43\xB6\x75");
    if (cluster == std::string::npos)
        return false;
    // The four bytes of the cluster's ID stay; everything after them becomes zero and the file
    // keeps its length.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(cluster) + 4, bytes.end(), '\0');
    return WriteBytes(path, bytes);
}

std::string TiffClaimingText(uint32_t characters, size_t size)
{
    auto little16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    auto little32 = [&](uint32_t v) { return little16(v & 0xFFFF) + little16(v >> 16); };
    auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
        return little16(tag) + little16(type) + little32(count) + little32(value);
    };
    // The text follows the 8-byte header, the 2-byte entry count, three 12-byte entries and the
    // 4-byte next-directory offset, at 50.
    const uint32_t text = 8 + 2 + 3 * 12 + 4;
    std::string tiff = std::string("II*\0", 4) + little32(8) + little16(3) + entry(256, 3, 1, 20) +
                       entry(257, 3, 1, 10) + entry(305, 2, characters, text) + little32(0) + "software";
    // Never cuts: the content is 58 bytes, so a smaller size still gives 58, while 156 adds 98
    // zeros.
    tiff.resize(size > tiff.size() ? size : tiff.size(), '\0');
    return tiff;
}

} // namespace testsupport
