// Reading and writing XML documents as files.
#include "common/MarkupDocument.h"

#include <windows.h>

#include "common/Handle.h"
#include "common/StringConv.h"
#include "common/TextDecode.h"

namespace nsWin {

namespace {

constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& error)
{
    DWORD code = 0;
    switch (ReadFileBytes(path, kMaxFileBytes, bytes, &code)) {
    case EFileBytesRead::Ok:
        return true;
    case EFileBytesRead::Missing:
    case EFileBytesRead::Unreadable:
        error = code ? L"cannot open " + path + L" (error " + std::to_wstring(code) + L")" : L"cannot read " + path;
        return false;
    case EFileBytesRead::TooLarge:
        error = L"cannot read " + path + L": too large";
        return false;
    }
    return false;
}

} // namespace

bool CMarkupDocument::Load(const std::wstring& path)
{
    Clear();
    std::string bytes;
    std::wstring text;
    if (!ReadWholeFile(path, bytes, m_error) || !DecodeTextBytes(bytes, ETextBytes::Utf8, text, m_error))
        return false;
    return SetDoc(text);
}

bool CMarkupDocument::Save(const std::wstring& path) const
{
    const std::string bytes = WideToUtf8(GetDoc());
    CHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

} // namespace nsWin
