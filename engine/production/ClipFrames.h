// The first and the last frame of a video slide's clip, for the transitions beside it: the clip's
// frames are JPEG pictures already, so they are copied out of the file as they are.
#pragma once

#include <string>

// Writes the clip's first (or last) JPEG frame to `jpegPath`; false when the clip holds none.
bool CopyClipFrame(const std::wstring& clip, bool last, const std::wstring& jpegPath);
