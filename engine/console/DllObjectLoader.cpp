// Loads a library of the program folder and keeps the object it makes.
#include "engine/console/DllObjectLoader.h"

#include "common/Helpers.h"

CDllObjectLoader::CDllObjectLoader(const char* libraryName)
{
    SetModuleFolder(*this);
    const std::string path = m_folder + (libraryName ? libraryName : "");
    m_library.Attach(LoadLibraryA(path.c_str()));
    using CreateObject = void* (*)();
    if (auto create = m_library.Proc<CreateObject>("DllCreateObject"))
        m_object = create();
}

void CDllObjectLoader::SetModuleFolder(CDllObjectLoader& loader)
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    loader.m_folder = FolderFromPath(std::string(path));
}
