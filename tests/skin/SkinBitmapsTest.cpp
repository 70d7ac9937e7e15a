// Drawing, cutting and loading skin bitmaps; missing pieces draw nothing.
#include "skin/SkinBitmaps.h"

#include "classlib/DC.h"
#include "common/GdiplusSession.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The canvas background, different from both source colours, so a grey pixel is one that no
// drawing call touched.
constexpr COLORREF kGrey = RGB(90, 90, 90);

// 4 x 2: the left column red, the rest green.
HBITMAP Source()
{
    // The caller owns the returned handle; the tests hand it straight to a CBitmap.
    return skintest::MakeBitmap(4, 2, [](int x, int) { return x == 0 ? kRed : kGreen; });
}

TEST(SkinBitmaps, DrawAndTile)
{
    CBitmap source(Source());
    CBitmap canvas(skintest::MakeBitmap(12, 4, [](int, int) { return kGrey; }));
    {
        // The DC lives in a block of its own and is gone before the pixels are read, since GDI
        // lets a bitmap be selected into only one memory DC at a time.
        CMemDC dc;
        dc.SelectObject(canvas);
        nsSkin::DrawBitmap(dc, source, RECT{0, 0, 2, 2}, false);
        // Ten pixels wide for a source of four, which makes two full tiles and half of a third.
        // The height of two is exactly one row.
        nsSkin::TileBitmap(source, RECT{2, 2, 12, 4}, dc);
        nsSkin::DrawBitmap(dc, nullptr, RECT{0, 2, 2, 4}, true); // nothing
        nsSkin::TileBitmap(source, RECT{0, 0, 0, 0}, dc);        // nothing
    }
    EXPECT_EQ(skintest::PixelOf(canvas, 0, 0), kRed);
    EXPECT_EQ(skintest::PixelOf(canvas, 1, 1), kGreen);
    EXPECT_EQ(skintest::PixelOf(canvas, 2, 0), kGrey); // only the rectangle's size was drawn
    EXPECT_EQ(skintest::PixelOf(canvas, 2, 3), kRed);  // tiles start at 2, 6, 10
    EXPECT_EQ(skintest::PixelOf(canvas, 6, 2), kRed);
    EXPECT_EQ(skintest::PixelOf(canvas, 10, 3), kRed);
    // The third tile would cover columns 10 to 13, but the rectangle ends before 12. Column 11 is
    // the tile's second, hence green.
    EXPECT_EQ(skintest::PixelOf(canvas, 11, 3), kGreen); // the last tile is cut at the edge
    // Inside the rectangle given with the null bitmap, so it keeps the background.
    EXPECT_EQ(skintest::PixelOf(canvas, 0, 3), kGrey);
}

TEST(SkinBitmaps, CopyParts)
{
    CClientDC screen(nullptr);
    CBitmap source(Source());
    HBITMAP part = nullptr;
    // Leaves out column 0, the red one: the copy is 4 - 1 = 3 wide and starts with green.
    const RECT right{1, 0, 4, 2};
    ASSERT_TRUE(nsSkin::CopyBitmapPart(screen, &part, source, &right));
    // The copy comes back as a raw handle that the caller has to delete, so a CBitmap takes it
    // over.
    CBitmap owned(part);
    EXPECT_EQ(owned.GetSize().cx, 3);
    EXPECT_EQ(skintest::PixelOf(owned, 0, 0), kGreen);
    HBITMAP whole = nullptr;
    // A null rectangle means the whole source.
    ASSERT_TRUE(nsSkin::CopyBitmapPart(screen, &whole, source, nullptr));
    CBitmap wholeOwned(whole);
    EXPECT_EQ(wholeOwned.GetSize().cx, 4);
    EXPECT_EQ(skintest::PixelOf(wholeOwned, 0, 1), kRed);

    HBITMAP none = nullptr;
    // Left equals right, so the area has no width although it has a height.
    const RECT empty{2, 2, 2, 5};
    // Each of the four calls lacks one thing: the source, the DC, the place for the result, or a
    // non-empty area. None of them may write to the handle.
    EXPECT_FALSE(nsSkin::CopyBitmapPart(screen, &none, nullptr, &right));
    EXPECT_FALSE(nsSkin::CopyBitmapPart(nullptr, &none, source, &right));
    EXPECT_FALSE(nsSkin::CopyBitmapPart(screen, nullptr, source, &right));
    EXPECT_FALSE(nsSkin::CopyBitmapPart(screen, &none, source, &empty));
    EXPECT_EQ(none, nullptr);

    CBitmap target(skintest::MakeBitmap(1, 1, [](int, int) { return kBlue; }));
    HBITMAP before = target.Get();
    EXPECT_FALSE(nsSkin::CopyBitmapRect(screen, target, nullptr, right));
    EXPECT_EQ(target.Get(), before); // a failed copy keeps the old picture
    EXPECT_TRUE(nsSkin::CopyBitmapRect(screen, target, source, RECT{0, 0, 1, 1}));
    EXPECT_NE(target.Get(), before);
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(before), 0u); // the old picture was deleted
    EXPECT_EQ(skintest::PixelOf(target, 0, 0), kRed);

    CBitmap cropped(nsSkin::CropBitmap(source, 2, 1));
    EXPECT_EQ(cropped.GetSize().cx, 2);
    EXPECT_EQ(cropped.GetSize().cy, 1);
    EXPECT_EQ(nsSkin::CropBitmap(nullptr, 2, 1), nullptr);
}

TEST(SkinBitmaps, TransparentDrawingLeavesTheKeyOut)
{
    // A red centre in a frame of the key colour. Drawn at 2,2 the centre lands on 3,3, and the
    // corners at 2,2 and 4,4 must still show the green canvas.
    CBitmap sprite(skintest::MakeBitmap(3, 3, [](int x, int y) { return x == 1 && y == 1 ? kRed : kBlue; }));
    CBitmap canvas(skintest::MakeBitmap(6, 6, [](int, int) { return kGreen; }));
    {
        CMemDC dc;
        dc.SelectObject(canvas);
        nsSkin::DrawTransparentBitmap(dc, sprite, kBlue, 2, 2);
        nsSkin::DrawTransparentBitmap(dc, nullptr, kBlue, 0, 0);
    }
    EXPECT_EQ(skintest::PixelOf(canvas, 2, 2), kGreen);
    EXPECT_EQ(skintest::PixelOf(canvas, 3, 3), kRed);
    EXPECT_EQ(skintest::PixelOf(canvas, 4, 4), kGreen);
    EXPECT_EQ(skintest::PixelOf(canvas, 0, 0), kGreen);
    EXPECT_EQ(skintest::PixelOf(sprite, 0, 0), kBlue); // the sprite itself is unchanged
}

TEST(SkinBitmaps, AFileThatDoesNotLoadChangesNothing)
{
    // GDI+ must be running before an image is loaded. Declared first, the session also ends after
    // everything else in the test.
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder(L"skinbitmaps");
    CBitmap kept(Source());
    HBITMAP before = kept.Get();
    // No picture has this size, so a -1 still there at the end proves that the failed loads did
    // not write to it.
    SIZE size{-1, -1};
    EXPECT_FALSE(nsSkin::LoadSkinImage(folder.File(L"missing.png"), kept, &size));
    // The file starts with the bitmap signature but has no valid header after it, so this load
    // fails while decoding, not because the file is missing.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"broken.bmp"), "BM broken"));
    EXPECT_FALSE(nsSkin::LoadSkinImage(folder.File(L"broken.bmp"), kept, &size));
    EXPECT_EQ(kept.Get(), before);
    EXPECT_EQ(size.cx, -1);
}

} // namespace
