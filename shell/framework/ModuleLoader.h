// Loads one feature library onto the bus: its class objects first, then its module object.
#pragma once

#include "interfaces/MorviModule.h"

// FALSE when the library is missing, lacks ordinal 1 or makes no module object (the library is
// then freed), and when the last class registration made for it failed.
BOOL LoadAppModule(IMorviSoftBus* bus, const GUID& moduleId, const wchar_t* path);
