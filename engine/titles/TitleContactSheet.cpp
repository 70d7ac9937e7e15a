// Drawing and saving the contact sheet of titles.
#include "engine/titles/TitleContactSheet.h"

#include "common/GdiplusSession.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleFont.h"
#include "common/GdiplusEncoders.h"
#include "engine/titles/TitleRender.h"

namespace {

// Draws titles as a grid with a row for each title and a column for each entry of
// kContactSheetPercents. RenderTitleContactSheet computes the sheet size first, then works down
// the rows, drawing a caption and a frame scaled by FitInto into each cell.
// SaveTemplateTitleContactSheet starts GDI+, loads the store and passes pointers to its titles, so
// the store has to live until the drawing is done. A frame or caption font that cannot be made
// leaves its place empty without failing the sheet.
constexpr int kCaptionHeight = 22;
constexpr int kGap = 6;

// The frame rectangle fitted into a cell, aspect kept, centred.
Gdiplus::Rect FitInto(const Gdiplus::Rect& cell, int width, int height)
{
    // Keeps the divisions below away from zero.
    if (width <= 0 || height <= 0)
        return cell;
    int w = cell.Width;
    // Full width is tried first, then full height. A 640x480 frame in a 320x180 cell would be 240
    // high, so it becomes 240x180 and starts 40 pixels from the left.
    int h = static_cast<int>(static_cast<long long>(height) * w / width);
    if (h > cell.Height) {
        h = cell.Height;
        w = static_cast<int>(static_cast<long long>(width) * h / height);
    }
    return Gdiplus::Rect(cell.X + (cell.Width - w) / 2, cell.Y + (cell.Height - h) / 2, w, h);
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> RenderTitleContactSheet(const std::vector<const SC_Title_Profile*>& titles,
                                                         int cellWidth)
{
    if (titles.empty() || cellWidth < 16)
        return nullptr;
    const int columns = static_cast<int>(std::size(kContactSheetPercents));
    // With 320 wide cells: 180 high, rows of 22 + 180 + 6 = 208, and a sheet 6 + 4 * 326 = 1310
    // wide.
    const int cellHeight = cellWidth * 9 / 16;
    const int rowHeight = kCaptionHeight + cellHeight + kGap;
    const int sheetWidth = kGap + columns * (cellWidth + kGap);
    const int sheetHeight = kGap + static_cast<int>(titles.size()) * rowHeight;
    auto sheet = std::make_unique<Gdiplus::Bitmap>(sheetWidth, sheetHeight, PixelFormat32bppARGB);
    // The constructor cannot return an error; a sheet too large to allocate shows up only in this
    // status.
    if (sheet->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::Graphics graphics(sheet.get());
    graphics.Clear(Gdiplus::Color(255, 48, 48, 48));
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const STitleFont caption = MakeTitleFont(STitleFontSpec{L"DejaVu Sans", 9, 0, 3});
    const Gdiplus::SolidBrush captionBrush(Gdiplus::Color(255, 230, 230, 230));
    const Gdiplus::StringFormat format(0, LANG_NEUTRAL);

    int top = kGap;
    for (const SC_Title_Profile* title : titles) {
        for (int column = 0; column < columns; ++column) {
            const int percent = kContactSheetPercents[column];
            // Widened because a total above about 21 million ms times 100 would overflow an int. A
            // title of 8000 ms is drawn at 0, 2000, 4000 and 8000.
            const int t = static_cast<int>(static_cast<long long>(title->totalTimeMs) * percent / 100);
            const Gdiplus::Rect cell(kGap + column * (cellWidth + kGap), top + kCaptionHeight, cellWidth, cellHeight);
            if (caption.font) {
                const std::wstring text = (column == 0 ? title->description + L"  " : std::wstring()) +
                                          std::to_wstring(percent) + L" % (" + std::to_wstring(t) + L" ms)";
                graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), caption.font.get(),
                                    Gdiplus::PointF(static_cast<float>(cell.X), static_cast<float>(top + 3)), &format,
                                    &captionBrush);
            }
            const std::unique_ptr<Gdiplus::Bitmap> frame = RenderTitleFrameAt(*title, t);
            if (frame)
                graphics.DrawImage(frame.get(), FitInto(cell, title->width, title->height));
        }
        top += rowHeight;
    }
    return sheet;
}

bool SaveTemplateTitleContactSheet(const std::wstring& templateFolder, const std::wstring& pngPath, int cellWidth)
{
    // Declared first so that it is destroyed last: the sheet must be gone before GDI+ shuts down.
    const nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted())
        return false;
    const SC_Profile_Templates store(templateFolder);
    std::vector<const SC_Title_Profile*> titles;
    for (const SC_Title_Profile& title : store.titles.titles)
        titles.push_back(&title);
    const std::unique_ptr<Gdiplus::Bitmap> sheet = RenderTitleContactSheet(titles, cellWidth);
    return sheet && SaveImageWithEncoder(*sheet, pngPath, L"image/png");
}
