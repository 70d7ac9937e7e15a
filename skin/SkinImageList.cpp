// The skin's image list.
#include "skin/SkinImageList.h"

#include "classlib/DC.h"
#include "classlib/Image.h"
#include "common/FileSystem.h"
#include "common/Helpers.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwctype>

namespace nsSkin {

namespace {

std::wstring UpperCased(std::wstring text)
{
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Joined by path-append rules in a 260-character buffer; empty when it does not fit.
std::wstring AppendPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.size() >= MAX_PATH || name.size() >= MAX_PATH)
        return std::wstring();
    wchar_t buffer[MAX_PATH] = {};
    lstrcpynW(buffer, folder.c_str(), MAX_PATH);
    if (!PathAppendW(buffer, name.c_str()))
        return std::wstring();
    return buffer;
}

} // namespace

int CSkinImageListManager::SetSkinPath(const std::wstring& path)
{
    m_names.clear();
    m_rects.clear();
    m_folder.clear();
    if (path.size() >= MAX_PATH)
        return 1; // a path that does not fit the buffers names no skin
    wchar_t buffer[MAX_PATH] = {};
    lstrcpynW(buffer, path.c_str(), MAX_PATH);
    const DWORD attributes = GetFileAttributesW(buffer);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        PathRemoveFileSpecW(buffer);
    m_folder = buffer;
    Load();
    return 1;
}

std::wstring CSkinImageListManager::GetIniPath() const
{
    return AppendPath(m_folder, L"skin.ini");
}

void CSkinImageListManager::Load()
{
    const CSkinIniFile ini(GetIniPath());
    const std::wstring pictureName = ini.GetString(L"SKININFO", L"ImageList", L"");
    const std::wstring picturePath = AppendPath(m_folder, pictureName);
    if (pictureName.empty() || !nsWin::IsExistingFile(picturePath) || !CImage::LoadInto(picturePath, m_picture))
        return; // the names stay empty and the previous picture stays
    std::vector<std::wstring> lines;
    ini.ReadSection(L"IMAGELISTINFO", lines);
    WalkSkinEntriesUntilGap(lines, [this](int, std::wstring value) {
        const std::wstring name = PopCommaToken(value);
        const int x = ReadSkinNumber(PopCommaToken(value));
        const int y = ReadSkinNumber(PopCommaToken(value));
        const int w = ReadSkinNumber(PopCommaToken(value));
        const int h = ReadSkinNumber(PopCommaToken(value));
        m_names.push_back(UpperCased(name));
        m_rects.push_back(RECT{x, y, x + w, y + h});
    });
}

int CSkinImageListManager::Find(const std::wstring& name) const
{
    for (size_t index = 0; index < m_names.size(); ++index)
        if (_wcsicmp(m_names[index].c_str(), name.c_str()) == 0)
            return static_cast<int>(index);
    return -1;
}

CBitmap* CSkinImageListManager::GetImage(const std::wstring& name, RECT& rect)
{
    SetRectEmpty(&rect);
    const int index = Find(name);
    if (index >= 0)
        rect = m_rects[static_cast<size_t>(index)];
    return &m_picture;
}

HBITMAP CSkinImageListManager::CopyImage(const std::wstring& name) const
{
    const int index = Find(name);
    if (index < 0 || !m_picture.IsValid())
        return nullptr;
    CClientDC screen(nullptr);
    return CopiedBitmapPart(screen, m_picture.Get(), &m_rects[static_cast<size_t>(index)]);
}

} // namespace nsSkin
