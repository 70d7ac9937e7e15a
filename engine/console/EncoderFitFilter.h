// The encoder's filters that fit a video inside a frame, shared by the production's clips and the
// frame-capture module's grabs, so that a clip and the frames grabbed from it have one shape.
#pragma once

#include <string>

// Fitted inside W x H, padded with black, square pixels, in the pictures' full range and BT.601
// matrix (converted by the scaler rather than by a pass of its own): the text of one -vf argument, unquoted.
std::wstring FitIntoFrameFilterChain(int width, int height);
