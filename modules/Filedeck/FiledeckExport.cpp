// The library's entry: ordinal 1 makes the module object.
#include "modules/Filedeck/FiledeckModule.h"

extern "C" IMorviAppModule* CreateAppModule()
{
    try {
        return new CFiledeckModule(ProductDebugOutput());
    } catch (...) {
        return nullptr;
    }
}
