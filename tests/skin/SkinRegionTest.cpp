// Regions from mask pictures.
#include "skin/SkinBitmaps.h"

#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRegionRed = RGB(255, 0, 0);
constexpr COLORREF kTolerance = 0x101010;

TEST(SkinRegion, FollowsTheMaskTopToBottom)
{
    // Opaque only in the top three rows, left half: a flipped scan would put it at the bottom.
    CBitmap mask(skintest::MakeBitmap(10, 10, [](int x, int y) { return x < 5 && y < 3 ? RGB(0, 0, 0) : kWhite; }));
    CRgn region(nsSkin::CreateRegionFromBitmap(mask, kWhite, kTolerance));
    ASSERT_TRUE(region.IsValid());
    const RECT box = region.GetRgnBox();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 3);
    EXPECT_TRUE(region.PtInRegion(1, 1));
    EXPECT_FALSE(region.PtInRegion(1, 8));
}

TEST(SkinRegion, ACheckerboardOfMoreThan2000RunsIsWhole)
{
    const int width = 100;
    const int height = 50; // 50 runs a row, 2500 in all
    const auto opaque = [](int x, int y) { return (x + y) % 2 == 0; };
    CBitmap mask(
        skintest::MakeBitmap(width, height, [&](int x, int y) { return opaque(x, y) ? RGB(0, 0, 255) : kWhite; }));
    CRgn region(nsSkin::CreateRegionFromBitmap(mask, kWhite, kTolerance));
    ASSERT_TRUE(region.IsValid());
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += region.PtInRegion(x, y) != (opaque(x, y) ? TRUE : FALSE);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(region.GetRects().size(), 2500u);
}

TEST(SkinRegion, AnAllKeyMaskGivesAnEmptyRegion)
{
    CBitmap mask(skintest::MakeBitmap(16, 8, [](int, int) { return kWhite; }));
    CRgn region(nsSkin::CreateRegionFromBitmap(mask, kWhite, kTolerance));
    ASSERT_TRUE(region.IsValid());
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    EXPECT_EQ(nsSkin::CreateRegionFromBitmap(nullptr, kWhite, kTolerance), nullptr);
}

TEST(SkinRegion, ToleranceReachesSixteenAndNotSeventeen)
{
    const struct {
        COLORREF pixel;
        bool transparent;
    } cases[] = {
        {RGB(255, 0, 0), true},   {RGB(255, 16, 16), true}, {RGB(255, 17, 0), false},
        {RGB(255, 0, 17), false}, {RGB(254, 0, 0), false},  {RGB(255, 10, 3), true},
    };
    for (const auto& c : cases) {
        CBitmap mask(skintest::MakeBitmap(3, 1, [&](int x, int) { return x == 1 ? c.pixel : RGB(0, 0, 0); }));
        CRgn region(nsSkin::CreateRegionFromBitmap(mask, kRegionRed, kTolerance));
        ASSERT_TRUE(region.IsValid());
        EXPECT_EQ(region.PtInRegion(1, 0) == FALSE, c.transparent) << std::hex << c.pixel;
        EXPECT_TRUE(region.PtInRegion(0, 0));
    }
    // White with the dialog tolerance: only pure white is cut out, the range stops at 255.
    CBitmap mask(
        skintest::MakeBitmap(2, 1, [](int x, int) { return x == 0 ? RGB(255, 255, 255) : RGB(254, 255, 255); }));
    CRgn region(nsSkin::CreateRegionFromBitmap(mask, kWhite, kTolerance));
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_TRUE(region.PtInRegion(1, 0));
}

} // namespace
