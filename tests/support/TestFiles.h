// Scratch folders and files for tests: each test gets a fresh folder under the temp path.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// A folder that exists for the lifetime of the object and is removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& Path() const { return m_path; } // with a trailing backslash
    std::wstring File(const std::wstring& name) const { return m_path + name; }

private:
    std::wstring m_path;
};

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
void RemoveTree(const std::wstring& folder);

// Folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

} // namespace testsupport
