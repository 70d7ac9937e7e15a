// Loads a library of the program folder and keeps the object its "DllCreateObject" export makes.
#pragma once

#include <string>

#include "common/Handle.h"

class CDllObjectLoader {
public:
    explicit CDllObjectLoader(const char* libraryName);
    CDllObjectLoader(const CDllObjectLoader&) = delete;
    CDllObjectLoader& operator=(const CDllObjectLoader&) = delete;
    // The library stays loaded for the life of the process: its object may still be in use at exit.
    ~CDllObjectLoader() { m_library.Detach(); }

    void* Object() const { return m_object; }
    const std::string& Folder() const { return m_folder; }

    // The program folder with its trailing backslash, in the ANSI code page.
    static void SetModuleFolder(CDllObjectLoader& loader);

private:
    void* m_object = nullptr;
    nsWin::CLibrary m_library;
    std::string m_folder;
};
