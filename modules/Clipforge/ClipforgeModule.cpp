// The video-editing module object.
#include "modules/Clipforge/ClipforgeModule.h"

#include "modules/Clipforge/EditingObject.h"

CClipforgeModule::CClipforgeModule(IDebugOutput& debug)
{
    Classes().Add(ID_EditingObject, [&debug]() -> IMorviAppModule* { return new CEditingObject(debug); });
}
