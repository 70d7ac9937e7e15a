// The library's entry: "DllCreateObject" hands out the library's one upload object.
#include "modules/Setkeeper/SetkeeperModule.h"
#include "modules/socialpost/SocialPost.h"

extern "C" ISocialPost* DllCreateObject()
{
    try {
        // Never deleted: a cancelled transfer may still be ending when the process exits.
        static CSocialPost* object =
            new CSocialPost({SSetkeeperPlaces::ForProduct().settingsFile, {}}, ProductDebugOutput());
        return object;
    } catch (...) {
        return nullptr;
    }
}
