// The library's entry: ordinal 1 makes the module object.
#include "modules/Mediamorph/MediamorphModule.h"

extern "C" IMorviAppModule* CreateAppModule()
{
    try {
        return new CMediamorphModule();
    } catch (...) {
        return nullptr;
    }
}
