// Frame files written by libjpeg-turbo's SIMD encoder: a 1280x720 frame takes a few milliseconds,
// where GDI+ under Wine takes about thirty and ignores any quality asked of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The quality of every frame file: above what GDI+ writes (its fixed 75), so no frame loses detail
// against the frames the system wrote before, with the same 4:2:0 chroma.
constexpr int kFrameJpegQuality = 90;

// Compresses top-down 32-bit pixels (0xAARRGGBB, the alpha ignored) into a JPEG file image.
// `strideBytes` is the distance between rows. False (and `jpeg` empty) on a bad size or an
// encoder failure.
bool EncodeJpeg(const uint32_t* pixels, int width, int height, int strideBytes, int quality,
                std::vector<uint8_t>& jpeg);

// Writes bytes to a file, replacing it; false when it cannot be created or written whole.
bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);
