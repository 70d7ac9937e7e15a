// Small drawing helpers for the generated template pictures: a canvas with its graphics, a
// repeatable pseudo-random sequence, gradients and saving.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace templategen {

// The same numbers on every build, so the pictures do not change between builds.
class CRandom {
public:
    explicit CRandom(uint32_t seed) : m_state(seed) {}
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    float Between(float low, float high) { return low + (high - low) * static_cast<float>(Next() % 10000) / 10000.0f; }

private:
    uint32_t m_state;
};

class CCanvas {
public:
    CCanvas(int width, int height);
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    Gdiplus::Graphics& G() { return *m_graphics; }
    Gdiplus::Bitmap& Bitmap() { return *m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A vertical gradient through evenly spaced colours.
    void VerticalGradient(const std::vector<Gdiplus::Color>& colours, float top = 0, float height = -1);
    // Darkens (or tints) towards the edges.
    void Vignette(Gdiplus::Color edge);
    void SoftDisc(float cx, float cy, float radius, Gdiplus::Color centre, Gdiplus::Color rim);

    bool SaveJpeg(const std::wstring& path);
    bool SavePng(const std::wstring& path);

private:
    int m_width;
    int m_height;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

} // namespace templategen
