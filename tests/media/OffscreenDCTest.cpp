#include "media/OffscreenDC.h"

#include <gtest/gtest.h>

#include <type_traits>

static_assert(!std::is_copy_constructible_v<nsMedia::CMemDC>);

namespace {

// A target DC over a 40 x 30 bitmap, white.
class CTarget {
public:
    CTarget() : m_dc(CreateCompatibleDC(nullptr))
    {
        m_surface.Create(40, 30);
        m_previous = SelectObject(m_dc, m_surface.Get());
        RECT all{0, 0, 40, 30};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~CTarget()
    {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    nsWin::CDibSection m_surface;
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

} // namespace

TEST(OffscreenDC, DrawsOffscreenAndCopiesBackAtTheEnd)
{
    CTarget target;
    SetBkColor(target.Dc(), RGB(0, 0, 255));
    const RECT area{10, 5, 30, 25};
    {
        nsMedia::CMemDC offscreen(target.Dc(), &area);
        ASSERT_TRUE(offscreen.IsOffscreen());
        offscreen.FillSolidRect(RECT{12, 7, 16, 11}, RGB(255, 0, 0));
        EXPECT_EQ(target.Pixel(13, 8), RGB(255, 255, 255)); // nothing shows yet
    }
    EXPECT_EQ(target.Pixel(13, 8), RGB(255, 0, 0));    // drawn at the same logical place
    EXPECT_EQ(target.Pixel(20, 20), RGB(0, 0, 255));   // the rest of the area: the background colour
    EXPECT_EQ(target.Pixel(5, 5), RGB(255, 255, 255)); // outside the area: untouched
}

TEST(OffscreenDC, WithoutRectangleCoversTheClipBox)
{
    CTarget target;
    HRGN clip = CreateRectRgn(0, 0, 20, 10);
    SelectClipRgn(target.Dc(), clip);
    DeleteObject(clip);
    {
        nsMedia::CMemDC offscreen(target.Dc(), nullptr);
        EXPECT_EQ(offscreen.GetRect().right, 20);
        EXPECT_EQ(offscreen.GetRect().bottom, 10);
        offscreen.FillSolidRect(RECT{0, 0, 20, 10}, RGB(0, 255, 0));
    }
    EXPECT_EQ(target.Pixel(5, 5), RGB(0, 255, 0));
}

TEST(OffscreenDC, MappingModeOnlyFormKeepsTheRectangle)
{
    CTarget target;
    const RECT area{0, 0, 8, 8};
    {
        nsMedia::CMemDC offscreen(target.Dc(), area, nsMedia::CMemDC::SMappingModeOnly{});
        EXPECT_TRUE(offscreen.IsOffscreen());
        offscreen.FillSolidRect(RECT{2, 2, 4, 4}, RGB(0, 0, 0));
    }
    EXPECT_EQ(target.Pixel(3, 3), RGB(0, 0, 0));
}
