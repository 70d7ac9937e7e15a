// Area averaging: separable box filter with fractional coverage, in premultiplied alpha.
#include "common/AreaResample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Which source pixels one target pixel covers along one axis, and how much of each.
struct SAxisSpan {
    int first = 0;
    int count = 0;
    size_t weights = 0; // offset into the weight list
};

// Holds the spans of one axis, with their weights back to back in one list. For 5 source pixels
// onto 2, the scale is 2.5: target 0 covers 0 to 2.5 and gets the weights 0.4, 0.4, 0.2 for pixels
// 0 to 2, and target 1 gets 0.2, 0.4, 0.4 for pixels 2 to 4. Both lengths must be positive.
class CAxisWeights {
public:
    CAxisWeights(int sourceLength, int targetLength)
    {
        // Below 1 when the axis grows: 2 pixels onto 4 give 0.5, so each target pixel lies inside
        // one source pixel and takes it with weight 1.
        const double scale = static_cast<double>(sourceLength) / targetLength;
        m_spans.resize(targetLength);
        for (int o = 0; o < targetLength; ++o) {
            const double start = o * scale;
            const double end = std::min((o + 1) * scale, static_cast<double>(sourceLength));
            const int first = std::clamp(static_cast<int>(std::floor(start)), 0, sourceLength - 1);
            // The end is exclusive, hence ceil minus one: an end of 2.5 or of 3.0 both make pixel
            // 2 the last. The clamp to first leaves at least one pixel in each span.
            const int last = std::clamp(static_cast<int>(std::ceil(end)) - 1, first, sourceLength - 1);
            SAxisSpan& span = m_spans[o];
            span.first = first;
            // An offset and not a pointer, because the list may move in memory while it grows.
            span.weights = m_weights.size();
            double total = 0.0;
            for (int i = first; i <= last; ++i) {
                // The overlap of the target's interval with pixel i's interval, i to i + 1.
                // Rounding can make it slightly negative, so it is cut off at 0 below.
                const double covered = std::min(end, i + 1.0) - std::max(start, static_cast<double>(i));
                m_weights.push_back(static_cast<float>(std::max(covered, 0.0)));
                total += std::max(covered, 0.0);
            }
            span.count = last - first + 1;
            // Normalised, so that rounding of the interval ends cannot shift the mean.
            for (int k = 0; k < span.count; ++k)
                m_weights[span.weights + k] =
                    total > 0.0 ? static_cast<float>(m_weights[span.weights + k] / total) : 1.0f / span.count;
        }
    }
    const SAxisSpan& Span(int o) const { return m_spans[o]; }
    const float* Weights(const SAxisSpan& span) const { return m_weights.data() + span.weights; }

    // The target positions whose spans hold a source position in [from, to): the spans' first and
    // last positions both grow with the target position.
    SPixelRun TargetsOver(int from, int to) const
    {
        // Binary search for the first span that ends after from. With 5 pixels onto 2, source
        // pixel 2 lies in both spans, so the range 2 to 3 gives targets 0 to 2, end exclusive.
        const auto begin = std::partition_point(
            m_spans.begin(), m_spans.end(), [from](const SAxisSpan& span) { return span.first + span.count <= from; });
        const auto end =
            std::partition_point(begin, m_spans.end(), [to](const SAxisSpan& span) { return span.first < to; });
        return SPixelRun{static_cast<int>(begin - m_spans.begin()), static_cast<int>(end - m_spans.begin())};
    }

private:
    std::vector<SAxisSpan> m_spans;
    std::vector<float> m_weights;
};

// One source row averaged horizontally over some target columns: four premultiplied floats per
// target pixel, at the columns' places in a row of the target's width.
class CHorizontalRows {
public:
    // The reader is kept by reference and must outlive this object.
    CHorizontalRows(int sourceWidth, int targetWidth, const PixelRowReader& reader)
        : m_axis(sourceWidth, targetWidth), m_reader(reader), m_premultiplied(static_cast<size_t>(sourceWidth) * 4)
    {
        for (auto& slot : m_slots)
            slot.values.resize(static_cast<size_t>(targetWidth) * 4);
    }

    const CAxisWeights& Axis() const { return m_axis; }

    // The last two rows made are kept: shrinking asks for a row again for the next target row.
    const float* Row(int y, SPixelRun columns)
    {
        // The columns are part of the match, since a slot holds valid values only for the columns
        // it was made with.
        for (auto& slot : m_slots)
            if (slot.row == y && slot.columns.first == columns.first && slot.columns.last == columns.last)
                return slot.values.data();
        // Replaces the row made longer ago, which leaves the newer one for the next target row.
        SSlot& slot = m_slots[0].made < m_slots[1].made ? m_slots[0] : m_slots[1];
        const DWORD* pixels = m_reader(y);
        // Checked before the slot is touched, so a failed read leaves its old row and key
        // matching.
        if (!pixels)
            return nullptr;
        // Only the source pixels under the wanted columns are converted. The columns must not be
        // empty, as the last span is looked up at columns.last - 1.
        const SAxisSpan& last = m_axis.Span(columns.last - 1);
        Premultiply(pixels, m_axis.Span(columns.first).first, last.first + last.count);
        Average(slot.values.data(), columns);
        slot.row = y;
        slot.columns = columns;
        slot.made = ++m_made;
        return slot.values.data();
    }

private:
    struct SSlot {
        int row = -1;
        SPixelRun columns;
        // The value of m_made when the slot was filled, 0 for one never used; the smaller value
        // marks the older row.
        unsigned made = 0;
        std::vector<float> values;
    };

    // Colours are scaled by alpha so that transparent pixels add no colour to an average:
    // 0x80FF0000 becomes red 128 and alpha 128. Each pixel is stored as blue, green, red, alpha,
    // at its own place in the row.
    void Premultiply(const DWORD* pixels, int from, int to)
    {
        float* out = m_premultiplied.data() + static_cast<size_t>(from) * 4;
        for (int x = from; x < to; ++x) {
            const DWORD p = pixels[x];
            const float alpha = static_cast<float>(p >> 24);
            const float scale = alpha * (1.0f / 255.0f);
#if defined(__SSE2__)
            // The same products as below, four channels at once (alpha times one stays alpha).
            const __m128i zero = _mm_setzero_si128();
            // Interleaving with zero twice widens the four bytes to four 32-bit integers, blue in
            // the lowest lane.
            const __m128i channels =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero), zero);
            _mm_storeu_ps(out, _mm_mul_ps(_mm_cvtepi32_ps(channels), _mm_setr_ps(scale, scale, scale, 1.0f)));
#else
            out[0] = static_cast<float>(p & 0xFF) * scale;
            out[1] = static_cast<float>((p >> 8) & 0xFF) * scale;
            out[2] = static_cast<float>((p >> 16) & 0xFF) * scale;
            out[3] = alpha;
#endif
            out += 4;
        }
    }

    // Reads only what Premultiply has just filled for the same columns; the rest of
    // m_premultiplied may belong to an earlier row.
    void Average(float* row, SPixelRun columns) const
    {
        float* out = row + static_cast<size_t>(columns.first) * 4;
        for (int o = columns.first; o < columns.last; ++o) {
            const SAxisSpan& span = m_axis.Span(o);
            const float* weights = m_axis.Weights(span);
            const float* in = m_premultiplied.data() + static_cast<size_t>(span.first) * 4;
#if defined(__SSE2__)
            __m128 sum = _mm_setzero_ps();
            for (int k = 0; k < span.count; ++k, in += 4)
                sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(in), _mm_set1_ps(weights[k])));
            _mm_storeu_ps(out, sum);
#else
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
#endif
            out += 4;
        }
    }

    CAxisWeights m_axis;
    const PixelRowReader& m_reader;
    std::vector<float> m_premultiplied;
    SSlot m_slots[2];
    unsigned m_made = 0;
};

// Rounds to the nearest byte by adding a half before truncation, so 127.5 gives 128. The clamp
// comes before the cast to keep rounding errors from leaving the byte range.
inline DWORD ToByte(float value)
{
    return static_cast<DWORD>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// A premultiplied colour is already the colour over black, so OverBlack stores it as it is, while
// Straight divides alpha out again. Opaque red averaged equally with a transparent pixel has red
// 127.5 and alpha 127.5: OverBlack stores 0xFF800000, Straight 0x80FF0000.
DWORD StorePixel(const float* sum, EAreaAlpha alpha)
{
    if (alpha == EAreaAlpha::OverBlack)
        return 0xFF000000 | (ToByte(sum[2]) << 16) | (ToByte(sum[1]) << 8) | ToByte(sum[0]);
    const float a = sum[3];
    // Such an alpha would round to 0 anyway, and leaving here avoids dividing by zero or nearly
    // zero.
    if (a < 0.5f)
        return 0;
    const float scale = 255.0f / a;
    return (ToByte(a) << 24) | (ToByte(sum[2] * scale) << 16) | (ToByte(sum[1] * scale) << 8) | ToByte(sum[0] * scale);
}

// Target pixels [columns) of one row from their sums.
void StoreRow(const float* sum, SPixelRun columns, DWORD* out, EAreaAlpha alpha)
{
#if defined(__SSE2__)
    if (alpha == EAreaAlpha::OverBlack) {
        // ToByte on four channels at once: the same sum, clamp and truncation.
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 low = _mm_setzero_ps();
        const __m128 high = _mm_set1_ps(255.0f);
        for (int ox = columns.first; ox < columns.last; ++ox) {
            const __m128 value =
                _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_loadu_ps(sum + static_cast<size_t>(ox) * 4), half), low), high);
            // The packing steps saturate, which changes nothing because the values already lie
            // within 0 to 255.
            const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(value), _mm_setzero_si128());
            // The averaged alpha is overwritten with 255 by the OR.
            out[ox] = 0xFF000000 | static_cast<DWORD>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
        }
        return;
    }
#endif
    for (int ox = columns.first; ox < columns.last; ++ox)
        out[ox] = StorePixel(sum + static_cast<size_t>(ox) * 4, alpha);
}

// Both passes of the average, a target row (or part of one) at a time.
class CAreaResampler {
public:
    CAreaResampler(int sourceWidth, int sourceHeight, const PixelRowReader& readRow, int targetWidth, int targetHeight)
        : m_rows(sourceWidth, targetWidth, readRow), m_vertical(sourceHeight, targetHeight),
          m_sum(static_cast<size_t>(targetWidth) * 4)
    {
    }

    const CAxisWeights& Horizontal() const { return m_rows.Axis(); }
    const CAxisWeights& Vertical() const { return m_vertical; }

    // Target row oy's pixels [columns) into out (the whole row); false when a source row failed.
    bool Row(int oy, SPixelRun columns, DWORD* out, EAreaAlpha alpha)
    {
        const size_t from = static_cast<size_t>(columns.first) * 4;
        const size_t to = static_cast<size_t>(columns.last) * 4;
        float* sum = m_sum.data();
        // Only the wanted columns are cleared, summed and stored; the rest of m_sum may hold
        // values of other rows and is not read.
        std::fill(sum + from, sum + to, 0.0f);
        const SAxisSpan& span = m_vertical.Span(oy);
        const float* weights = m_vertical.Weights(span);
        for (int k = 0; k < span.count; ++k) {
            // A source row that straddles two target rows is asked for by both and comes from its
            // slot the second time, if the columns are the same.
            const float* row = m_rows.Row(span.first + k, columns);
            // Returns before StoreRow, so this target row keeps its old pixels.
            if (!row)
                return false;
            const float w = weights[k];
            for (size_t i = from; i < to; ++i)
                sum[i] += row[i] * w;
        }
        StoreRow(sum, columns, out, alpha);
        return true;
    }

private:
    CHorizontalRows m_rows;
    CAxisWeights m_vertical;
    std::vector<float> m_sum;
};

// Reads a GDI+ bitmap as 32-bit ARGB rows, a band of rows at a time.
class CBandReader {
public:
    explicit CBandReader(Gdiplus::Bitmap& bitmap)
        : m_bitmap(bitmap), m_width(static_cast<int>(bitmap.GetWidth())), m_height(static_cast<int>(bitmap.GetHeight()))
    {
    }
    // A band stays locked between calls of Row, so the last one is released here.
    ~CBandReader() { Unlock(); }
    CBandReader(const CBandReader&) = delete;
    CBandReader& operator=(const CBandReader&) = delete;

    const DWORD* Row(int y)
    {
        if (y < 0 || y >= m_height)
            return nullptr;
        // A new band starts at the row asked for, so rising reads lock each band once: a height of
        // 150 takes rows 0 to 63, 64 to 127 and 128 to 149. Stepping back above the band locks
        // again.
        if (!m_locked || y < m_top || y >= m_top + static_cast<int>(m_data.Height)) {
            // Must come before LockBits, which overwrites the m_data that UnlockBits needs. It
            // also leaves m_locked false if the new lock fails.
            Unlock();
            Gdiplus::Rect band(0, y, m_width, std::min(kBandRows, m_height - y));
            if (m_bitmap.LockBits(&band, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &m_data) != Gdiplus::Ok)
                return nullptr;
            m_locked = true;
            m_top = y;
        }
        // Stride counts bytes and can be negative for bottom-up data, hence the byte pointer and
        // the signed offset. The row is valid only until another band is locked.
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

bool ResampleByArea(int sourceWidth, int sourceHeight, const PixelRowReader& readRow, DWORD* target, int targetStride,
                    int targetWidth, int targetHeight, EAreaAlpha alpha)
{
    // Checked before the resampler is built, as its axes divide by the target lengths and clamp to
    // the source length minus one. The target stride counts pixels, not bytes.
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0 || !target ||
        targetStride < targetWidth)
        return false;
    CAreaResampler resampler(sourceWidth, sourceHeight, readRow, targetWidth, targetHeight);
    // Going from the top down asks for source rows in rising order and lets neighbouring target
    // rows share them.
    for (int oy = 0; oy < targetHeight; ++oy)
        if (!resampler.Row(oy, SPixelRun{0, targetWidth}, target + static_cast<size_t>(oy) * targetStride, alpha))
            return false;
    return true;
}

bool ResampleChangedByArea(int sourceWidth, int sourceHeight, const PixelRowReader& readRow,
                           const std::vector<SPixelRun>& changed, DWORD* target, int targetStride, int targetWidth,
                           int targetHeight, EAreaAlpha alpha)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0 || !target ||
        targetStride < targetWidth || changed.size() != static_cast<size_t>(sourceHeight))
        return false;
    CAreaResampler resampler(sourceWidth, sourceHeight, readRow, targetWidth, targetHeight);
    // The target pixels each changed run reaches, gathered per target row as one run that holds them.
    std::vector<SPixelRun> wanted(static_cast<size_t>(targetHeight));
    for (int y = 0; y < sourceHeight; ++y) {
        // Runs are cut to the picture's width; one that is empty or wholly outside it marks
        // nothing.
        const SPixelRun run{std::max(changed[y].first, 0), std::min(changed[y].last, sourceWidth)};
        if (run.IsEmpty())
            continue;
        const SPixelRun columns = resampler.Horizontal().TargetsOver(run.first, run.last);
        // One source row can touch several target rows: two where it straddles a boundary, more
        // when the height grows.
        const SPixelRun rows = resampler.Vertical().TargetsOver(y, y + 1);
        if (columns.IsEmpty())
            continue;
        for (int oy = rows.first; oy < rows.last; ++oy) {
            // Runs are joined into one that spans the gap: 2 to 4 and 8 to 9 become 2 to 9. The
            // pixels between are computed again from unchanged source and get the same values.
            SPixelRun& row = wanted[static_cast<size_t>(oy)];
            row = row.IsEmpty() ? columns
                                : SPixelRun{std::min(row.first, columns.first), std::max(row.last, columns.last)};
        }
    }
    // Target rows without a wanted run are skipped, so source rows needed only by them are not
    // read.
    for (int oy = 0; oy < targetHeight; ++oy)
        if (!wanted[static_cast<size_t>(oy)].IsEmpty() &&
            !resampler.Row(oy, wanted[static_cast<size_t>(oy)], target + static_cast<size_t>(oy) * targetStride, alpha))
            return false;
    return true;
}

bool ResampleBitmapByArea(Gdiplus::Bitmap& source, DWORD* target, int targetStride, int targetWidth, int targetHeight,
                          EAreaAlpha alpha)
{
    // Declared before readRow, which refers to it, and still alive throughout the call below; the
    // last band is unlocked on return.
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
    // Write mode does not hand over the old pixels; a successful resample fills all of them.
    if (result->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return nullptr;
    // Stride is in bytes and the resampler counts pixels of four bytes. Straight matches the
    // bitmap's format, whose colours are not premultiplied.
    const bool ok = ResampleBitmapByArea(source, static_cast<DWORD*>(data.Scan0), data.Stride / 4, width, height,
                                         EAreaAlpha::Straight);
    // Done on failure too, before the bitmap is handed out or destroyed.
    result->UnlockBits(&data);
    return ok ? std::move(result) : nullptr;
}
