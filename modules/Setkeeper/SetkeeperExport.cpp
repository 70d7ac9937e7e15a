// The library's entry: ordinal 1 makes the module object.
#include "modules/Setkeeper/SetkeeperModule.h"

extern "C" IMorviAppModule* CreateAppModule()
{
    static CDesktopUserActions actions;
    try {
        return new CSetkeeperModule(SSetkeeperPlaces::ForProduct(), actions, ProductDebugOutput());
    } catch (...) {
        return nullptr;
    }
}
