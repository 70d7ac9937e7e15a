// The library's entry: ordinal 1 makes the module object, which runs the encoder beside the program.
#include "modules/Framegrab/FramegrabModule.h"

extern "C" IMorviAppModule* CreateAppModule()
{
    try {
        const std::wstring folder = LibraryFolderOf(reinterpret_cast<const void*>(&CreateAppModule));
        return new CFramegrabModule(folder + L"encoder\\ffmpeg");
    } catch (...) {
        return nullptr;
    }
}
