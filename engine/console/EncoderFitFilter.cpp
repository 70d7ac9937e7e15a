// The encoder's fitting filters.
#include "engine/console/EncoderFitFilter.h"

#include "common/Format.h"

std::wstring FitIntoFrameFilterChain(int width, int height)
{
    // BT.601 like the JPEG frames: a camera's BT.709 clip would otherwise keep its own matrix, and
    // its colours would shift beside the pictures once the final encode converts them all alike.
    // Rounded accurately: saturated colours lose up to 8 levels otherwise.
    return nsWin::Format(L"scale=%d:%d:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:"
                         L"flags=bicubic+accurate_rnd+full_chroma_int,"
                         L"format=yuvj420p,"
                         L"pad=%d:%d:(ow-iw)/2:(oh-ih)/2:black,setsar=1",
                         width, height, width, height);
}
