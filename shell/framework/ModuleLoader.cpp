// The feature-library loader.
#include "shell/framework/ModuleLoader.h"

#include "common/Handle.h"

namespace {

struct SClassListing {
    int registered = 0;
    bool lastRegistrationFailed = false;
};

// Registers every class object the module's factory lists, until one cannot be made.
SClassListing RegisterClassObjects(IMorviSoftBus* bus, IMorviAppModule* module)
{
    SClassListing listing;
    void* answer = nullptr;
    if (FAILED(module->QueryInterface(IID_IMorviClassFactory, &answer)) || !answer)
        return listing;
    auto* factory = static_cast<IMorviClassFactory*>(answer);
    GUID ids[IMorviClassFactory::kMaxClassIds] = {};
    int count = IMorviClassFactory::kMaxClassIds;
    if (FAILED(factory->GetClassIds(ids, &count)) || count < 1)
        return listing;
    if (count > IMorviClassFactory::kMaxClassIds)
        count = IMorviClassFactory::kMaxClassIds;
    for (int i = 0; i < count; ++i) {
        IMorviAppModule* object = nullptr;
        if (FAILED(factory->CreateObject(ids[i], &object)) || !object)
            break;
        const bool registered = SUCCEEDED(bus->Register(ids[i], object, nullptr));
        if (registered)
            ++listing.registered;
        else
            object->Release(); // nobody else would ever own it
        listing.lastRegistrationFailed = !registered;
    }
    return listing;
}

} // namespace

BOOL LoadAppModule(IMorviSoftBus* bus, const GUID& moduleId, const wchar_t* path)
{
    if (!bus || !path || !*path)
        return FALSE;
    nsWin::CLibrary library;
    if (!library.Load(path))
        return FALSE;
    auto create = library.Proc<CreateAppModuleFunction>(MAKEINTRESOURCEA(1));
    if (!create)
        return FALSE;
    IMorviAppModule* module = create();
    if (!module)
        return FALSE;

    const SClassListing listing = RegisterClassObjects(bus, module);
    if (SUCCEEDED(bus->Register(moduleId, module, library.Get()))) {
        library.Detach(); // the bus frees it after releasing the module object
    } else {
        module->Release();
        // Class objects already on the bus run code of this library: it must stay loaded.
        if (listing.registered > 0)
            library.Detach();
    }
    return listing.lastRegistrationFailed ? FALSE : TRUE;
}
