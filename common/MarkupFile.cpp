// Reading and writing XML documents as files.
#include "common/MarkupDocument.h"

#include <windows.h>

#include "common/Handle.h"
#include "common/StringConv.h"

namespace nsWin {

namespace {

constexpr DWORD kMaxFileBytes = 64u * 1024 * 1024;

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& error)
{
    CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        error = L"cannot open " + path + L" (error " + std::to_wstring(GetLastError()) + L")";
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kMaxFileBytes) {
        error = L"cannot read " + path + L": too large";
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() && (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size())) {
        error = L"cannot read " + path;
        return false;
    }
    return true;
}

// UTF-16 (either byte order) needs its byte-order mark; everything else must be valid UTF-8.
bool DecodeText(const std::string& bytes, std::wstring& text, std::wstring& error)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        if (size % 2 != 0) {
            error = L"UTF-16 text of an odd length";
            return false;
        }
        const bool bigEndian = data[0] == 0xFE;
        text.clear();
        text.reserve(size / 2);
        for (size_t i = 2; i + 1 < size; i += 2)
            text += static_cast<wchar_t>(bigEndian ? (data[i] << 8 | data[i + 1]) : (data[i + 1] << 8 | data[i]));
        return true;
    }
    size_t skip = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    text.clear();
    if (size == skip)
        return true;
    const char* start = bytes.data() + skip;
    const int length = static_cast<int>(size - skip);
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, start, length, nullptr, 0);
    if (units <= 0) {
        error = L"the file is not UTF-8 text";
        return false;
    }
    text.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, start, length, text.data(), units);
    return true;
}

} // namespace

bool CMarkupDocument::Load(const std::wstring& path)
{
    Clear();
    std::string bytes;
    std::wstring text;
    if (!ReadWholeFile(path, bytes, m_error) || !DecodeText(bytes, text, m_error))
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
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

} // namespace nsWin
