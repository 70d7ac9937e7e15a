// Contact sheet drawing.
#include "tools/lookbook/LookbookSheet.h"

#include <cmath>

#include "common/Gdi.h"
#include "common/AreaResample.h"
#include "engine/canvas/JpegOutput.h"

namespace {

constexpr int kMargin = 8;
constexpr int kLabelWidth = 224;
constexpr int kHeadingHeight = 28;
constexpr DWORD kBackground = 0xFF262626;

class CTextWriter {
public:
    CTextWriter(HDC dc, int height, int weight)
        : m_dc(dc),
          m_font(CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"DejaVu Sans")),
          m_select(dc, m_font)
    {
        SetBkMode(dc, TRANSPARENT);
    }
    void Write(int x, int y, const std::wstring& text, COLORREF colour)
    {
        SetTextColor(m_dc, colour);
        TextOutW(m_dc, x, y, text.c_str(), static_cast<int>(text.size()));
    }

private:
    HDC m_dc;
    nsWin::CFontHandle m_font;
    nsWin::CScopedSelect m_select;
};

void PlaceCell(const CFrameCanvas& frame, CFrameCanvas& sheet, int left, int top, int width, int height)
{
    GdiFlush();
    const PixelRowReader rows = [&frame](int y) { return frame.Row(y); };
    ResampleByArea(frame.Width(), frame.Height(), rows, sheet.Row(top) + left, sheet.Width(), width, height,
                   EAreaAlpha::OverBlack);
}

std::wstring Percent(double fraction)
{
    return std::to_wstring(static_cast<int>(std::lround(fraction * 100))) + L" %";
}

} // namespace

bool WriteLookbookSheet(const std::vector<ILookbookRows*>& sources, const SLookbookLayout& layout,
                        const std::wstring& pngPath, std::wstring& error)
{
    int rowCount = 0;
    for (const ILookbookRows* source : sources)
        rowCount += source->RowCount();
    const int columns = static_cast<int>(layout.fractions.size());
    const int width = kLabelWidth + columns * (layout.cellWidth + kMargin) + kMargin;
    const int height = kHeadingHeight + rowCount * (layout.cellHeight + kMargin) + kMargin;
    CFrameCanvas sheet;
    CFrameCanvas frame;
    if (!sheet.Create(width, height) || !frame.Create(layout.renderWidth, layout.renderHeight)) {
        error = L"not enough memory for the sheet";
        return false;
    }
    sheet.Fill(kBackground);
    {
        CTextWriter heading(sheet.DC(), 15, FW_BOLD);
        for (int c = 0; c < columns; ++c)
            heading.Write(kLabelWidth + c * (layout.cellWidth + kMargin) + layout.cellWidth / 2 - 16, 6,
                          Percent(layout.fractions[c]), RGB(230, 230, 230));
    }
    int top = kHeadingHeight;
    for (ILookbookRows* source : sources) {
        for (int row = 0; row < source->RowCount(); ++row, top += layout.cellHeight + kMargin) {
            for (int c = 0; c < columns; ++c) {
                frame.Fill(kCanvasBlack);
                if (source->RenderAt(row, layout.fractions[c], frame))
                    PlaceCell(frame, sheet, kLabelWidth + c * (layout.cellWidth + kMargin), top, layout.cellWidth,
                              layout.cellHeight);
            }
            CTextWriter label(sheet.DC(), 16, FW_BOLD);
            label.Write(kMargin, top + layout.cellHeight / 2 - 20, source->RowLabel(row), RGB(255, 255, 255));
            CTextWriter note(sheet.DC(), 13, FW_NORMAL);
            note.Write(kMargin, top + layout.cellHeight / 2 + 2, source->RowNote(row), RGB(170, 170, 170));
        }
    }
    CLSID png{};
    if (!GetImageEncoderClsid(L"image/png", &png)) {
        error = L"no PNG encoder";
        return false;
    }
    const auto bitmap = sheet.WrapForGdiplus(PixelFormat32bppRGB);
    if (!bitmap || bitmap->Save(pngPath.c_str(), &png, nullptr) != Gdiplus::Ok) {
        error = L"cannot write " + pngPath;
        return false;
    }
    return true;
}
