// Frame pieces, drawing, anchoring and hit test of a framed skin window.
#include "skin/SkinDialogFrame.h"

#include "skin/SkinBitmaps.h"

#include <algorithm>

namespace nsSkin {

namespace {

void Cut(HDC dc, CBitmap& piece, HBITMAP main, const RECT& rect)
{
    if (rect.right > rect.left && rect.bottom > rect.top)
        CopyBitmapRect(dc, piece, main, rect);
}

bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

void DrawCentre(HBITMAP piece, const RECT& rect, HDC dc)
{
    if (!IsEmpty(rect))
        TileBitmap(piece, rect, dc);
}

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

void CSkinFrame::LoadEdge(ESkinEdge which, const std::array<int, 6>& numbers, HDC dc, HBITMAP main)
{
    SSkinEdge& edge = m_edges[static_cast<int>(which)];
    edge.e = numbers;
    const auto& e = edge.e;
    const int e3 = e[2], e4 = e[3], e5 = e[4], e6 = e[5];
    const int topT = Top();
    if (which == ESkinEdge::Top || which == ESkinEdge::Bottom) {
        const int width = e[0];
        const int y0 = which == ESkinEdge::Top ? 0 : topT + Edge(ESkinEdge::Left).e[1];
        const int y1 = y0 + e[1];
        Cut(dc, edge.firstCorner, main, RECT{0, y0, e3, y1});
        Cut(dc, edge.firstTile, main, RECT{e3, y0, e3 + e4, y1});
        int end = e3 + e4;
        edge.centre = 0;
        if (e6 > 0 && e[1] > 0) {
            Cut(dc, edge.centrePiece, main, RECT{e3 + e4, y0, e5, y1});
            Cut(dc, edge.secondTile, main, RECT{e5, y0, e5 + e6, y1});
            end = e5 + e6;
            edge.centre = e5 - e4 - e3;
        }
        Cut(dc, edge.lastCorner, main, RECT{end, y0, width, y1});
        edge.first = e3;
        edge.last = width - end;
        return;
    }
    const int length = e[1];
    const int x0 = which == ESkinEdge::Left ? 0 : DesignedWidth() - e[0];
    const int x1 = which == ESkinEdge::Left ? e[0] : DesignedWidth();
    Cut(dc, edge.firstCorner, main, RECT{x0, topT, x1, e3});
    Cut(dc, edge.firstTile, main, RECT{x0, e3, x1, e3 + e4});
    int end = e3 + e4;
    edge.centre = 0;
    if (e5 != 0 && e4 != 0) {
        Cut(dc, edge.secondTile, main, RECT{x0, e5, x1, e5 + e6});
        Cut(dc, edge.centrePiece, main, RECT{x0, e3 + e4, x1, e5});
        end = e5 + e6;
        edge.centre = e5 - e4 - e3;
    }
    Cut(dc, edge.lastCorner, main, RECT{x0, end, x1, length + topT});
    edge.first = e3 - topT;
    edge.last = length + topT - end;
    if (which == ESkinEdge::Right)
        Cut(dc, m_centre, main, RECT{Left(), topT, DesignedWidth() - Right(), topT + Edge(ESkinEdge::Left).e[1]});
}

void CSkinFrame::DrawHorizontalEdge(HDC dc, const SSkinEdge& edge, int top, int bottom, int width) const
{
    DrawBitmap(dc, edge.firstCorner, RECT{0, top, edge.first, bottom}, false);
    if (edge.e[4] != 0) {
        const int x = (width - edge.centre - edge.last - edge.first) / 2;
        TileBitmap(edge.firstTile, RECT{edge.first, top, edge.first + x, bottom}, dc);
        DrawCentre(edge.centrePiece, RECT{edge.first + x, top, edge.first + x + edge.centre, bottom}, dc);
        TileBitmap(edge.secondTile, RECT{edge.first + x + edge.centre, top, width - edge.last, bottom}, dc);
    } else {
        TileBitmap(edge.firstTile, RECT{edge.first, top, width - edge.last, bottom}, dc);
    }
    DrawBitmap(dc, edge.lastCorner, RECT{width - edge.last, top, width, bottom}, false);
}

void CSkinFrame::DrawVerticalEdge(HDC dc, const SSkinEdge& edge, int left, int right, int height) const
{
    const int topT = Top();
    const int bottomB = Bottom();
    const int e3 = edge.e[2];
    DrawBitmap(dc, edge.firstCorner, RECT{left, topT, right, e3}, false);
    if (edge.e[4] != 0) {
        const int y = (height - edge.first - topT - edge.last - bottomB) / 2;
        TileBitmap(edge.firstTile, RECT{left, e3, right, e3 + y}, dc);
        DrawCentre(edge.centrePiece, RECT{left, e3 + y, right, e3 + y + edge.centre}, dc);
        TileBitmap(edge.secondTile, RECT{left, e3 + y + edge.centre, right, height - bottomB}, dc);
    } else {
        TileBitmap(edge.firstTile, RECT{left, e3, right, height - bottomB}, dc);
    }
    DrawBitmap(dc, edge.lastCorner, RECT{left, height - bottomB - edge.last, right, height - bottomB}, false);
}

void CSkinFrame::Draw(HDC dc, int width, int height, COLORREF innerColor) const
{
    if (!dc || DesignedHeight() <= 0)
        return;
    DrawHorizontalEdge(dc, Edge(ESkinEdge::Top), 0, Top(), width);
    DrawVerticalEdge(dc, Edge(ESkinEdge::Left), 0, Left(), height);
    DrawHorizontalEdge(dc, Edge(ESkinEdge::Bottom), height - Bottom(), height, width);
    DrawVerticalEdge(dc, Edge(ESkinEdge::Right), width - Right(), width, height);
    if (innerColor != CLR_INVALID) {
        CBrush brush;
        brush.CreateSolidBrush(innerColor);
        const RECT inner{Left(), Top(), width - Right(), height - Bottom()};
        ::FillRect(dc, &inner, brush);
    }
}

RECT CSkinFrame::CalcAnchoredRect(const RECT& skinRect, int width, int height) const
{
    const int x = skinRect.left;
    const int y = skinRect.top;
    const SSkinEdge& top = Edge(ESkinEdge::Top);
    const SSkinEdge& bottom = Edge(ESkinEdge::Bottom);
    const int w0 = DesignedWidth();
    const int h0 = DesignedHeight();
    int left = x;
    int newTop = y;
    if (Within(x, 0, top.first) && Within(y, 0, std::max(Edge(ESkinEdge::Left).first, Top()))) {
        // stays
    } else if (Within(x, w0 - top.last, w0) && Within(y, 0, std::max(Edge(ESkinEdge::Right).first, Top()))) {
        left = x + (width - w0);
    } else if (Within(x, top.first, w0 - top.last) && Within(y, 0, Top())) {
        left = x + (width - top.centre - top.first - top.last) / 2 - top.e[3];
    } else if (Within(x, 0, bottom.first) && Within(y, h0 - Bottom(), h0)) {
        newTop = y + (height - h0);
    } else if (Within(x, w0 - bottom.last, w0) && Within(y, h0 - Bottom(), h0)) {
        left = x + (width - w0);
        newTop = y + (height - h0);
    }
    return RECT{left, newTop, left + (skinRect.right - skinRect.left), newTop + (skinRect.bottom - skinRect.top)};
}

int CSkinFrame::HitTest(POINT point, int width, int height) const
{
    const int l = Left() ? Left() : 5;
    const int r = Right() ? Right() : 5;
    const int b = Bottom() ? Bottom() : 5;
    const auto in = [&](int left, int top, int right, int bottom) {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    };
    if (in(width - r, height - b, width, height))
        return HTBOTTOMRIGHT;
    if (in(width - r, 0, width, b))
        return HTTOPRIGHT;
    if (in(0, 0, l, b))
        return HTTOPLEFT;
    if (in(0, height - b, l, height))
        return HTBOTTOMLEFT;
    const int cx = GetSystemMetrics(SM_CXDLGFRAME);
    const int cy = GetSystemMetrics(SM_CYDLGFRAME);
    if (in(width - cx, 0, width, height))
        return HTRIGHT;
    if (in(0, height - cy, width, height))
        return HTBOTTOM;
    if (in(0, 0, width, cy))
        return HTTOP;
    if (in(0, 0, cx, height))
        return HTLEFT;
    return 0;
}

} // namespace nsSkin
