// GDI owners: objects are deleted once, selections are restored, DIB pixels are addressable.
#include "common/Gdi.h"
#include "common/GdiplusSession.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible_v<nsWin::CBitmapHandle>);
static_assert(!std::is_copy_constructible_v<nsWin::CScopedSelect>);
static_assert(!std::is_copy_constructible_v<nsWin::CMemoryDC>);
static_assert(!std::is_copy_constructible_v<nsWin::CWindowDC>);
static_assert(!std::is_copy_constructible_v<nsWin::CDibSection>);
static_assert(!std::is_copy_constructible_v<nsWin::CGdiplusSession>);

TEST(GdiObject, DeletesAtScopeEnd)
{
    HBRUSH raw = CreateSolidBrush(RGB(1, 2, 3));
    {
        nsWin::CBrushHandle brush(raw);
        EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
    }
    EXPECT_EQ(GetObjectType(raw), 0u);
}

TEST(ScopedSelect, RestoresThePreviousObject)
{
    nsWin::CMemoryDC dc;
    ASSERT_TRUE(dc.IsValid());
    HGDIOBJ original = GetCurrentObject(dc, OBJ_BITMAP);
    nsWin::CDibSection dib(4, 4);
    {
        nsWin::CScopedSelect select(dc, dib.Get());
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), dib.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), original);
}

TEST(DibSection, DrawnPixelsAreReadBackTopDown)
{
    nsWin::CDibSection dib(5, 3);
    ASSERT_NE(dib.Bits(), nullptr);
    nsWin::CMemoryDC dc;
    nsWin::CScopedSelect select(dc, dib.Get());
    nsWin::CBrushHandle red(CreateSolidBrush(RGB(255, 0, 0)));
    RECT top = {0, 0, 5, 1};
    FillRect(dc, &top, red);
    GdiFlush();
    EXPECT_EQ(dib.Pixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(dib.Pixel(4, 0), 0x00FF0000u);
    EXPECT_EQ(dib.Pixel(0, 2), 0u);
    EXPECT_EQ(dib.Pixel(9, 9), 0u);
    EXPECT_FALSE(nsWin::CDibSection().Create(0, 10));
}

TEST(GdiplusSession, StartsAndStops)
{
    nsWin::CGdiplusSession session;
    EXPECT_TRUE(session.IsStarted());
}

} // namespace
