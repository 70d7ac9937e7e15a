// How much sound or picture a file really decodes to: a header may claim seconds where the data
// holds a few milliseconds, or give no length at all.
#pragma once

#include <string>

// Milliseconds of sound the encoder decodes from `path`, counted up to `limitMs` (a longer file
// gives `limitMs` at most); -1 when the encoder cannot be started, so nothing can be judged.
int DecodedSoundMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs);
// The same for the file's first video stream.
int DecodedVideoMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs);

// Whether a clip has sound to make its own from: the encoder decides, by decoding some of it, where
// MediaInfo (which goes by the file's name) finds no audio stream, as for a program stream named
// .m2v; where MediaInfo finds one, the clip's encoder reads it. Without an encoder to ask, only a
// file MediaInfo could not read (-1) counts as having sound.
bool EncoderReadsSound(const std::wstring& path, int mediaInfoAudioStreams);
