// The folders a template package's files lie in, made below the install's staging folder, each
// asked of the file system once. Under Wine a folder made by its Windows path costs a search
// through every name of its parent for another spelling, so a package of thousands of folders
// side by side took time by the square of their number (4,094 folders: 8 s). Wine also takes the
// host's own path of a folder ("\??\unix\..."), which it uses as given: past the first few hundred
// folders (before them the search costs less than finding that path), the folders are made that
// way when that path names the staging folder itself, and by their Windows path otherwise (on
// Windows, or for any folder the host path could not make). Both make the same folders.
#pragma once

#include <set>
#include <string>

namespace nsTitleNav {

class CPackageFolders {
public:
    enum class EPath { HostWhenThere, WindowsOnly };
    // Folders made by their Windows path before the host path is looked up.
    static constexpr size_t kWindowsPathFolders = 256;

    CPackageFolders(const std::wstring& root, EPath path = EPath::HostWhenThere,
                    size_t windowsPathFolders = kWindowsPathFolders);
    CPackageFolders(const CPackageFolders&) = delete;
    CPackageFolders& operator=(const CPackageFolders&) = delete;

    // Makes every folder of the relative file name ("a\b\c.png": "a" and "a\b") not made yet; the
    // name is one the package check passed (no "..", drive, stream or device).
    bool MakeFor(const std::wstring& relativeFile);

    // Folders asked of the file system, and how many of them through the host path.
    size_t GetRequests() const { return m_requests; }
    size_t GetMadeByHostPath() const { return m_byHostPath; }
    // True when the folders are made by the host path (looked up at the first call).
    bool UsesHostPath();

private:
    bool Make(const std::wstring& folder);
    bool MakeByHostPath(const std::wstring& folder);

    std::wstring m_root;
    size_t m_windowsPathFolders;
    bool m_hostLookedUp;           // or not wanted
    std::wstring m_hostRoot;       // "\??\unix\..." of the root, or empty
    std::set<std::wstring> m_made; // lower-cased: one folder for every spelling
    size_t m_requests = 0;
    size_t m_byHostPath = 0;
};

} // namespace nsTitleNav
