// Thread entries of a production run. The frame grab and the build steps come with the production run;
// until then a run grabs nothing and ends at once.
#include "engine/CreateVideoDispat.h"

DWORD WINAPI CCreateVideoDispat::GrabVideoFramesThread(void* dispatcher)
{
    return 1;
}

DWORD WINAPI CCreateVideoDispat::BuildThread(void* dispatcher)
{
    return 0;
}
