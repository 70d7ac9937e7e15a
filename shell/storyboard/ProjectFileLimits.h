// What a project file may hand to the storyboard: paths and texts that fit the fixed buffers they
// pass through, and sizes, times and kinds the production engine takes.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace nsProject {

// Paths pass through MAX_PATH buffers (the strips, the editors, the codec record).
constexpr size_t kMaxPathLength = MAX_PATH - 1;
// A title text and a font value ("face,size,style"; the face is read into 50 characters).
constexpr size_t kMaxTitleTextLength = 1024;
constexpr size_t kMaxFontLength = 100;

// The title is drawn into a 32-bit canvas of its own size, one frame every 40 ms.
constexpr int kMaxTitleSide = 4096;
// A title without a size cannot be drawn; it gets the size a template without one gets.
constexpr int kSalvagedTitleWidth = 640;
constexpr int kSalvagedTitleHeight = 480;
constexpr int kMaxTitleTimeMs = 10 * 60 * 1000;
constexpr int kMaxTitleStyle = 11;
constexpr int kMaxTransitionKind = 20;
constexpr int kMaxLocation = 4 * kMaxTitleSide;

// More than any show needs; a larger count is a damaged file, not a storyboard.
constexpr size_t kMaxSlides = 5000;
constexpr size_t kMaxMusic = 1000;
constexpr size_t kMaxTitleElements = 256;

inline int ClampValue(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

} // namespace nsProject
