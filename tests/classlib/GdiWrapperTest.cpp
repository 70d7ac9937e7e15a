// GDI wrappers of the class library: one owner per handle, no copies, and every DC puts back
// what was selected or set through it.
#include "classlib/DC.h"
#include "classlib/GdiObjects.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible_v<CBitmap> && !std::is_copy_assignable_v<CBitmap>);
static_assert(!std::is_copy_constructible_v<CFont> && !std::is_copy_constructible_v<CBrush>);
static_assert(!std::is_copy_constructible_v<CPen> && !std::is_copy_constructible_v<CRgn>);
static_assert(!std::is_copy_constructible_v<CDC> && !std::is_copy_constructible_v<CMemDC>);
static_assert(!std::is_copy_constructible_v<CClientDC> && !std::is_copy_constructible_v<CPaintDC>);
static_assert(!std::is_copy_constructible_v<CWindowAreaDC>);
static_assert(std::is_move_constructible_v<CBitmap>);

TEST(GdiWrappers, EachObjectIsDeletedOnceAtScopeEnd)
{
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ region = nullptr;
    {
        CBitmap ownedBitmap;
        ASSERT_TRUE(ownedBitmap.CreateDib32(4, 3));
        bitmap = ownedBitmap.Get();
        CFont ownedFont;
        LOGFONTW logfont{};
        logfont.lfHeight = -12;
        ASSERT_TRUE(ownedFont.CreateFontIndirect(logfont));
        font = ownedFont.Get();
        CRgn ownedRegion;
        ASSERT_TRUE(ownedRegion.CreateRectRgn(0, 0, 5, 5));
        region = ownedRegion.Get();
        CBitmap moved(std::move(ownedBitmap));
        EXPECT_FALSE(ownedBitmap.IsValid());
        EXPECT_EQ(moved.Get(), bitmap);
        EXPECT_EQ(moved.GetSize().cx, 4);
        EXPECT_EQ(moved.GetSize().cy, 3);
    }
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(region), 0u);
    EXPECT_EQ(CBitmap().GetSize().cx, 0);
}

TEST(GdiWrappers, ABorrowedDcGetsItsSelectionsAndColoursBack)
{
    nsWin::CMemoryDC owner;
    HGDIOBJ originalBitmap = GetCurrentObject(owner, OBJ_BITMAP);
    HGDIOBJ originalFont = GetCurrentObject(owner, OBJ_FONT);
    const COLORREF originalText = GetTextColor(owner);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateDib32(8, 8));
    CFont font(CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"DejaVu Sans"));
    {
        CDC dc(owner.Get());
        dc.SelectObject(bitmap);
        dc.SelectObject(font);
        dc.SetTextColor(RGB(1, 2, 3));
        dc.SetBkMode(TRANSPARENT);
        EXPECT_EQ(GetCurrentObject(owner, OBJ_BITMAP), bitmap.Get());
        EXPECT_EQ(GetCurrentObject(owner, OBJ_FONT), font.Get());
    }
    EXPECT_EQ(GetCurrentObject(owner, OBJ_BITMAP), originalBitmap);
    EXPECT_EQ(GetCurrentObject(owner, OBJ_FONT), originalFont);
    EXPECT_EQ(GetTextColor(owner), originalText);
    EXPECT_EQ(GetBkMode(owner), OPAQUE);
    // The bitmap is free again, so its owner can delete it.
    bitmap.Delete();
    EXPECT_EQ(GetObjectType(font.Get()), static_cast<DWORD>(OBJ_FONT));
}

TEST(GdiWrappers, AMemoryDcDrawsIntoItsBitmapAndReleasesIt)
{
    CBitmap bitmap;
    void* bits = nullptr;
    ASSERT_TRUE(bitmap.CreateDib32(6, 2, &bits));
    {
        CMemDC dc;
        ASSERT_TRUE(dc.IsValid());
        dc.SelectObject(bitmap);
        dc.FillSolidRect(RECT{0, 0, 6, 1}, RGB(255, 0, 0));
        dc.FillSolidRect(RECT{0, 1, 6, 2}, RGB(0, 0, 255));
    }
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u); // top row red (DIB order 0xRRGGBB)
    EXPECT_EQ(pixels[6] & 0xFFFFFF, 0x0000FFu);
    // Deselected by the DC's end: deleting works.
    HBITMAP raw = bitmap.Detach();
    EXPECT_TRUE(DeleteObject(raw));
}

TEST(GdiWrappers, ARegionCopiesAndListsItsRectangles)
{
    CRgn first;
    ASSERT_TRUE(first.CreateRectRgn(0, 0, 10, 2));
    CRgn second;
    ASSERT_TRUE(second.CreateRectRgn(0, 5, 4, 6));
    CRgn both;
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(both.CombineRgn(first, second, RGN_OR), COMPLEXREGION);
    CRgn copy;
    ASSERT_TRUE(copy.CopyFrom(both));
    EXPECT_NE(copy.Get(), both.Get());
    const auto rects = copy.GetRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].bottom, 2);
    EXPECT_EQ(rects[1].top, 5);
    const RECT box = copy.GetRgnBox();
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 6);
    EXPECT_TRUE(copy.PtInRegion(3, 5));
    EXPECT_FALSE(copy.PtInRegion(3, 3));
    CRgn empty;
    EXPECT_FALSE(empty.CopyFrom(nullptr));
    EXPECT_TRUE(empty.GetRects().empty());
}

} // namespace
