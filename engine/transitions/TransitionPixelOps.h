// Pixel loops of the kinds that mix two pictures: the cross-fade's exact integer blend and the
// zooms' scaled picture blended into a box.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/canvas/FrameCanvas.h"

// Exact floor(x / n) for 0 <= x <= 255 n by a multiply and a shift, for n up to 256; plain division
// beyond that.
class CExactDivider {
public:
    explicit CExactDivider(uint32_t divisor);
    uint32_t Divide(uint32_t value) const { return m_fast ? (value * m_inverse) >> kShift : value / m_divisor; }

private:
    static constexpr uint32_t kShift = 24;
    uint32_t m_divisor;
    uint32_t m_inverse = 0;
    bool m_fast = false;
};

// out = (to x toWeight + from x fromWeight) / steps for blue, green and red of every pixel, integer
// division; the alpha byte becomes opaque.
void BlendPixelsExact(const DWORD* from, const DWORD* to, DWORD* out, size_t count, int fromWeight, int toWeight,
                      int steps);

// A picture with its halvings (each level the area mean of the one before), for drawing it smaller
// without aliasing.
class CPictureLevels {
public:
    explicit CPictureLevels(const CFrameCanvas& picture);
    CPictureLevels(const CPictureLevels&) = delete;
    CPictureLevels& operator=(const CPictureLevels&) = delete;

    struct SLevel {
        int width = 0;
        int height = 0;
        const DWORD* pixels = nullptr;
    };
    // The smallest level still at least as large as the given size.
    SLevel LevelFor(int width, int height) const;
    size_t LevelCount() const { return m_levels.size(); }

private:
    std::vector<SLevel> m_levels;
    std::vector<std::vector<DWORD>> m_storage;
};

// Draws the whole picture scaled (bilinear from the fitting level) into `box` of the target and
// blends it over what the target holds with `weight` of 0..256. The box is cut to the target.
void BlendScaledIntoBox(CFrameCanvas& target, const CPictureLevels& picture, const RECT& box, int weight);
