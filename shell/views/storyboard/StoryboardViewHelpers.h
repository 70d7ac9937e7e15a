// What the storyboard views share: dropped names, media kinds, pictures from files, the prompt
// font and double-buffered painting through GDI+.
#pragma once

#include <windows.h>

#include <shellapi.h>
#include <objidl.h>

#include <gdiplus.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/storyboard/Storyboard.h"
#include "shell/views/ViewHelpers.h"

struct IAppSettings;
namespace nsDIBFilter {
class CDIB;
}

namespace nsStoryboard {

// The storyboard a view shows: the one it is given, or one of its own when it stands alone.
class CShownStoryboard {
public:
    explicit CShownStoryboard(CStoryboard* given)
        : m_own(given ? nullptr : std::make_unique<CStoryboard>()), m_storyboard(given ? given : m_own.get())
    {
    }
    CStoryboard& Get() const { return *m_storyboard; }

private:
    std::unique_ptr<CStoryboard> m_own;
    CStoryboard* m_storyboard;
};

// The names of a drop, read from the last to the first; the drop point in client coordinates.
std::vector<std::wstring> DroppedNamesLastFirst(HDROP drop, POINT* point = nullptr);

// A picture loaded from a file, turned upright by its EXIF orientation and copied so that the file
// is not held open, its longest side shrunk to `longestSide` when that is given; null when it
// cannot be read.
std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path, int longestSide = 0);

// A 32-bit ARGB copy of a packed bitmap (which may then go); null when it cannot be made.
std::unique_ptr<Gdiplus::Bitmap> BitmapFromDIB(const nsDIBFilter::CDIB& dib);

// The prompt font of the strips and the card (Arial 9 points, or a sans-serif face that exists).
std::unique_ptr<Gdiplus::Font> MakePromptFont(float points = 9.0f);

// "A, R, G, B" → 0xAARRGGBB from four comma tokens taken off the front of `value`.
Gdiplus::ARGB PopARGB(std::wstring& value);

// The setting "CurrentSkinPath" (at most 259 characters), without a trailing backslash.
std::wstring CurrentSkinFolder(IAppSettings* settings);

// Paints the client area through a 32-bit ARGB bitmap of its size.
void PaintBuffered(HWND window, const std::function<void(Gdiplus::Graphics&, const RECT&)>& draw);

// Sets and shows (or hides) a horizontal scroll bar for range 0..total with the given page.
void SetHorizontalScroll(HWND window, bool show, int total, int page, int position);

} // namespace nsStoryboard
