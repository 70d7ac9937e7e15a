// Reading the names of a dropped-files block with bounds checks.
#include "classlib/DroppedFiles.h"

#include <shlobj.h>

#include <cstring>

namespace {

// Longer than any path the system opens.
constexpr size_t kLongestName = 32767;

std::wstring FromNarrow(const char* text, size_t length)
{
    if (length == 0)
        return {};
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
    std::wstring name(static_cast<size_t>(wide > 0 ? wide : 0), L'\0');
    if (wide > 0)
        MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), name.data(), wide);
    return name;
}

} // namespace

SDroppedFiles ReadDroppedFilesBlock(const void* block, size_t size)
{
    SDroppedFiles read;
    DROPFILES header{};
    if (!block || size < sizeof(header))
        return read;
    std::memcpy(&header, block, sizeof(header));
    if (!header.fNC)
        read.point = header.pt;
    if (header.pFiles < sizeof(header) || header.pFiles >= size)
        return read;
    const char* bytes = static_cast<const char*>(block);
    const size_t unit = header.fWide ? sizeof(wchar_t) : 1;
    size_t at = header.pFiles;
    while (at + unit <= size) {
        // One name: up to its zero, which must lie inside the block.
        size_t end = at;
        bool ended = false;
        for (; end + unit <= size; end += unit) {
            ++read.unitsRead;
            wchar_t c = 0;
            if (header.fWide)
                std::memcpy(&c, bytes + end, sizeof(c));
            else
                c = static_cast<unsigned char>(bytes[end]);
            if (c == 0) {
                ended = true;
                break;
            }
        }
        if (!ended || end == at)
            break; // no end inside the block, or the closing empty name
        const size_t length = (end - at) / unit;
        if (length <= kLongestName) {
            if (header.fWide) {
                std::wstring name(length, L'\0');
                std::memcpy(name.data(), bytes + at, length * sizeof(wchar_t));
                read.names.push_back(std::move(name));
            } else {
                read.names.push_back(FromNarrow(bytes + at, length));
            }
        }
        at = end + unit;
    }
    return read;
}

SDroppedFiles ReadDroppedFiles(HDROP drop)
{
    const HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const void* data = size ? GlobalLock(block) : nullptr;
    if (!data)
        return {};
    SDroppedFiles read = ReadDroppedFilesBlock(data, size);
    GlobalUnlock(block);
    return read;
}
