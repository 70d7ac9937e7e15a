// The library's entry: ordinal 1 makes the module object, which reads the product file beside it.
#include "modules/Buildmark/BuildmarkModule.h"

extern "C" IMorviAppModule* CreateAppModule()
{
    try {
        const std::wstring folder = LibraryFolderOf(reinterpret_cast<const void*>(&CreateAppModule));
        return new CBuildmarkModule(folder + CProductInfo::kFileName, ProductDebugOutput());
    } catch (...) {
        return nullptr;
    }
}
