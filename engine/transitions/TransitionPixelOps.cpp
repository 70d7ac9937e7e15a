// Blending loops.
#include "engine/transitions/TransitionPixelOps.h"

#include <algorithm>
#include <cmath>

#include "common/AreaResample.h"

// Holds two separate ways of mixing pictures. BlendPixelsExact weighs two equally large pixel
// arrays and divides through CExactDivider. For scaled drawing, CPictureLevels prepares ever
// smaller copies of a picture once, and BlendScaledIntoBox picks the fitting copy, samples it
// bilinearly and mixes it into the target. Level 0 borrows the canvas's own pixels, so that canvas
// must outlive the levels.
CExactDivider::CExactDivider(uint32_t divisor) : m_divisor(divisor == 0 ? 1 : divisor)
{
    // floor(x * ceil(2^24 / n) / 2^24) = floor(x / n) while 255 n^2 <= 2^24, and x * inverse < 2^32.
    if (m_divisor <= 256) {
        // Rounded up, as a reciprocal rounded down would give one too little at exact multiples.
        // For n = 10 it is 1677722: 99 gives 9 and 100 gives 10. At 257 the bound 255 n^2 passes
        // 2^24, hence the limit of 256.
        m_inverse = ((1u << kShift) + m_divisor - 1) / m_divisor;
        m_fast = true;
    }
}

void BlendPixelsExact(const DWORD* from, const DWORD* to, DWORD* out, size_t count, int fromWeight, int toWeight,
                      int steps)
{
    const CExactDivider divider(static_cast<uint32_t>(steps));
    const uint32_t wf = static_cast<uint32_t>(fromWeight);
    const uint32_t wt = static_cast<uint32_t>(toWeight);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t f = from[i];
        const uint32_t t = to[i];
        // The weights must not be negative or add up to more than steps, or a result could pass
        // 255 and spill into the next channel. With steps 10 and weights 3 and 7, to 200 and from
        // 100 give 1300 / 10 = 130.
        const uint32_t b = divider.Divide((t & 0xFF) * wt + (f & 0xFF) * wf);
        const uint32_t g = divider.Divide(((t >> 8) & 0xFF) * wt + ((f >> 8) & 0xFF) * wf);
        const uint32_t r = divider.Divide(((t >> 16) & 0xFF) * wt + ((f >> 16) & 0xFF) * wf);
        out[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

CPictureLevels::CPictureLevels(const CFrameCanvas& picture)
{
    if (!picture.IsValid())
        return;
    GdiFlush();
    m_levels.push_back({picture.Width(), picture.Height(), picture.Bits()});
    // Halves down to a single pixel, with neither side falling below 1: 5 x 3 becomes 2 x 1, then
    // 1 x 1.
    while (m_levels.back().width > 1 || m_levels.back().height > 1) {
        const SLevel previous = m_levels.back();
        SLevel next{std::max(previous.width / 2, 1), std::max(previous.height / 2, 1), nullptr};
        std::vector<DWORD> pixels(static_cast<size_t>(next.width) * next.height);
        const PixelRowReader row = [&previous](int y) {
            return previous.pixels + static_cast<size_t>(y) * previous.width;
        };
        // If resampling fails, the levels built so far remain usable, and LevelFor settles for a
        // larger one.
        if (!ResampleByArea(previous.width, previous.height, row, pixels.data(), next.width, next.width, next.height,
                            EAreaAlpha::OverBlack))
            break;
        // Moving the vector into m_storage hands over its buffer without relocating it, so this
        // pointer stays valid.
        next.pixels = pixels.data();
        m_storage.push_back(std::move(pixels));
        m_levels.push_back(next);
    }
}

CPictureLevels::SLevel CPictureLevels::LevelFor(int width, int height) const
{
    if (m_levels.empty())
        return {};
    // Starting at the full picture means a request larger than it gets level 0, to be scaled up.
    // For 640 x 480 and a request of 200 x 150 the 320 x 240 level is chosen, since 160 x 120 is
    // too small.
    size_t chosen = 0;
    while (chosen + 1 < m_levels.size() && m_levels[chosen + 1].width >= width && m_levels[chosen + 1].height >= height)
        ++chosen;
    return m_levels[chosen];
}

namespace {

// Source position and weight (0..256) of the next sample, per target column or row.
struct SSample {
    int first;
    int second;
    uint32_t weight;
};

std::vector<SSample> Samples(int targetLength, int sourceLength)
{
    std::vector<SSample> samples(targetLength);
    const double scale = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        // Matches pixel centres. Scaling 4 pixels to 2 puts the first sample at 0.5, halfway
        // between pixels 0 and 1, with weight 128. The clamp holds samples near the borders on the
        // edge pixel when enlarging.
        const double position = std::clamp((i + 0.5) * scale - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(position);
        samples[i].first = first;
        samples[i].second = std::min(first + 1, sourceLength - 1);
        // Rounding can yield 256 itself, which Mix accepts as all of the second pixel.
        samples[i].weight = static_cast<uint32_t>((position - first) * 256.0 + 0.5);
    }
    return samples;
}

// a + (b - a) x w / 256 for the four bytes at once, two by two.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w)
{
    // The two weights add up to 256, so a channel reaches at most 255 x 256 = 65280 and fits its
    // 16-bit lane without carrying into its neighbour. A weight above 256 would wrap here.
    const uint32_t keep = 256 - w;
    const uint32_t redBlue = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    // These bytes were shifted down before the multiplication, so the products already end in the
    // right place and need no shift back.
    const uint32_t alphaGreen = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}

} // namespace

void BlendScaledIntoBox(CFrameCanvas& target, const CPictureLevels& picture, const RECT& box, int weight)
{
    const int boxWidth = box.right - box.left;
    const int boxHeight = box.bottom - box.top;
    if (!target.IsValid() || boxWidth <= 0 || boxHeight <= 0 || weight <= 0)
        return;
    const CPictureLevels::SLevel level = picture.LevelFor(boxWidth, boxHeight);
    if (!level.pixels)
        return;
    const uint32_t w = static_cast<uint32_t>(std::min(weight, 256));
    // Samples are laid out for the whole box, not its visible part, so cutting at the target's
    // edge does not shift the picture: with box.left at -50, target column 0 reads sample 50.
    const std::vector<SSample> columns = Samples(boxWidth, level.width);
    const std::vector<SSample> rows = Samples(boxHeight, level.height);
    const int left = std::max<int>(box.left, 0);
    const int right = std::min<int>(box.right, target.Width());
    const int top = std::max<int>(box.top, 0);
    const int bottom = std::min<int>(box.bottom, target.Height());
    GdiFlush();
    for (int y = top; y < bottom; ++y) {
        const SSample& row = rows[y - box.top];
        const DWORD* upper = level.pixels + static_cast<size_t>(row.first) * level.width;
        const DWORD* lower = level.pixels + static_cast<size_t>(row.second) * level.width;
        DWORD* out = target.Row(y);
        for (int x = left; x < right; ++x) {
            const SSample& column = columns[x - box.left];
            const uint32_t above = Mix(upper[column.first], upper[column.second], column.weight);
            const uint32_t below = Mix(lower[column.first], lower[column.second], column.weight);
            // Two horizontal mixes and a vertical one give the scaled pixel, which is then weighed
            // against the target; at w = 256 it replaces the target's colour.
            out[x] = Mix(out[x], Mix(above, below, row.weight), w) | 0xFF000000u;
        }
    }
}
