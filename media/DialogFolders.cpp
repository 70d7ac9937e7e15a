// Start folders of the media file dialogs.
#include "media/DialogFolders.h"

#include <shlobj.h>
#include <shlwapi.h>

namespace nsMedia {
namespace {

const wchar_t* SettingName(EMediaFolder kind)
{
    switch (kind) {
    case EMediaFolder::Music:
        return L"LastMusicFolder";
    case EMediaFolder::Projects:
        return L"LastProjectFolder";
    default:
        return L"LastMediaFolder";
    }
}

} // namespace

std::wstring UserMediaFolder(EMediaFolder kind)
{
    const int folder = kind == EMediaFolder::Music      ? CSIDL_MYMUSIC
                       : kind == EMediaFolder::Projects ? CSIDL_PERSONAL
                                                        : CSIDL_MYPICTURES;
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

std::wstring DialogStartFolder(IAppSettings* settings, EMediaFolder kind)
{
    if (settings) {
        wchar_t last[MAX_PATH] = {};
        if (settings->GetString(SettingName(kind), last, MAX_PATH, 0) == S_OK && last[0] && ::PathIsDirectoryW(last))
            return last;
    }
    return UserMediaFolder(kind);
}

void RememberDialogFolder(IAppSettings* settings, EMediaFolder kind, const std::vector<std::wstring>& chosen)
{
    if (!settings || chosen.empty())
        return;
    const std::wstring& first = chosen.front();
    const size_t slash = first.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash == 0)
        return;
    // A drive root keeps its backslash ("C:\").
    const std::wstring folder = first.substr(0, slash > 0 && first[slash - 1] == L':' ? slash + 1 : slash);
    settings->SetString(SettingName(kind), folder.c_str(), 0);
}

void RememberPickedFolder(IAppSettings* settings, EMediaFolder kind, const std::wstring& folder)
{
    if (settings && !folder.empty())
        settings->SetString(SettingName(kind), folder.c_str(), 0);
}

} // namespace nsMedia
