// How much sound or picture a file really decodes to: a header may claim seconds where the data
// holds a few milliseconds, or give no length at all.
#pragma once

#include <string>

// Milliseconds of sound the encoder decodes from `path`, counted up to `limitMs` (a longer file
// gives `limitMs` at most); -1 when the encoder cannot be started, so nothing can be judged.
int DecodedSoundMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs);
// The same for the file's first video stream.
int DecodedVideoMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs);
