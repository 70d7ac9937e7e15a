// Shared pieces of the transition tests: GDI+ for the whole program, test pictures, a sink that
// keeps the pixels of every frame, and a count of the process's GDI objects.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"

namespace transitiontest {

constexpr DWORD kRed = 0x00FF0000;
constexpr DWORD kBlue = 0x000000FF;
constexpr DWORD kBlack = 0x00000000;

// Writes a PNG of one colour (0x00RRGGBB), or any picture given as top-down 0xAARRGGBB pixels.
bool WriteSolidPicture(const std::wstring& path, int width, int height, DWORD rgb);
bool WritePicture(const std::wstring& path, int width, int height, const std::vector<DWORD>& pixels);

// Every frame's pixels (0x00RRGGBB) and file index, in the order they came.
class CCaptureSink : public ITransitionFrameSink {
public:
    void OnFrame(int fileIndex, const CFrameCanvas& frame) override;
    struct SFrame {
        int fileIndex = 0;
        int width = 0;
        int height = 0;
        std::vector<DWORD> pixels;
        DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    std::vector<SFrame> frames;
};

// The pixels of a canvas as 0x00RRGGBB.
std::vector<DWORD> CanvasPixels(const CFrameCanvas& canvas);

// GDI objects of this process. Wine's GetGuiResources always answers 0, so there the entries in
// use in the process's GDI handle table are counted instead.
DWORD CountGdiObjects();

} // namespace transitiontest
