// Shared helpers of the storyboard views.
#include "shell/views/storyboard/StoryboardViewHelpers.h"

#include <algorithm>

#include "classlib/DroppedFiles.h"
#include "common/PictureHeader.h"
#include "common/UprightPicture.h"
#include "interfaces/AppSettings.h"
#include "media/DIB.h"

namespace nsStoryboard {

// Gives the storyboard windows their shared steps: reading drops, making pictures and fonts,
// parsing skin values, painting and setting the scroll bar. The functions keep no state between
// calls, and those that make pictures or fonts hand ownership to the caller, with null for
// failure. This one reverses the names that ReadDroppedFiles returns, so a drop of a, b, c comes
// out as c, b, a.
std::vector<std::wstring> DroppedNamesLastFirst(HDROP drop, POINT* point)
{
    SDroppedFiles read = ReadDroppedFiles(drop);
    std::reverse(read.names.begin(), read.names.end());
    if (point)
        *point = read.point;
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // list would be copied.
    return std::move(read.names);
}

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path, int longestSide)
{
    if (path.empty() || IsPictureRefused(path.c_str()))
        return nullptr;
    // GDI+ keeps the file open as long as this bitmap lives. It is therefore only a source to draw
    // from, and the file is released when the function returns.
    Gdiplus::Bitmap file(path.c_str());
    if (file.GetLastStatus() != Gdiplus::Ok || file.GetWidth() == 0 || file.GetHeight() == 0)
        return nullptr;
    INT width = static_cast<INT>(file.GetWidth());
    INT height = static_cast<INT>(file.GetHeight());
    // A camera photo kept whole would cost tens of megabytes for a picture a hundred pixels wide.
    if (longestSide > 0 && std::max(width, height) > longestSide) {
        const bool wide = width >= height;
        // The shorter side keeps the proportions: 4000×3000 with a limit of 100 gives
        // 3000·100/4000 = 75, so 100×75. For 5000×10 the result rounds to 0, and the lower bound
        // of 1 keeps the bitmap from having no height.
        const INT shorter = std::max(1, MulDiv(wide ? height : width, longestSide, wide ? width : height));
        width = wide ? longestSide : shorter;
        height = wide ? shorter : longestSide;
    }
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    {
        // The inner scope ends the drawing before TurnUpright works on the same bitmap.
        Gdiplus::Graphics graphics(copy.get());
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&file, 0, 0, width, height);
    }
    // Phones store the sensor's rows and note the turn: shown as the photo was taken.
    TurnUpright(*copy, path.c_str());
    return copy;
}

std::unique_ptr<Gdiplus::Bitmap> BitmapFromDIB(const nsDIBFilter::CDIB& dib)
{
    if (!dib.Header() || !dib.Pixels())
        return nullptr;
    // This bitmap still uses the DIB's own pixel memory, so it must not leave the function; the
    // clone in another pixel format is what the caller gets.
    const std::unique_ptr<Gdiplus::Bitmap> view(
        Gdiplus::Bitmap::FromBITMAPINFO(reinterpret_cast<BITMAPINFO*>(dib.Header()), dib.Pixels()));
    if (!view || view->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const Gdiplus::Rect whole(0, 0, static_cast<INT>(view->GetWidth()), static_cast<INT>(view->GetHeight()));
    std::unique_ptr<Gdiplus::Bitmap> copy(view->Clone(whole, PixelFormat32bppARGB));
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return copy;
}

// Tries the named faces in order, then GDI+'s generic sans-serif family, which belongs to GDI+ and
// is not deleted here. The result is null when none is available, so callers must check it.
std::unique_ptr<Gdiplus::Font> MakePromptFont(float points)
{
    for (const wchar_t* face : {L"Arial", L"DejaVu Sans"}) {
        Gdiplus::FontFamily family(face);
        if (family.GetLastStatus() == Gdiplus::Ok)
            return std::make_unique<Gdiplus::Font>(&family, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    }
    const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
    if (generic && generic->GetLastStatus() == Gdiplus::Ok)
        return std::make_unique<Gdiplus::Font>(generic, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    return nullptr;
}

// Each round cuts the text before the first comma and leaves the rest in `value`, so further
// fields can be read after the colour. "255, 16, 32, 48, Arial" gives 0xFF102030 and leaves "
// Arial". Missing or non-numeric parts count as 0.
Gdiplus::ARGB PopARGB(std::wstring& value)
{
    int parts[4] = {};
    for (int& part : parts) {
        const size_t comma = value.find(L',');
        const std::wstring token = value.substr(0, comma);
        value = comma == std::wstring::npos ? std::wstring() : value.substr(comma + 1);
        // wcstol skips the blanks after a comma. The mask keeps the low eight bits instead of
        // clamping, so 256 becomes 0 and -1 becomes 255.
        part = static_cast<int>(wcstol(token.c_str(), nullptr, 10)) & 0xFF;
    }
    return static_cast<Gdiplus::ARGB>(parts[0]) << 24 | static_cast<Gdiplus::ARGB>(parts[1]) << 16 |
           static_cast<Gdiplus::ARGB>(parts[2]) << 8 | static_cast<Gdiplus::ARGB>(parts[3]);
}

std::wstring CurrentSkinFolder(IAppSettings* settings)
{
    wchar_t buffer[MAX_PATH] = {};
    // Without settings the buffer stays zeroed and the folder comes out empty.
    if (settings)
        settings->GetString(L"CurrentSkinPath", buffer, MAX_PATH, 0);
    std::wstring folder = buffer;
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

void PaintBuffered(HWND window, const std::function<void(Gdiplus::Graphics&, const RECT&)>& draw)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // An empty client area skips the drawing but still reaches EndPaint, which has to match
    // BeginPaint.
    if (client.right > 0 && client.bottom > 0) {
        Gdiplus::Bitmap buffer(client.right, client.bottom, PixelFormat32bppARGB);
        {
            Gdiplus::Graphics graphics(&buffer);
            draw(graphics, client);
        }
        // Lives only inside this block, so it is gone before EndPaint releases the device context
        // it draws on.
        Gdiplus::Graphics screen(dc);
        screen.DrawImage(&buffer, 0, 0, client.right, client.bottom);
    }
    EndPaint(window, &paint);
}

namespace {

// Compares only the four fields that are set; the masks of the two structures differ by
// SIF_DISABLENOSCROLL and would never match.
bool SameScroll(const SCROLLINFO& a, const SCROLLINFO& b)
{
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
}

} // namespace

// Showing the skinned bar takes tens of milliseconds under Wine and resizes the window, whose
// handler sets the bar again: it is shown only when it is hidden, and the range is set only
// when it differs from what the bar holds.
void SetHorizontalScroll(HWND window, bool show, int total, int page, int position)
{
    const bool shown = (::GetWindowLongPtrW(window, GWL_STYLE) & WS_HSCROLL) != 0;
    if (!show) {
        if (shown)
            ShowScrollBar(window, SB_HORZ, FALSE);
        return;
    }
    if (!shown)
        ShowScrollBar(window, SB_HORZ, TRUE);
    SCROLLINFO info{sizeof(info)};
    // SIF_DISABLENOSCROLL greys the bar when the page covers the range; without it Windows would
    // hide the bar that was just shown.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = total;
    info.nPage = static_cast<UINT>(page);
    // Windows limits the position further, to total − page + 1: with total 500 and page 200, a
    // position of 600 becomes 500 here and 301 in the bar, the same end that ScrollLimitOf gives.
    info.nPos = page < total ? std::min(position, total) : 0;
    SCROLLINFO held{sizeof(held), SIF_RANGE | SIF_PAGE | SIF_POS};
    if (::GetScrollInfo(window, SB_HORZ, &held) && SameScroll(held, info))
        return;
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
}

} // namespace nsStoryboard
