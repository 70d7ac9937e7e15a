// Whole UTF-8 text files.
#include "modules/Setkeeper/TextFile.h"

#include <shlobj.h>

#include <string_view>

#include "common/Handle.h"
#include "common/Path.h"

namespace {

constexpr DWORD kLargestTextFile = 16u << 20; // settings and language files are small

bool DecodeUtf8(std::string_view bytes, std::wstring& text)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    text.clear();
    if (bytes.empty())
        return true;
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                           nullptr, 0);
    if (length <= 0)
        return false;
    text.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text.find(L'\0') == std::wstring::npos;
}

} // namespace

ETextFileRead ReadUtf8TextFile(const std::wstring& path, std::wstring& text)
{
    text.clear();
    nsWin::CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ETextFileRead::Missing
                                                                              : ETextFileRead::Unreadable;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestTextFile)
        return ETextFileRead::Unreadable;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return ETextFileRead::Unreadable;
    return DecodeUtf8(bytes, text) ? ETextFileRead::Ok : ETextFileRead::NotText;
}

DWORD WriteUtf8TextFile(const std::wstring& path, const std::wstring& text)
{
    std::wstring folder = nsWin::FolderOf(path);
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    if (!folder.empty() && GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const int created = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS && created != ERROR_FILE_EXISTS)
            return static_cast<DWORD>(created);
    }

    std::string bytes;
    if (!text.empty()) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                               nullptr, nullptr);
        bytes.resize(static_cast<size_t>(length > 0 ? length : 0));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                            nullptr);
    }

    const std::wstring temporary = path + L".new";
    {
        nsWin::CHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            return GetLastError();
        DWORD written = 0;
        if (!bytes.empty() && (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                               written != bytes.size())) {
            const DWORD error = GetLastError();
            file.Close();
            DeleteFileW(temporary.c_str());
            return error ? error : ERROR_WRITE_FAULT;
        }
        FlushFileBuffers(file);
    }
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return error;
    }
    return ERROR_SUCCESS;
}
