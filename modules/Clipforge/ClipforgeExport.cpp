// The library's entry: ordinal 1 makes the module object.
#include "modules/Clipforge/ClipforgeModule.h"

extern "C" IMorviAppModule* CreateAppModule()
{
    try {
        return new CClipforgeModule(ProductDebugOutput());
    } catch (...) {
        return nullptr;
    }
}
