// Random reads of exact byte counts from a file or a block in memory, for the readers of picture
// headers and tags.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "common/Handle.h"

namespace nsWin {

class CByteFile {
public:
    explicit CByteFile(const wchar_t* path)
        : m_file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        LARGE_INTEGER size{};
        if (m_file.IsValid() && GetFileSizeEx(m_file, &size))
            m_length = size.QuadPart;
        else
            m_file.Close();
    }
    // The bytes stay the caller's and must outlive the object.
    CByteFile(const void* bytes, size_t size)
        : m_memory(static_cast<const uint8_t*>(bytes)), m_length(bytes ? int64_t(size) : 0)
    {
    }
    bool IsOpen() const { return m_memory || m_file.IsValid(); }
    int64_t Length() const { return m_length; }
    // Exactly `count` bytes at `position`, or false.
    bool Read(int64_t position, void* target, DWORD count) const
    {
        ++m_reads;
        if (position < 0 || position + count > m_length)
            return false;
        if (m_memory) {
            std::memcpy(target, m_memory + position, count);
            return true;
        }
        LARGE_INTEGER at{};
        at.QuadPart = position;
        DWORD read = 0;
        return SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) && ReadFile(m_file, target, count, &read, nullptr) &&
               read == count;
    }
    // The reads asked for so far: the work a reader took.
    size_t Reads() const { return m_reads; }

private:
    CHandle m_file;
    const uint8_t* m_memory = nullptr;
    int64_t m_length = 0;
    mutable size_t m_reads = 0;
};

} // namespace nsWin
