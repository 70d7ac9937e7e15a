// IFileReader over files on disk: reads an encoded file whole and hands out its decoded bytes.
#pragma once

#include <string>

#include "interfaces/FileReader.h"
#include "modulekit/DebugOutput.h"

class CFileReader final : public IFileReader {
public:
    explicit CFileReader(IDebugOutput& debug) : m_debug(debug) {}
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    // A missing or plain file answers null quietly (the caller reads it as it is); an encoded
    // file that does not decode answers null and says why on the debug output.
    IFileBuffer* LoadFile(const wchar_t* path, const wchar_t* key, int flags) override;

private:
    IDebugOutput& m_debug;
};
