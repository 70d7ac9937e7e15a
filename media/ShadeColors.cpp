#include "media/ShadeColors.h"

namespace {

int ByteOf(DWORD colour, int index)
{
    return static_cast<int>((colour >> (8 * index)) & 0xFF);
}

} // namespace

void MakeShadeColors(DWORD base, int n, DWORD* out)
{
    if (n <= 0 || !out)
        return;
    for (int i = 0; i < n; ++i) {
        DWORD shade = 0;
        for (int b = 0; b < 3; ++b) {
            const int step = (ByteOf(base, b) - 191) / n;
            const int value = 191 + static_cast<int>(static_cast<float>(step) * static_cast<float>(i));
            shade |= static_cast<DWORD>(value & 0xFF) << (8 * b);
        }
        out[i] = shade;
    }
}

DWORD AverageColor3(DWORD a, DWORD b, DWORD c)
{
    DWORD average = 0;
    for (int i = 0; i < 3; ++i)
        average |= static_cast<DWORD>((ByteOf(a, i) + ByteOf(b, i) + ByteOf(c, i)) / 3) << (8 * i);
    return average;
}
