// Area averaging: separable box filter with fractional coverage, in premultiplied alpha.
#include "common/AreaResample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Which source pixels one target pixel covers along one axis, and how much of each.
struct SAxisSpan {
    int first = 0;
    int count = 0;
    size_t weights = 0; // offset into the weight list
};

class CAxisWeights {
public:
    CAxisWeights(int sourceLength, int targetLength)
    {
        const double scale = static_cast<double>(sourceLength) / targetLength;
        m_spans.resize(targetLength);
        for (int o = 0; o < targetLength; ++o) {
            const double start = o * scale;
            const double end = std::min((o + 1) * scale, static_cast<double>(sourceLength));
            const int first = std::clamp(static_cast<int>(std::floor(start)), 0, sourceLength - 1);
            const int last = std::clamp(static_cast<int>(std::ceil(end)) - 1, first, sourceLength - 1);
            SAxisSpan& span = m_spans[o];
            span.first = first;
            span.weights = m_weights.size();
            double total = 0.0;
            for (int i = first; i <= last; ++i) {
                const double covered = std::min(end, i + 1.0) - std::max(start, static_cast<double>(i));
                m_weights.push_back(static_cast<float>(std::max(covered, 0.0)));
                total += std::max(covered, 0.0);
            }
            span.count = last - first + 1;
            // Normalised, so that rounding of the interval ends cannot shift the mean.
            for (int k = 0; k < span.count; ++k)
                m_weights[span.weights + k] = total > 0.0 ? static_cast<float>(m_weights[span.weights + k] / total)
                                                          : 1.0f / span.count;
        }
    }
    const SAxisSpan& Span(int o) const { return m_spans[o]; }
    const float* Weights(const SAxisSpan& span) const { return m_weights.data() + span.weights; }

private:
    std::vector<SAxisSpan> m_spans;
    std::vector<float> m_weights;
};

// One source row averaged horizontally: four premultiplied floats per target pixel.
class CHorizontalRows {
public:
    CHorizontalRows(int sourceWidth, int targetWidth, const PixelRowReader& reader)
        : m_axis(sourceWidth, targetWidth), m_sourceWidth(sourceWidth), m_targetWidth(targetWidth), m_reader(reader),
          m_premultiplied(static_cast<size_t>(sourceWidth) * 4)
    {
        for (auto& slot : m_slots)
            slot.values.resize(static_cast<size_t>(targetWidth) * 4);
    }

    // Rows are asked for in increasing order, with at most the previous one asked again.
    const float* Row(int y)
    {
        for (auto& slot : m_slots)
            if (slot.row == y)
                return slot.values.data();
        SSlot& slot = m_slots[0].row < m_slots[1].row ? m_slots[0] : m_slots[1];
        const DWORD* pixels = m_reader(y);
        if (!pixels)
            return nullptr;
        Premultiply(pixels);
        Average(slot.values.data());
        slot.row = y;
        return slot.values.data();
    }

private:
    struct SSlot {
        int row = -1;
        std::vector<float> values;
    };

    void Premultiply(const DWORD* pixels)
    {
        float* out = m_premultiplied.data();
        for (int x = 0; x < m_sourceWidth; ++x) {
            const DWORD p = pixels[x];
            const float alpha = static_cast<float>(p >> 24);
            const float scale = alpha * (1.0f / 255.0f);
            out[0] = static_cast<float>(p & 0xFF) * scale;
            out[1] = static_cast<float>((p >> 8) & 0xFF) * scale;
            out[2] = static_cast<float>((p >> 16) & 0xFF) * scale;
            out[3] = alpha;
            out += 4;
        }
    }

    void Average(float* out) const
    {
        for (int o = 0; o < m_targetWidth; ++o) {
            const SAxisSpan& span = m_axis.Span(o);
            const float* weights = m_axis.Weights(span);
            const float* in = m_premultiplied.data() + static_cast<size_t>(span.first) * 4;
            float b = 0, g = 0, r = 0, a = 0;
            for (int k = 0; k < span.count; ++k) {
                const float w = weights[k];
                b += in[0] * w;
                g += in[1] * w;
                r += in[2] * w;
                a += in[3] * w;
                in += 4;
            }
            out[0] = b;
            out[1] = g;
            out[2] = r;
            out[3] = a;
            out += 4;
        }
    }

    CAxisWeights m_axis;
    int m_sourceWidth;
    int m_targetWidth;
    const PixelRowReader& m_reader;
    std::vector<float> m_premultiplied;
    SSlot m_slots[2];
};

inline DWORD ToByte(float value)
{
    return static_cast<DWORD>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

DWORD StorePixel(const float* sum, EAreaAlpha alpha)
{
    if (alpha == EAreaAlpha::OverBlack)
        return 0xFF000000 | (ToByte(sum[2]) << 16) | (ToByte(sum[1]) << 8) | ToByte(sum[0]);
    const float a = sum[3];
    if (a < 0.5f)
        return 0;
    const float scale = 255.0f / a;
    return (ToByte(a) << 24) | (ToByte(sum[2] * scale) << 16) | (ToByte(sum[1] * scale) << 8) | ToByte(sum[0] * scale);
}

// Reads a GDI+ bitmap as 32-bit ARGB rows, a band of rows at a time.
class CBandReader {
public:
    explicit CBandReader(Gdiplus::Bitmap& bitmap) : m_bitmap(bitmap), m_width(static_cast<int>(bitmap.GetWidth())),
                                                    m_height(static_cast<int>(bitmap.GetHeight())) {}
    ~CBandReader() { Unlock(); }
    CBandReader(const CBandReader&) = delete;
    CBandReader& operator=(const CBandReader&) = delete;

    const DWORD* Row(int y)
    {
        if (y < 0 || y >= m_height)
            return nullptr;
        if (!m_locked || y < m_top || y >= m_top + static_cast<int>(m_data.Height)) {
            Unlock();
            Gdiplus::Rect band(0, y, m_width, std::min(kBandRows, m_height - y));
            if (m_bitmap.LockBits(&band, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &m_data) != Gdiplus::Ok)
                return nullptr;
            m_locked = true;
            m_top = y;
        }
        return reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(m_data.Scan0) +
                                              static_cast<ptrdiff_t>(y - m_top) * m_data.Stride);
    }

private:
    static constexpr int kBandRows = 64;

    void Unlock()
    {
        if (m_locked)
            m_bitmap.UnlockBits(&m_data);
        m_locked = false;
    }

    Gdiplus::Bitmap& m_bitmap;
    int m_width;
    int m_height;
    Gdiplus::BitmapData m_data{};
    bool m_locked = false;
    int m_top = 0;
};

} // namespace

bool ResampleByArea(int sourceWidth, int sourceHeight, const PixelRowReader& readRow, DWORD* target,
                    int targetStride, int targetWidth, int targetHeight, EAreaAlpha alpha)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0 || !target ||
        targetStride < targetWidth)
        return false;
    CHorizontalRows rows(sourceWidth, targetWidth, readRow);
    const CAxisWeights vertical(sourceHeight, targetHeight);
    std::vector<float> sum(static_cast<size_t>(targetWidth) * 4);
    for (int oy = 0; oy < targetHeight; ++oy) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const SAxisSpan& span = vertical.Span(oy);
        const float* weights = vertical.Weights(span);
        for (int k = 0; k < span.count; ++k) {
            const float* row = rows.Row(span.first + k);
            if (!row)
                return false;
            const float w = weights[k];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += row[i] * w;
        }
        DWORD* out = target + static_cast<size_t>(oy) * targetStride;
        for (int ox = 0; ox < targetWidth; ++ox)
            out[ox] = StorePixel(&sum[static_cast<size_t>(ox) * 4], alpha);
    }
    return true;
}

bool ResampleBitmapByArea(Gdiplus::Bitmap& source, DWORD* target, int targetStride, int targetWidth,
                          int targetHeight, EAreaAlpha alpha)
{
    CBandReader reader(source);
    const PixelRowReader readRow = [&reader](int y) { return reader.Row(y); };
    return ResampleByArea(static_cast<int>(source.GetWidth()), static_cast<int>(source.GetHeight()), readRow, target,
                          targetStride, targetWidth, targetHeight, alpha);
}

std::unique_ptr<Gdiplus::Bitmap> ShrinkBitmapByArea(Gdiplus::Bitmap& source, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> result(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
    if (result->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (result->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return nullptr;
    const bool ok = ResampleBitmapByArea(source, static_cast<DWORD*>(data.Scan0), data.Stride / 4, width, height,
                                         EAreaAlpha::Straight);
    result->UnlockBits(&data);
    return ok ? std::move(result) : nullptr;
}
