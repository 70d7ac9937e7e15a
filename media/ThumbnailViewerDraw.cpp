// Drawing the entries (pictures fitted, videos and music inside a film strip with their name),
// the background, and the drag image of the selected entries.
#include "media/ThumbnailViewer.h"

#include "common/Gdi.h"
#include "media/OffscreenDC.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Stretches a bitmap of `size` into `target` (COLORONCOLOR).
void StretchBitmap(HDC dc, HBITMAP bitmap, SIZE size, const RECT& target)
{
    // The order of these two matters: the bitmap is selected out before its DC is deleted. GDI
    // lets a bitmap be selected into only one DC at a time, so the selection must not outlast the
    // copy.
    const nsWin::CMemoryDC source(dc);
    const nsWin::CScopedSelect selected(source, bitmap);
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               size.cx, size.cy, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

using nsWin::FillSolid;

// The name under a video or a song: light on a dark background, black on a light one.
COLORREF ReadableTextColour(COLORREF background)
{
    // The weights add up to 1000, so luma stays within 0 to 255. Pure red gives 255 * 299 / 1000 =
    // 76 and light text; pure green gives 149 and black text.
    const int luma = (GetRValue(background) * 299 + GetGValue(background) * 587 + GetBValue(background) * 114) / 1000;
    return luma < 128 ? RGB(224, 228, 234) : RGB(0, 0, 0);
}

// Stand-in when the skin has no default picture: a light panel with a darker edge.
void DrawPlainPlaceholder(HDC dc, const RECT& rect)
{
    FillSolid(dc, rect, RGB(214, 218, 224));
    const nsWin::CBrushHandle edge(CreateSolidBrush(RGB(150, 156, 166)));
    FrameRect(dc, &rect, edge);
}

} // namespace

// The control draws in stages: the answer to the first asks for a call per item, and each of those
// goes to DrawItem. When DrawItem returns FALSE, the control draws the item itself.
LRESULT CMediaFileThumbnailViewer::OnCustomDraw(NMCUSTOMDRAW* draw)
{
    if (!draw)
        return 0;
    if (draw->dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->dwDrawStage == CDDS_ITEMPREPAINT)
        return DrawItem(draw) ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    return 0;
}

BOOL CMediaFileThumbnailViewer::DrawItem(NMCUSTOMDRAW* draw)
{
    const int index = static_cast<int>(draw->dwItemSpec);
    int kind = kMediaKindUnknown;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index])
            return FALSE;
        kind = m_entries[index]->GetKind();
    }
    RECT item{};
    if (!ItemRect(index, &item))
        return FALSE;
    if (kind == kMediaKindPicture)
        DrawImageItem(draw->hdc, index, item);
    else
        DrawMediaItem(draw->hdc, index, item);
    return TRUE;
}

void CMediaFileThumbnailViewer::FramePicture(HDC dc, RECT rect)
{
    // FrameRgn paints inward from the region's border. With an edge of 2 pixels, growing the
    // rectangle by 1 puts one pixel of the frame outside the picture and one on its rim.
    InflateRect(&rect, 1, 1);
    const nsWin::CRegionHandle region(CreateRectRgnIndirect(&rect));
    const nsWin::CBrushHandle brush(CreateSolidBrush(m_selectionColor));
    FrameRgn(dc, region, brush, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
}

void CMediaFileThumbnailViewer::DrawImageItem(HDC target, int index, const RECT& itemRect)
{
    nsMedia::CMemDC dc(target, itemRect, nsMedia::CMemDC::SMappingModeOnly{});
    const COLORREF background = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
    // Filled before the picture rectangle is asked for, so an item without one still gets its
    // background instead of old pixels.
    FillSolid(dc, itemRect, background);
    RECT picture{};
    if (!GetImagePictureRect(index, &picture))
        return;
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    const CThumbItem& entry = *m_entries[static_cast<size_t>(index)];
    // An entry the worker has not made yet, or whose bitmap was freed, falls through to the
    // default picture. LoadDefaultPictures loads that one at the placeholder size, which is why
    // the same constants serve as its source size here.
    if (entry.made && entry.HasBitmap())
        StretchBitmap(dc, entry.picture->bitmap, SIZE{entry.width, entry.height}, picture);
    else if (m_defaultImage.IsValid())
        StretchBitmap(dc, m_defaultImage, SIZE{CThumbItem::kPlaceholderWidth, CThumbItem::kPlaceholderHeight}, picture);
    else
        DrawPlainPlaceholder(dc, picture);
    if (entry.selected & 1)
        FramePicture(dc, picture);
}

void CMediaFileThumbnailViewer::DrawMediaItem(HDC target, int index, const RECT& itemRect)
{
    RECT picture{};
    if (!GetMediaPictureRect(index, &picture))
        return;
    nsMedia::CMemDC dc(target, itemRect, nsMedia::CMemDC::SMappingModeOnly{});
    FillSolid(dc, itemRect, static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)));
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    const CThumbItem& entry = *m_entries[static_cast<size_t>(index)];
    const HBITMAP fallback = entry.GetKind() == kMediaKindAudio ? m_defaultMusic.Get() : m_defaultImage.Get();
    if (entry.made && entry.HasBitmap())
        StretchBitmap(dc, entry.picture->bitmap, SIZE{entry.width, entry.height}, picture);
    else if (fallback)
        StretchBitmap(dc, fallback, SIZE{CThumbItem::kPlaceholderWidth, CThumbItem::kPlaceholderHeight}, picture);
    else
        DrawPlainPlaceholder(dc, picture);

    // The height check also keeps the loop below finite, since y advances by m_stripHeight. Both
    // strips are drawn with the width and height measured from the left one.
    if (m_leftStrip.IsValid() && m_rightStrip.IsValid() && m_stripHeight > 0) {
        const nsWin::CMemoryDC strip(dc);
        for (int y = picture.top; y < picture.bottom; y += m_stripHeight) {
            // The last tile is cut to what is left: a picture 91 high with a strip 40 high is
            // covered by tiles of 40, 40 and 11.
            const int height = std::min(m_stripHeight, static_cast<int>(picture.bottom - y));
            {
                // The inner block puts the DC's earlier bitmap back before the right strip is
                // selected, so the two selections never overlap on the one DC.
                const nsWin::CScopedSelect left(strip, m_leftStrip);
                BitBlt(dc, picture.left - m_stripWidth, y, m_stripWidth, height, strip, 0, 0, SRCCOPY);
            }
            const nsWin::CScopedSelect right(strip, m_rightStrip);
            BitBlt(dc, picture.right, y, m_stripWidth, height, strip, 0, 0, SRCCOPY);
        }
    }

    LOGFONTW face{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face);
    // Eight points in screen pixels: at 96 dpi MulDiv(8, 96, 72) gives 11. The minus sign makes it
    // the character height rather than the cell height.
    face.lfHeight = -MulDiv(8, GetDeviceCaps(nsWin::CWindowDC(nullptr), LOGPIXELSY), 72);
    const nsWin::CFontHandle font(CreateFontIndirectW(&face));
    const nsWin::CScopedSelect selectedFont(dc, font);
    SetTextColor(dc, ReadableTextColour(static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR))));
    SetBkMode(dc, TRANSPARENT);
    RECT text{picture.left, picture.bottom, picture.right - 3, picture.bottom + 25};
    // Without a stored name, the part after the last backslash is shown. A path with no backslash
    // is shown whole, because npos + 1 wraps to 0.
    std::wstring name =
        entry.name.empty() ? entry.GetPath().substr(entry.GetPath().find_last_of(L'\\') + 1) : entry.name;
    // DT_NOPREFIX keeps an ampersand in a file name from being taken as an underline mark.
    DrawTextW(dc, name.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_WORD_ELLIPSIS | DT_NOPREFIX);
    // The frame goes around the film strips too, so it is widened by the strip width on both
    // sides.
    if (entry.selected & 1)
        FramePicture(
            dc, RECT{picture.left - m_stripWidth, picture.top - 1, picture.right + m_stripWidth, picture.bottom + 1});
}

BOOL CMediaFileThumbnailViewer::OnEraseBkgnd(HDC target)
{
    const RECT client = GetClientRect();
    nsMedia::CMemDC dc(target, &client);
    // Painting the whole client area here and returning TRUE tells Windows that no further erasing
    // is needed.
    FillSolid(dc, client, static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)));
    return TRUE;
}

// Returns a new bitmap that the caller has to delete, or null when the entry, its source picture
// or its rectangle is not there. A video is stretched over its whole item rectangle, other kinds
// over their fitted picture rectangle. Unlike the drawing methods, it does not ask whether the
// entry is made, only whether it has a bitmap.
HBITMAP CMediaFileThumbnailViewer::GetItemBitmap(int index)
{
    RECT rect{};
    HBITMAP source = nullptr;
    SIZE sourceSize{CThumbItem::kPlaceholderWidth, CThumbItem::kPlaceholderHeight};
    int kind = kMediaKindUnknown;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index])
            return nullptr;
        const CThumbItem& entry = *m_entries[static_cast<size_t>(index)];
        kind = entry.GetKind();
        if (entry.HasBitmap()) {
            source = entry.picture->bitmap;
            sourceSize = SIZE{entry.width, entry.height};
        } else {
            source = DefaultFor(kind);
        }
    }
    if (!source)
        return nullptr;
    if (kind == kMediaKindVideo ? !ItemRect(index, &rect) : !GetImagePictureRect(index, &rect))
        return nullptr;
    // At least one pixel each way: for a zero width or height CreateCompatibleBitmap would give a
    // monochrome 1 x 1 bitmap.
    const int width = std::max(1, static_cast<int>(rect.right - rect.left));
    const int height = std::max(1, static_cast<int>(rect.bottom - rect.top));
    const nsWin::CWindowDC screen(nullptr);
    HBITMAP result = CreateCompatibleBitmap(screen, width, height);
    const nsWin::CMemoryDC dc(screen);
    const nsWin::CScopedSelect selected(dc, result);
    std::lock_guard<std::recursive_mutex> hold(m_itemLock); // the entry's bitmap stays while it is read
    StretchBitmap(dc, source, sourceSize, RECT{0, 0, width, height});
    return result;
}

HIMAGELIST CMediaFileThumbnailViewer::CreateDragImage(POINT* hotSpot)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const RECT client = GetClientRect();
    // Only rows meeting this vertical band go into the drag image, which bounds its size however
    // many are selected. On a screen 1080 high with the cursor at y 500 and client.top 0, the band
    // runs from -580 to 1580 in modes above 2, and from 0 to 1080 in the others.
    const int bandTop = m_mode > 2 ? client.top + (cursor.y - screenHeight) : 0;
    const int bandBottom = m_mode > 2 ? screenHeight + cursor.y : screenHeight;
    std::vector<std::pair<int, RECT>> kept;
    RECT all{};
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        RECT item{};
        if (!ItemRect(row, &item))
            continue;
        // The rows run left to right, top to bottom: none after this one can meet the band. Asked
        // for to the end, a hundred selected rows held the thread as the drag began.
        if (item.top > bandBottom)
            break;
        if (item.bottom < bandTop)
            continue;
        kept.emplace_back(row, item);
        // The first kept row sets the bounds and later ones widen them. The top left corner of
        // these bounds is the origin of the canvas, so each position below is taken relative to
        // it.
        if (IsRectEmpty(&all))
            all = item;
        else
            UnionRect(&all, &all, &item);
    }
    if (kept.empty())
        return nullptr;
    const int width = all.right - all.left;
    const int height = all.bottom - all.top;
    const nsWin::CWindowDC screen(nullptr);
    const nsWin::CBitmapHandle canvas(CreateCompatibleBitmap(screen, width, height));
    {
        const nsWin::CMemoryDC dc(screen);
        const nsWin::CScopedSelect selected(dc, canvas);
        // The same green is the mask colour given to ImageList_AddMasked below: whatever no
        // picture covers, such as the gaps between items, turns transparent. The two values have
        // to stay equal.
        FillSolid(dc, RECT{0, 0, width, height}, RGB(0, 255, 0));
        // Each picture is drawn straight into the image, as GetItemBitmap would make it, from the item
        // rectangle already asked for: a drag of a hundred entries held the window for a tenth of a
        // second while every one was copied twice and its rectangle asked for four times.
        std::lock_guard<std::recursive_mutex> hold(m_itemLock); // the entries' bitmaps stay while they are read
        for (const auto& [row, item] : kept) {
            // The rows come from the control's selection, not from m_entries, so each one is
            // checked against the entries under the lock.
            if (row >= static_cast<int>(m_entries.size()) || !m_entries[row])
                continue;
            const CThumbItem& entry = *m_entries[static_cast<size_t>(row)];
            const int kind = entry.GetKind();
            HBITMAP source = entry.HasBitmap() ? entry.picture->bitmap : DefaultFor(kind);
            const SIZE sourceSize = entry.HasBitmap()
                                        ? SIZE{entry.width, entry.height}
                                        : SIZE{CThumbItem::kPlaceholderWidth, CThumbItem::kPlaceholderHeight};
            RECT place = item;
            // A video keeps the whole item rectangle; for other kinds ImagePictureRectIn narrows
            // it to the fitted picture. A skipped entry leaves its area transparent.
            if (!source || (kind != kMediaKindVideo && !ImagePictureRectIn(row, item, &place)))
                continue;
            // As large as GetItemBitmap's picture, at least one pixel.
            const RECT target{place.left - all.left, place.top - all.top,
                              place.left - all.left + std::max(1, static_cast<int>(place.right - place.left)),
                              place.top - all.top + std::max(1, static_cast<int>(place.bottom - place.top))};
            StretchBitmap(dc, source, sourceSize, target);
        }
    } // the canvas is let go by its DC before the image list copies it
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 1);
    ImageList_AddMasked(images, canvas, RGB(0, 255, 0));
    if (hotSpot) {
        // The item rectangles are in client coordinates, so the cursor is converted before the
        // subtraction: a cursor at client (300, 200) with bounds starting at (250, 120) gives the
        // hot spot (50, 80).
        POINT clientCursor = cursor;
        ScreenToClient(m_hWnd, &clientCursor);
        *hotSpot = POINT{clientCursor.x - all.left, clientCursor.y - all.top};
    }
    return images;
}
