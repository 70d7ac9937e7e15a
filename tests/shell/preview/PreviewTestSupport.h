// Helpers of the preview tests: pictures and clips made for the test, a sink that records every
// report, and pictures of what a window or the screen shows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "interfaces/PlayEventSink.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/support/ScreenShots.h"

namespace previewtest {

// A PNG of one colour, or of a left and a right half.
bool WriteColourPicture(const std::wstring& path, int width, int height, COLORREF colour);
bool WriteHalvesPicture(const std::wstring& path, int width, int height, COLORREF left, COLORREF right);
// A test-pattern clip of the given length made by the encoder (H.264, 25 frames a second).
bool MakeClip(const std::wstring& path, int width, int height, double seconds);

struct SPosition {
    double seconds;
    int percent;
};

class CRecordingSink final : public IPlayEventSink {
public:
    void OnPosition(double seconds, int percent) override { positions.push_back({seconds, percent}); }
    void OnLength(double seconds) override { lengths.push_back(seconds); }
    void OnVideoSize(int dw, int dh, int sw, int sh) override { sizes.push_back({dw, dh, sw, sh}); }
    void OnStop() override { ++stops; }

    std::vector<SPosition> positions;
    std::vector<double> lengths;
    std::vector<std::vector<int>> sizes;
    int stops = 0;
};

// Handles messages one at a time and checks the condition after each, for at most `ms`
// milliseconds: a play whose ticks are always due still lets the test look between two frames.
bool PumpEachUntil(const std::function<bool()>& condition, DWORD ms);
// A press and release of the left button at a client point, by SendInput.
inline void ClickAt(HWND window, POINT client)
{
    testwin::SendClick(window, client);
}
// The colour of a client pixel as the screen shows it.
COLORREF ScreenPixel(HWND window, int x, int y);
using testsupport::SaveWindowShot;
// What the X server shows over the window's screen rectangle (other processes' windows, the host
// player's video included), through the encoder's screen grab.
bool SaveScreenShot(HWND window, const std::wstring& path);
using testsupport::ShotPath;

} // namespace previewtest
