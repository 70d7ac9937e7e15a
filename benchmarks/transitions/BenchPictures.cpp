// Benchmark pictures.
#include "benchmarks/transitions/BenchPictures.h"

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/canvas/JpegOutput.h"

bool WriteBenchPicture(const std::wstring& path, int width, int height, int variant)
{
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    uint32_t noise = 2463534242u + variant;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double light = 0.55 + 0.45 * std::sin(3.1 * u + 2.0 * v + variant);
            const bool stripe = static_cast<int>((u + v * 0.3) * 40 + variant) % 7 == 0;
            const double grain = static_cast<double>(noise & 0x1F) - 16.0;
            const auto channel = [&](double base) {
                const double value = base * light + grain + (stripe ? 40.0 : 0.0);
                return static_cast<DWORD>(value < 0 ? 0 : value > 255 ? 255 : value);
            };
            const DWORD r = channel(variant ? 90 + 120 * v : 200 - 80 * u);
            const DWORD g = channel(variant ? 160 - 60 * u : 120 + 80 * v);
            const DWORD b = channel(variant ? 210 : 60 + 100 * u * v);
            pixels[static_cast<size_t>(y) * width + x] = 0xFF000000 | (r << 16) | (g << 8) | b;
        }
    }
    Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()));
    CLSID jpeg{};
    return GetJpegEncoderClsid(&jpeg) && bitmap.Save(path.c_str(), &jpeg, nullptr) == Gdiplus::Ok;
}
