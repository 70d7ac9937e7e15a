// The encoder's fitting filters.
#include "engine/console/EncoderFitFilter.h"

#include "common/Format.h"

std::wstring FitIntoFrameFilterChain(int width, int height)
{
    return nsWin::Format(L"scale=%d:%d:force_original_aspect_ratio=decrease,format=yuvj420p,"
                         L"pad=%d:%d:(ow-iw)/2:(oh-ih)/2:black,setsar=1",
                         width, height, width, height);
}
