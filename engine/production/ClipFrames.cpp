// A JPEG frame copied out of a clip of JPEG frames.
#include "engine/production/ClipFrames.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/Handle.h"
#include "engine/canvas/JpegFileWriter.h"

namespace {

// The encoder starts each frame with the start marker and its JFIF header; the end marker cannot
// occur inside a frame's coded data (a 0xFF byte there is always followed by 0x00 or a restart).
const uint8_t kFrameStart[] = {0xFF, 0xD8, 0xFF, 0xE0};
constexpr size_t kJfifAt = 6;
constexpr size_t kHeaderLength = kJfifAt + 5;
// A frame of the largest output size at the clips' quality is well under this.
constexpr LONGLONG kWindow = 8 * 1024 * 1024;

bool IsFrameStart(const std::vector<uint8_t>& bytes, size_t at)
{
    return at + kHeaderLength <= bytes.size() && std::memcmp(&bytes[at], kFrameStart, sizeof kFrameStart) == 0 &&
           std::memcmp(&bytes[at + kJfifAt], "JFIF", 5) == 0;
}

// The frame from `start` to its end marker; empty when it has none.
std::vector<uint8_t> FrameFrom(const std::vector<uint8_t>& bytes, size_t start)
{
    for (size_t i = start + 2; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9)
            return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
    return {};
}

// `length` bytes of the file from `offset`.
bool ReadPart(HANDLE file, LONGLONG offset, LONGLONG length, std::vector<uint8_t>& bytes)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
        return false;
    bytes.resize(static_cast<size_t>(length));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(length), &read, nullptr))
        return false;
    bytes.resize(read);
    return true;
}

} // namespace

bool CopyClipFrame(const std::wstring& clip, bool last, const std::wstring& jpegPath)
{
    nsWin::CHandle file(CreateFileW(clip.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size))
        return false;
    const LONGLONG length = size.QuadPart < kWindow ? size.QuadPart : kWindow;
    std::vector<uint8_t> bytes;
    if (!ReadPart(file.Get(), last ? size.QuadPart - length : 0, length, bytes))
        return false;
    std::vector<uint8_t> frame;
    if (last) {
        for (size_t at = bytes.size(); at-- > 0 && frame.empty();)
            if (IsFrameStart(bytes, at))
                frame = FrameFrom(bytes, at);
    } else {
        for (size_t at = 0; at < bytes.size() && frame.empty(); ++at)
            if (IsFrameStart(bytes, at))
                frame = FrameFrom(bytes, at);
    }
    return !frame.empty() && WriteFileBytes(jpegPath, frame);
}
