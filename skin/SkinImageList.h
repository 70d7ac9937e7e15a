// The image list of the skin: one picture holding many named images ([SKININFO] ImageList and
// [IMAGELISTINFO] of the skin folder's skin.ini).
#pragma once

#include "classlib/GdiObjects.h"

#include <string>
#include <vector>

namespace nsSkin {

class CSkinImageListManager {
public:
    CSkinImageListManager() = default;
    virtual ~CSkinImageListManager() = default;
    CSkinImageListManager(const CSkinImageListManager&) = delete;
    CSkinImageListManager& operator=(const CSkinImageListManager&) = delete;

    // Takes the folder of the path (the path itself when it is a folder), forgets the names and
    // loads the image list from that folder's skin.ini. Returns 1.
    int SetSkinPath(const std::wstring& path);
    void Load();
    // The folder's skin.ini: the image list is always read from that file.
    std::wstring GetIniPath() const;
    // The whole picture (possibly empty); `rect` gets the named image's rectangle, or empty.
    CBitmap* GetImage(const std::wstring& name, RECT& rect);
    // A new screen-compatible bitmap of the named image, owned by the caller; null when the name
    // is unknown or the picture is missing.
    HBITMAP CopyImage(const std::wstring& name) const;

    const std::wstring& GetSkinFolder() const { return m_folder; }
    size_t GetImageCount() const { return m_names.size(); }

private:
    int Find(const std::wstring& name) const;

    std::wstring m_folder;
    std::vector<std::wstring> m_names; // upper-cased
    std::vector<RECT> m_rects;
    CBitmap m_picture;
};

} // namespace nsSkin
