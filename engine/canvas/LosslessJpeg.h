// Lossless JPEG (the standard's predictive process, SOF3) of a canvas: the still picture of a slide
// goes to the encoder exactly as it was drawn, and the encoder's JPEG decoder reads it beside the
// baseline frame files, so the final encode is the only lossy step a still picture goes through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compresses top-down 32-bit pixels (0xAARRGGBB, the alpha ignored) as three 8-bit components
// R, G, B without loss: predictor 6 (above plus half the left's gradient), one Huffman table made
// for the picture. False (and `jpeg` empty) on a bad size.
bool EncodeLosslessJpeg(const uint32_t* pixels, int width, int height, int strideBytes, std::vector<uint8_t>& jpeg);
