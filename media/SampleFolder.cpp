#include "media/SampleFolder.h"

#include "common/Helpers.h"
#include "media/PathParts.h"

#include <shlobj.h>

namespace nsMedia {

namespace {

constexpr wchar_t kSampleName[] = L"Sample Pictures";

bool HoldsPictures(const std::wstring& folder)
{
    for (const wchar_t* pattern : {L"\\*.jpg", L"\\*.jpeg", L"\\*.png", L"\\*.bmp", L"\\*.gif", L"\\*.tif"}) {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            return true;
        }
    }
    return false;
}

} // namespace

std::wstring SampleFolder()
{
    wchar_t pictures[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, pictures, CSIDL_COMMON_PICTURES | CSIDL_FLAG_CREATE, TRUE);
    const std::wstring common = std::wstring(pictures) + L"\\" + kSampleName;
    if (HoldsPictures(common))
        return common;
    const std::wstring shipped = GetModuleFolder() + kSampleName;
    return HoldsPictures(shipped) ? shipped : std::wstring();
}

bool HasSampleName(const std::wstring& path)
{
    return CompareStringOrdinal(GetPathLeaf(path.c_str()).c_str(), -1, kSampleName, -1, TRUE) == CSTR_EQUAL;
}

bool IsSameFolder(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(TrimTrailingBackslashes(a).c_str(), -1, TrimTrailingBackslashes(b).c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

std::wstring SampleFolderTitle(ILanguageManager* language, const wchar_t* section)
{
    wchar_t shown[ILanguageManager::kSmallestTextBuffer] = {};
    lstrcpynW(shown, kSampleName, ILanguageManager::kSmallestTextBuffer);
    if (language)
        language->TranslateText(shown, section, ILanguageManager::kSmallestTextBuffer);
    return shown;
}

} // namespace nsMedia
