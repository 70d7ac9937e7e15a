// The library's one export.
#include "modules/Streamlift/DownloadEngine.h"

extern "C" __declspec(dllexport) IDownloadEngine* DllCreateObject()
{
    return new nsStreamlift::CDownloadEngine();
}
