// Text files by their byte-order marks.
#include "common/TextDecode.h"

#include "common/Handle.h"

namespace nsWin {

namespace {

bool DecodeUtf16(std::string_view bytes, bool bigEndian, ETextBytes kind, std::wstring& text, std::wstring& problem)
{
    if (bytes.size() % 2 != 0 && kind == ETextBytes::Utf8) {
        problem = L"UTF-16 text of an odd length";
        return false;
    }
    const auto byte = [&bytes](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    text.reserve(bytes.size() / 2);
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
        text.push_back(
            static_cast<wchar_t>(bigEndian ? (byte(at) << 8) | byte(at + 1) : byte(at) | (byte(at + 1) << 8)));
    return true;
}

bool DecodeCodePage(std::string_view bytes, UINT codePage, DWORD flags, std::wstring& text)
{
    if (bytes.empty())
        return true;
    const int length = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    if (units <= 0)
        return false;
    text.resize(static_cast<size_t>(units));
    MultiByteToWideChar(codePage, flags, bytes.data(), length, text.data(), units);
    return true;
}

} // namespace

bool DecodeTextBytes(std::string_view bytes, ETextBytes kind, std::wstring& text, std::wstring& problem)
{
    text.clear();
    problem.clear();
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return DecodeUtf16(bytes.substr(2), false, kind, text, problem);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return DecodeUtf16(bytes.substr(2), true, kind, text, problem);
    const bool marked = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (marked)
        bytes.remove_prefix(3);
    const bool strict = kind == ETextBytes::Utf8;
    const UINT codePage = marked || strict ? CP_UTF8 : CP_ACP;
    if (DecodeCodePage(bytes, codePage, strict ? MB_ERR_INVALID_CHARS : 0, text))
        return true;
    text.clear();
    problem = L"the file is not UTF-8 text";
    return false;
}

EFileBytesRead ReadFileBytes(const std::wstring& path, size_t largest, std::string& bytes, DWORD* error)
{
    bytes.clear();
    CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD code = GetLastError();
        if (error)
            *error = code;
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? EFileBytesRead::Missing
                                                                            : EFileBytesRead::Unreadable;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        return EFileBytesRead::Unreadable;
    if (static_cast<unsigned long long>(size.QuadPart) > largest)
        return EFileBytesRead::TooLarge;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())) {
        bytes.clear();
        return EFileBytesRead::Unreadable;
    }
    return EFileBytesRead::Ok;
}

} // namespace nsWin
