// Reading and decoding encoded files.
#include "modules/Filedeck/FileReader.h"

#include <new>
#include <string>
#include <vector>

#include "common/Handle.h"
#include "common/StringConv.h"
#include "modules/Filedeck/FileCipher.h"

namespace {

// The decoded bytes, freed by Release.
class CFileBuffer final : public IFileBuffer {
public:
    explicit CFileBuffer(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    CFileBuffer(const CFileBuffer&) = delete;
    CFileBuffer& operator=(const CFileBuffer&) = delete;

    const void* GetData() override { return m_bytes.data(); }
    int GetSize() override { return static_cast<int>(m_bytes.size()); }
    void Release() override { delete this; }

private:
    ~CFileBuffer() = default;
    std::vector<unsigned char> m_bytes;
};

enum class EReadResult { Ok, Missing, Failed };

EReadResult ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes)
{
    nsWin::CHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EReadResult::Missing
                                                                              : EReadResult::Failed;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) ||
        size.QuadPart > static_cast<LONGLONG>(nsFiledeck::kMaxPlainSize + nsFiledeck::kEncodedHeaderSize))
        return EReadResult::Failed;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() &&
        (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()))
        return EReadResult::Failed;
    return EReadResult::Ok;
}

} // namespace

IFileBuffer* CFileReader::LoadFile(const wchar_t* path, const wchar_t* key, int flags)
{
    if (!path || !*path)
        return nullptr;
    std::vector<unsigned char> encoded;
    switch (ReadWholeFile(path, encoded)) {
    case EReadResult::Missing:
        return nullptr;
    case EReadResult::Failed:
        m_debug.Write((L"Filedeck: cannot read \"" + std::wstring(path) + L"\".\n").c_str());
        return nullptr;
    case EReadResult::Ok:
        break;
    }
    std::vector<unsigned char> plain;
    const std::string keyText = nsWin::WideToUtf8(key ? key : L"");
    switch (nsFiledeck::DecodeBytes(encoded.data(), encoded.size(), keyText, plain)) {
    case nsFiledeck::EDecodeResult::Ok:
        break;
    case nsFiledeck::EDecodeResult::NotEncoded:
        return nullptr;
    case nsFiledeck::EDecodeResult::Truncated:
        m_debug.Write((L"Filedeck: \"" + std::wstring(path) + L"\" is cut short; it is not used.\n").c_str());
        return nullptr;
    case nsFiledeck::EDecodeResult::Damaged:
        m_debug.Write(
            (L"Filedeck: \"" + std::wstring(path) + L"\" does not decode with its key; it is not used.\n").c_str());
        return nullptr;
    }
    return new (std::nothrow) CFileBuffer(std::move(plain));
}
