// The process-wide cache of the small pictures the profile pickers show: icons (".ico") and
// pictures (".png") by name from the "Icons" folder of the current skin.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <map>
#include <memory>
#include <string>

class CIconManager {
public:
    CIconManager() = default;
    virtual ~CIconManager();
    CIconManager(const CIconManager&) = delete;
    CIconManager& operator=(const CIconManager&) = delete;

    // The one manager of the program, made on first use and never destroyed (user-interface
    // thread only).
    static CIconManager& GetInstance();

    // The skin folder whose "Icons" sub-folder holds the pictures. A later change does not empty
    // the cache: names loaded already keep their first pictures.
    void SetFolder(const std::wstring& folder) { m_folder = folder; }
    const std::wstring& GetFolder() const { return m_folder; }

    // Names are taken exactly as given (case-sensitive). Null when the file is missing or does
    // not load; such names are looked up again on the next request.
    HICON GetIcon(const std::wstring& name);
    Gdiplus::Image* GetImage(const std::wstring& name);

    HICON LookupOrLoadIcon(const std::wstring& name, const std::wstring& file);
    Gdiplus::Image* LookupOrLoadImage(const std::wstring& name, const std::wstring& file);

    // How many files were read, for tests of the cache.
    int GetLoadCount() const { return m_loads; }

private:
    std::wstring IconFile(const std::wstring& name, const wchar_t* extension) const;

    // A picture decoded from a copy of the file in memory, so that the file stays free.
    struct SImage {
        SImage() = default;
        SImage(const SImage&) = delete;
        SImage& operator=(const SImage&) = delete;
        ~SImage();
        IStream* stream = nullptr;
        std::unique_ptr<Gdiplus::Image> image;
    };

    std::map<std::wstring, HICON> m_icons; // shared icons: they stay with the system
    std::map<std::wstring, std::unique_ptr<SImage>> m_images;
    std::wstring m_folder;
    int m_loads = 0;
};
