#include "media/DIB.h"
#include "media/DibLibrary.h"
#include "interfaces/DibLibDll.h"

#include "common/Handle.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using nsDIBFilter::CDIB;

namespace {

DWORD* Pixels(CDIB& dib)
{
    return reinterpret_cast<DWORD*>(dib.Pixels());
}

// Each stored row gets its own colour, so row order can be read back.
void FillRows(CDIB& dib)
{
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            Pixels(dib)[y * dib.Width() + x] = 0xFF000000u | static_cast<DWORD>(y * 40) << 16 | static_cast<DWORD>(x);
}

} // namespace

TEST(PackedBitmapLibrary, ExportsTheNamedEntriesAndTheOrdinals)
{
    nsWin::CLibrary library;
    ASSERT_TRUE(library.Load((testsupport::ProgramFolder() + L"DibLibDll.dll").c_str()));
    EXPECT_NE(library.Proc<AllocDIBHandleProc>("AllocDIBHandle"), nullptr);
    EXPECT_NE(library.Proc<FreeDIBHandleProc>("FreeDIBHandle"), nullptr);
    EXPECT_NE(library.Proc<FlipDIBProc>("FlipDIB"), nullptr);
    EXPECT_NE(library.Proc<ResizeDIBProc>(MAKEINTRESOURCEA(kResizeDIBOrdinal)), nullptr);
    EXPECT_NE(library.Proc<DIBToBitmapProc>(MAKEINTRESOURCEA(kDIBToBitmapOrdinal)), nullptr);
}

TEST(PackedBitmapLibrary, FlipReversesRowsAndLeavesTheInput)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(3, 4));
    FillRows(dib);
    CDIB flipped;
    ASSERT_TRUE(flipped.Attach(nsDIBFilter::FlipDIBBlock(dib.Block())));
    ASSERT_EQ(flipped.Width(), 3);
    ASSERT_EQ(flipped.Height(), 4);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Pixels(flipped)[y * 3 + 1], Pixels(dib)[(3 - y) * 3 + 1]) << y;
    EXPECT_EQ(Pixels(dib)[0], 0xFF000000u);
}

TEST(PackedBitmapLibrary, ResizeAveragesAndKeepsRowOrder)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(4, 4));
    for (int i = 0; i < 16; ++i)
        Pixels(dib)[i] = i < 8 ? 0xFF000000u : ((i % 2) ? 0xFFFFFFFFu : 0xFF000000u);
    CDIB small;
    ASSERT_TRUE(small.Attach(nsDIBFilter::ResizeDIBBlock(dib.Block(), 2, 2)));
    ASSERT_EQ(small.Width(), 2);
    ASSERT_EQ(small.Height(), 2);
    EXPECT_EQ(Pixels(small)[0] & 0xFF, 0u);     // first stored rows were black
    const DWORD grey = Pixels(small)[2] & 0xFF; // later rows: black and white stripes average
    EXPECT_GT(grey, 100u);
    EXPECT_LT(grey, 155u);
}

TEST(PackedBitmapLibrary, BadBlocksGiveNull)
{
    EXPECT_EQ(nsDIBFilter::FlipDIBBlock(nullptr), nullptr);
    EXPECT_EQ(nsDIBFilter::ResizeDIBBlock(nullptr, 2, 2), nullptr);
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    EXPECT_EQ(nsDIBFilter::FlipDIBBlock(junk), nullptr);
    EXPECT_EQ(nsDIBFilter::ResizeDIBBlock(junk, 2, 2), nullptr);
    GlobalFree(junk);
    CDIB dib;
    ASSERT_TRUE(dib.Create(4, 4));
    EXPECT_EQ(nsDIBFilter::ResizeDIBBlock(dib.Block(), 0, 2), nullptr);
    EXPECT_EQ(nsDIBFilter::DIBToBitmapHandle(nullptr), nullptr);
}

TEST(PackedBitmapLibrary, BitmapHandleShowsTheBottomRowFirstPicture)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(2, 2));
    Pixels(dib)[0] = 0xFF0000FF; // stored first: the bottom row (blue)
    Pixels(dib)[1] = 0xFF0000FF;
    Pixels(dib)[2] = 0xFFFF0000; // the top row (red)
    Pixels(dib)[3] = 0xFFFF0000;
    HBITMAP bitmap = nsDIBFilter::DIBToBitmapHandle(dib.Header());
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(screen, 2, 2);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    BitBlt(dc, 0, 0, 2, 2, source, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
    SelectObject(source, oldSource);
    SelectObject(dc, old);
    DeleteDC(source);
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(bitmap);
}
