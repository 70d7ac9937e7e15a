// The frame of a framed skin window: its geometry from the four edge parameters, the pieces cut
// from the Main picture, drawing at any size, control anchoring and the resize hit test.
#pragma once

#include "classlib/GdiObjects.h"

#include <array>

namespace nsSkin {

enum class ESkinEdge { Top = 0, Left = 1, Bottom = 2, Right = 3 };

struct SSkinEdge {
    std::array<int, 6> e{}; // e1 .. e6 as written
    // Derived when cut: widths for top and bottom, heights for left and right.
    int first = 0;
    int centre = 0;
    int last = 0;
    CBitmap firstCorner;
    CBitmap firstTile;
    CBitmap centrePiece;
    CBitmap secondTile;
    CBitmap lastCorner;
};

class CSkinFrame {
public:
    CSkinFrame() = default;
    CSkinFrame(const CSkinFrame&) = delete;
    CSkinFrame& operator=(const CSkinFrame&) = delete;

    // Takes the six numbers of the edge and cuts its pieces from Main. Edges must come in the
    // order top, left, bottom, right (each uses the thicknesses of those before it). A piece
    // whose copy fails keeps its previous bitmap.
    void LoadEdge(ESkinEdge edge, const std::array<int, 6>& numbers, HDC dc, HBITMAP main);

    const SSkinEdge& Edge(ESkinEdge edge) const { return m_edges[static_cast<int>(edge)]; }
    int Top() const { return Edge(ESkinEdge::Top).e[1]; }
    int Left() const { return Edge(ESkinEdge::Left).e[0]; }
    int Bottom() const { return Edge(ESkinEdge::Bottom).e[1]; }
    int Right() const { return Edge(ESkinEdge::Right).e[0]; }
    // The designed size of the frame.
    int DesignedWidth() const { return Edge(ESkinEdge::Top).e[0]; }
    int DesignedHeight() const { return Edge(ESkinEdge::Left).e[1] + Top() + Bottom(); }
    HBITMAP CentreOfFrame() const { return m_centre.Get(); }

    // Draws the frame for a window of width x height; the inner area is filled with
    // `innerColor` unless it is CLR_INVALID.
    void Draw(HDC dc, int width, int height, COLORREF innerColor) const;
    // Where a control of the designed skin goes in a window of width x height.
    RECT CalcAnchoredRect(const RECT& skinRect, int width, int height) const;
    // The frame zone of a point in window coordinates of a window of that size; 0 outside.
    int HitTest(POINT point, int width, int height) const;

private:
    void DrawHorizontalEdge(HDC dc, const SSkinEdge& edge, int top, int bottom, int width) const;
    void DrawVerticalEdge(HDC dc, const SSkinEdge& edge, int left, int right, int height) const;

    std::array<SSkinEdge, 4> m_edges;
    CBitmap m_centre;
};

} // namespace nsSkin
