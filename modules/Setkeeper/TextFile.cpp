// Whole UTF-8 text files.
#include "modules/Setkeeper/TextFile.h"

#include <shlobj.h>

#include <string_view>

#include "common/Handle.h"
#include "common/Path.h"
#include "common/TextDecode.h"

namespace {

constexpr size_t kLargestTextFile = 16u << 20; // settings and language files are small

} // namespace

ETextFileRead ReadUtf8TextFile(const std::wstring& path, std::wstring& text)
{
    text.clear();
    std::string bytes;
    switch (nsWin::ReadFileBytes(path, kLargestTextFile, bytes)) {
    case nsWin::EFileBytesRead::Ok:
        break;
    case nsWin::EFileBytesRead::Missing:
        return ETextFileRead::Missing;
    default:
        return ETextFileRead::Unreadable;
    }
    std::wstring problem;
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::Utf8, text, problem) ||
        text.find(L'\0') != std::wstring::npos) {
        text.clear();
        return ETextFileRead::NotText;
    }
    return ETextFileRead::Ok;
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
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        bytes.resize(static_cast<size_t>(length > 0 ? length : 0));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                            nullptr);
    }

    const std::wstring temporary = path + L".new";
    {
        nsWin::CHandle file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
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
