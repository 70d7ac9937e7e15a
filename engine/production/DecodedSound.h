// How much sound a file really decodes to: a header may claim seconds where the data holds a few
// milliseconds.
#pragma once

#include <string>

// Milliseconds of sound the encoder decodes from `path`, counted up to `limitMs` (a longer file
// gives `limitMs` at most); -1 when the encoder cannot be started, so nothing can be judged.
int DecodedSoundMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs);
