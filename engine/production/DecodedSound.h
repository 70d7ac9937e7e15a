// How much sound a file really decodes to: a header may claim seconds where the data holds a few
// milliseconds.
#pragma once

#include <string>

// Milliseconds of sound the encoder decodes from `path`, counted up to `limitMs` (a longer file
// gives `limitMs` at most); -1 when the encoder cannot be started, so nothing can be judged.
int DecodedSoundMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs);

// Whether the encoder reads sound from `path` (it decodes some of it), which is what a clip's sound
// is made from: MediaInfo goes by the file's name and reports none for a program stream named
// .m2v. When the encoder cannot be started, MediaInfo's count of audio streams decides.
bool EncoderReadsSound(const std::wstring& path, int mediaInfoAudioStreams);
