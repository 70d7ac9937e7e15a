// What the final encode makes of the run's frames for the players a video is made for: the colour
// range and matrix players assume for its size, and the display shape of DVD frame sizes. Shared by
// the production's built-in command, the conversion module and the drawing of the frames.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// HD sizes (1280 wide or more, or more than 576 rows) are shown with the BT.709 matrix, the others
// with BT.601's.
bool IsHdFrameSize(int width, int height);

// The display aspect a DVD player shows a DVD frame size at: 16:9 (anamorphic) for 720x576 and
// 720x480, 4:3 for 352x576 and 352x480; false for every other size, whose pixels are square.
bool DvdDisplayAspect(int width, int height, SIZE* aspect);

// The square-pixel frame the run draws for an output size: the size itself, or for a DVD size its
// display shape at its height (1024x576 for a 16:9 720x576), which the final encode squeezes.
SIZE DrawnFrameSize(int width, int height);

// The final encode's picture options for an output of width x height made from the run's frames
// (drawn at DrawnFrameSize, full range, BT.601, as the JPEG frames are): one filter pass that
// squeezes DVD frames and converts to limited range with the size's matrix, the pixel format, the
// colour tags and the display aspect. A codec that cannot say its matrix (MPEG-4 part 2, WMV, FLV,
// H.263, VP8) is decoded as BT.601 whatever its size, so it is converted to BT.601.
std::wstring FinalPictureOptions(int width, int height, bool codecSaysMatrix = true);

// Whether the stream of a profile's video codec (case ignored) carries its colour matrix.
bool CodecSaysMatrix(std::wstring_view profileVideoCodec);
