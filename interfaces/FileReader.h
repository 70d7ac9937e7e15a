// Reading the program's own data files, some of which are stored encoded (the output profiles).
// Served by the file-management module's object (ID_FiledeckModule).
#pragma once

#include <windows.h>

inline constexpr GUID IID_IFileReader = {0xC6A9E3B9, 0x95BA, 0x45B1, {0xA1, 0x68, 0x6D, 0xD2, 0x5A, 0x05, 0x3A, 0x4F}};

// The bytes of one file, owned by the library that made them: the caller ends with Release.
struct IFileBuffer {
    virtual const void* GetData() = 0;
    // Number of bytes at GetData; the data carries no terminator of its own.
    virtual int GetSize() = 0;
    virtual void Release() = 0;

protected:
    ~IFileBuffer() = default;
};

struct IFileReader {
    // The decoded contents of an encoded file, or null when the file is missing, is not encoded,
    // was encoded with another key, or is damaged. flags is reserved (0).
    virtual IFileBuffer* LoadFile(const wchar_t* path, const wchar_t* key, int flags) = 0;

protected:
    ~IFileReader() = default;
};
