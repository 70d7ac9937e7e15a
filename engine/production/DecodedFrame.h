// Whether the encoder can read a video's picture: a clip whose header is damaged can still name a
// video stream, and only a decode of its first frame tells.
#pragma once

#include <string>

// How long one look at a clip may take before it counts as unreadable.
inline constexpr unsigned long kFirstFrameLimitMs = 20000;

// 1 when the encoder decodes the first frame of the first video stream of `path`, 0 when it
// decodes none (or runs past `limitMs`), -1 when the encoder cannot be started, so nothing can be
// judged.
int DecodesFirstFrame(const std::wstring& encoderPath, const std::wstring& path,
                      unsigned long limitMs = kFirstFrameLimitMs);
