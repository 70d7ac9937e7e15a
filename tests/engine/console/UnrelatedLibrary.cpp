// A library that loads but has none of the MediaInfo entry points.
#include <windows.h>

extern "C" __declspec(dllexport) int UnrelatedEntryPoint()
{
    return 1;
}
