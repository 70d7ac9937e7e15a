// Random reads of exact byte counts from a file, for the readers of picture headers and tags.
#pragma once

#include <windows.h>

#include <cstdint>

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
    bool IsOpen() const { return m_file.IsValid(); }
    int64_t Length() const { return m_length; }
    // Exactly `count` bytes at `position`, or false.
    bool Read(int64_t position, void* target, DWORD count) const
    {
        if (position < 0 || position + count > m_length)
            return false;
        LARGE_INTEGER at{};
        at.QuadPart = position;
        DWORD read = 0;
        return SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) && ReadFile(m_file, target, count, &read, nullptr) &&
               read == count;
    }

private:
    CHandle m_file;
    int64_t m_length = 0;
};

} // namespace nsWin
