// Template packages: a downloaded template is a data file the program reads itself, never a
// program it runs. Layout (little-endian):
//   "VTPK", u32 version 1, u32 entry count,
//   per entry: u16 name length in UTF-16 units, the name (a relative path with "\" or "/"),
//              u32 byte count, the bytes,
//   u32 CRC-32 (zlib polynomial) of everything before it.
// A package holds one title folder: "Template.xml" at its root, with its pictures and fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nsTitleNav {

inline constexpr size_t kMaxPackageEntries = 4096;
inline constexpr uint32_t kMaxPackageEntryBytes = 64u * 1024 * 1024;
inline constexpr size_t kMaxPackageNameLength = 200;
inline constexpr uint64_t kMaxPackageBytes = 300ull * 1024 * 1024;

struct SPackageEntry {
    std::wstring name;
    std::string bytes;
};

// The package's bytes, for the tools and tests that make packages.
std::string WriteTemplatePackage(const std::vector<SPackageEntry>& entries);

// Reads and checks a whole package: the layout, the checksum, every name (relative, no "..", no
// drive, no device name such as "nul.png" or "COM1", a file kind a template uses), no name twice
// (ignoring case), every font sound, "Template.xml" present and describing at least one title.
// False with a sentence that says why.
bool ReadTemplatePackage(const std::string& bytes, std::vector<SPackageEntry>& entries, std::wstring& problem);

// What an install cost: package bytes read (both passes), the most package bytes held at once,
// and the folders asked of the file system.
struct SInstallWork {
    uint64_t bytesRead = 0;
    size_t largestHeld = 0;
    size_t folderRequests = 0;
    size_t foldersByHostPath = 0; // of those, made by Wine's host path (PackageFolders.h)
};

// How an install running on a worker reports and is stopped; every part may be left empty.
struct SInstallControl {
    std::function<void(int percent)> progress; // 0 to 100, on the installing thread
    std::function<bool()> cancelled;           // asked after every block read
    SInstallWork* work = nullptr;
};

// Installs the package file as the title folder `folderName` under "<templateFolder>\Title":
// the package is checked whole (read in blocks, its checksum computed while reading), then its
// files are written beside the folder and put in place in one rename, replacing an older folder
// of that name only when the new one is complete. Returns the installed "Template.xml" path, or
// empty with the reason; nothing is left of a failed or cancelled install.
std::wstring InstallTemplatePackage(const std::wstring& packagePath, const std::wstring& templateFolder,
                                    const std::wstring& folderName, std::wstring& problem,
                                    const SInstallControl& control = {});

// Removes an installed title folder again (a template the store could not load).
void RemoveTitleFolder(const std::wstring& templateFolder, const std::wstring& folderName);

} // namespace nsTitleNav
