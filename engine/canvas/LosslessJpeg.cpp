// Lossless JPEG (SOF3) of a canvas: predictive coding of R, G and B with one Huffman table.
#include "engine/canvas/LosslessJpeg.h"

#include <algorithm>
#include <array>
#include <queue>

namespace {

constexpr int kPredictor = 6;
// Differences are taken modulo 256 (the decoder masks to 8 bits), so they lie in -128..127 and
// need at most 8 extra bits: categories 0 to 8, and one reserved symbol so that no code is all ones.
constexpr int kCategories = 9;
constexpr int kReserved = kCategories;

int Category(int difference)
{
    int magnitude = difference < 0 ? -difference : difference;
    int bits = 0;
    while (magnitude) {
        ++bits;
        magnitude >>= 1;
    }
    return bits;
}

// The signed difference of a sample from its prediction, folded into -128..127.
int Difference(int sample, int prediction)
{
    int difference = (sample - prediction) & 0xFF;
    return difference >= 128 ? difference - 256 : difference;
}

int Predict(int left, int top, int topLeft)
{
    static_assert(kPredictor == 6);
    return top + ((left - topLeft) >> 1);
}

// Walks the samples in the decoder's order, with its predictions: the first row from the left
// (its first sample from 128), the first column from above, the others by the predictor.
template <typename Visit>
void ForEachDifference(const uint32_t* pixels, int width, int height, int strideBytes, Visit visit)
{
    const auto* base = reinterpret_cast<const uint8_t*>(pixels);
    auto sample = [&](int x, int y, int c) {
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * strideBytes)[x];
        return static_cast<int>((pixel >> (16 - 8 * c)) & 0xFF); // c 0 = R, 1 = G, 2 = B
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int prediction;
                if (y == 0)
                    prediction = x == 0 ? 128 : sample(x - 1, y, c);
                else if (x == 0)
                    prediction = sample(x, y - 1, c);
                else
                    prediction = Predict(sample(x - 1, y, c), sample(x, y - 1, c), sample(x - 1, y - 1, c));
                visit(Difference(sample(x, y, c), prediction));
            }
        }
    }
}

struct SHuffman {
    std::array<int, kCategories + 1> length{};
    std::array<uint16_t, kCategories> code{};
    std::array<uint8_t, 16> bits{}; // codes of each length 1..16
    std::vector<uint8_t> values;    // the symbols in code order
};

// Code lengths of a Huffman code for the counts (every symbol gets a code, the reserved one the
// longest), then the canonical codes in the order the table lists them.
SHuffman MakeHuffman(std::array<uint64_t, kCategories + 1> counts)
{
    counts[kReserved] = 1;
    for (int s = 0; s < kCategories; ++s)
        counts[s] += 1; // a code for each, so the table serves whatever the data holds
    struct SNode {
        uint64_t count;
        std::vector<int> symbols;
    };
    auto heavier = [](const SNode& a, const SNode& b) { return a.count > b.count; };
    std::priority_queue<SNode, std::vector<SNode>, decltype(heavier)> queue(heavier);
    for (int s = 0; s <= kCategories; ++s)
        queue.push(SNode{counts[s], {s}});
    SHuffman huffman;
    while (queue.size() > 1) {
        SNode a = queue.top();
        queue.pop();
        SNode b = queue.top();
        queue.pop();
        for (int s : a.symbols)
            ++huffman.length[s];
        for (int s : b.symbols)
            ++huffman.length[s];
        a.symbols.insert(a.symbols.end(), b.symbols.begin(), b.symbols.end());
        queue.push(SNode{a.count + b.count, std::move(a.symbols)});
    }
    // Ten symbols give at most nine bits, well inside the standard's sixteen.
    std::vector<int> order(kCategories + 1);
    for (int s = 0; s <= kCategories; ++s)
        order[s] = s;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return huffman.length[a] != huffman.length[b] ? huffman.length[a] < huffman.length[b] : a < b;
    });
    // The reserved symbol is the last of the longest length: its code, all ones, is never written.
    uint16_t code = 0;
    int length = huffman.length[order[0]];
    for (int s : order) {
        while (length < huffman.length[s]) {
            code <<= 1;
            ++length;
        }
        if (s != kReserved) {
            huffman.code[s] = code;
            ++huffman.bits[length - 1];
            huffman.values.push_back(static_cast<uint8_t>(s));
        }
        ++code;
    }
    return huffman;
}

class CBitWriter {
public:
    explicit CBitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Put(uint32_t value, int count)
    {
        m_buffer = (m_buffer << count) | (value & ((1u << count) - 1));
        m_count += count;
        while (m_count >= 8) {
            m_count -= 8;
            Byte(static_cast<uint8_t>(m_buffer >> m_count));
        }
    }
    // The last byte is filled with one bits, as the standard asks.
    void Flush()
    {
        if (m_count > 0)
            Put(0x7F, 8 - m_count);
    }

private:
    void Byte(uint8_t byte)
    {
        m_out.push_back(byte);
        if (byte == 0xFF)
            m_out.push_back(0x00);
    }
    std::vector<uint8_t>& m_out;
    uint64_t m_buffer = 0;
    int m_count = 0;
};

void PutMarker(std::vector<uint8_t>& out, uint8_t marker, std::initializer_list<int> body)
{
    out.push_back(0xFF);
    out.push_back(marker);
    const size_t length = body.size() + 2;
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length & 0xFF));
    for (int b : body)
        out.push_back(static_cast<uint8_t>(b));
}

} // namespace

bool EncodeLosslessJpeg(const uint32_t* pixels, int width, int height, int strideBytes, std::vector<uint8_t>& jpeg)
{
    jpeg.clear();
    if (!pixels || width < 1 || height < 1 || width > 65535 || height > 65535 || strideBytes < width * 4)
        return false;
    std::array<uint64_t, kCategories + 1> counts{};
    ForEachDifference(pixels, width, height, strideBytes, [&](int difference) { ++counts[Category(difference)]; });
    const SHuffman huffman = MakeHuffman(counts);

    jpeg.reserve(static_cast<size_t>(width) * height * 2 + 1024);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD8); // SOI
    // DHT: one DC table, class 0, id 0.
    jpeg.push_back(0xFF);
    jpeg.push_back(0xC4);
    const size_t dhtLength = 2 + 1 + 16 + huffman.values.size();
    jpeg.push_back(static_cast<uint8_t>(dhtLength >> 8));
    jpeg.push_back(static_cast<uint8_t>(dhtLength & 0xFF));
    jpeg.push_back(0x00);
    jpeg.insert(jpeg.end(), huffman.bits.begin(), huffman.bits.end());
    jpeg.insert(jpeg.end(), huffman.values.begin(), huffman.values.end());
    // SOF3: 8 bits, the size, three components R, G, B without subsampling.
    PutMarker(jpeg, 0xC3,
              {8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    // SOS: the three components on table 0, the predictor, no point transform.
    PutMarker(jpeg, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, kPredictor, 0, 0});

    CBitWriter writer(jpeg);
    ForEachDifference(pixels, width, height, strideBytes, [&](int difference) {
        const int category = Category(difference);
        writer.Put(huffman.code[category], huffman.length[category]);
        if (category > 0) // negative differences are written as their one's complement
            writer.Put(static_cast<uint32_t>(difference < 0 ? difference - 1 : difference), category);
    });
    writer.Flush();
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9); // EOI
    return true;
}
