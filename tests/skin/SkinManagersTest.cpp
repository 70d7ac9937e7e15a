// The resource managers, loaded from a small skin that the test writes.
#include "skin/SkinBitmaps.h"
#include "skin/SkinPictureCache.h"
#include "skin/SkinState.h"

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 40 x 20 BMP: the left half red, the right half green.
std::string ImageListPicture()
{
    const int width = 40;
    const int height = 20;
    const int rowBytes = width * 3;
    std::string pixels;
    for (int row = 0; row < height; ++row) // bottom-up rows of B, G, R
        for (int x = 0; x < width; ++x)
            pixels += x < 20 ? std::string("\x00\x00\xFF", 3) : std::string("\x00\xFF\x00", 3);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(rowBytes * height);
    return std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
           std::string(reinterpret_cast<const char*>(&info), sizeof(info)) + pixels;
}

std::string FontEntry(const std::string& name, const std::string& sizeWeightFace)
{
    return name + "," + sizeWeightFace +
           ",0,1,37,1,1,2,3,4,5,1,2,3,4,10,20,30,40,50,60,70,80,90,100,110,120,5,6,7,8,9,10,11,12";
}

class SkinManagers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"list.bmp"), ImageListPicture()));
        const std::string longName(300, 'N');
        const std::string longFace(40, 'F');
        ASSERT_TRUE(testsupport::WriteBytes(
            folder.File(L"skin.ini"),
            "[SKININFO]\r\nImageList=list.bmp\r\n"
            "[IMAGELISTINFO]\r\n1=BtnPlay,0,0,20,20\r\n2=BTNPLAY,20,0,20,20\r\n3= Right "
            ",20,0,20,20\r\n5=Late,0,0,1,1\r\n"
            "[ENUMS]\r\n1=States,1,3,1,a,b,c\r\n2=Repeat,0,2,2,A,B,C\r\n3=Huge,0,2000000000,100000,x\r\n"
            "4=Wide,-2147483648,2147483647,1,first\r\n5=Empty,5,1,1,q\r\n7=AfterGap,0,0,1,z\r\n"
            "[FONTSINFO]\r\n1=" +
                FontEntry("Caption", "10,700,DejaVu Sans") + "\r\n2=" + FontEntry("Caption2", "10,700,dejavu SANS") +
                "\r\n3=" + FontEntry("NoFont", "0,400,") + "\r\n4=" + FontEntry(longName, "300,400," + longFace) +
                "\r\n"));
        // Another skin file in the same folder: its own enumerations and fonts, but the image
        // list still comes from skin.ini.
        ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"other.ini"),
                                            "[SKININFO]\r\nImageList=none.bmp\r\n[IMAGELISTINFO]\r\n1=Other,0,0,1,1\r\n"
                                            "[ENUMS]\r\n1=States,0,0,1,other\r\n[FONTSINFO]\r\n1=" +
                                                FontEntry("OtherFont", "9,400,") + "\r\n"));
    }
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"skinmanagers"};
};

TEST_F(SkinManagers, LoadTheSkinAndShareIt)
{
    const std::wstring skin = folder.File(L"skin.ini");
    EXPECT_TRUE(nsSkin::SetSkinFile(skin));
    EXPECT_EQ(nsSkin::GetSkinFilePath(), skin);
    EXPECT_FALSE(nsSkin::SetSkinFile(skin)); // the same text reloads nothing

    // Image list: names upper-cased, the first of equal names wins, a gap ends the list.
    auto& images = nsSkin::GetImageListManager();
    EXPECT_EQ(images.GetImageCount(), 3u);
    RECT rect{};
    CBitmap* picture = images.GetImage(L"btnplay", rect);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSize().cx, 40);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 20);
    images.GetImage(L"nothing", rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
    images.GetImage(L" RIGHT ", rect); // names are kept as written, blanks too
    EXPECT_EQ(rect.left, 20);
    CBitmap played(images.CopyImage(L"BTNPLAY"));
    ASSERT_TRUE(played.IsValid());
    EXPECT_EQ(played.GetSize().cx, 20);
    EXPECT_EQ(skintest::PixelOf(played, 5, 5), kRed);
    EXPECT_EQ(images.CopyImage(L"Late"), nullptr);
    CBitmap right;
    EXPECT_TRUE(nsSkin::LoadListImage(L" right ", right));
    EXPECT_EQ(skintest::PixelOf(right, 5, 19), kGreen);
    EXPECT_FALSE(nsSkin::LoadListImage(L"missing", right));
    EXPECT_FALSE(right.IsValid());

    // Enumerations: repeat, the range, a capped broken table, the walk stops at the gap.
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"states", 1), L"a");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"STATES", 3), L"c");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"States", 0), L"");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"States", 4), L"");
    const std::vector<std::wstring> repeated{nsSkin::GetSkinEnumItem(L"Repeat", 0),
                                             nsSkin::GetSkinEnumItem(L"Repeat", 1),
                                             nsSkin::GetSkinEnumItem(L"Repeat", 2)};
    EXPECT_EQ(repeated, (std::vector<std::wstring>{L"A", L"A", L"B"}));
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"Huge", 0), L"x");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"Huge", 1999999999), L"");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"Wide", -2147483647 - 1), L"first");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"Wide", 2147483647), L"");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"Empty", 3), L"");
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"AfterGap", 0), L"");
    EXPECT_EQ(nsSkin::GetEnumManager().GetEnumCount(), 5u);

    // Fonts: exact names, the key code, one cached font for faces that differ in case.
    auto& fonts = nsSkin::GetFontManager();
    nsSkin::_FONT_INFO* caption = fonts.GetFont(L"Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->fontKey.GetCode(), 0x0A71);
    EXPECT_EQ(caption->format, 37);
    EXPECT_EQ(caption->shadow, 1);
    EXPECT_EQ(caption->shadowColor, RGB(1, 2, 3));
    EXPECT_EQ(caption->shadowDx, 4);
    EXPECT_EQ(caption->shadowDy, 5);
    EXPECT_EQ(caption->textMargins.left, 1);
    EXPECT_EQ(caption->textMargins.bottom, 4);
    EXPECT_EQ(caption->normalColor, RGB(10, 20, 30));
    EXPECT_EQ(caption->overColor, RGB(40, 50, 60));
    EXPECT_EQ(caption->downColor, RGB(70, 80, 90));
    EXPECT_EQ(caption->disabledColor, RGB(100, 110, 120));
    EXPECT_EQ(caption->overOffsets.left, 5);
    EXPECT_EQ(caption->downOffsets.bottom, 12);
    ASSERT_NE(caption->font, nullptr);
    nsSkin::_FONT_INFO* second = fonts.GetFont(L"Caption2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->font, caption->font);
    EXPECT_EQ(fonts.GetFont(L"caption"), nullptr);
    nsSkin::_FONT_INFO* noFont = fonts.GetFont(L"NoFont");
    ASSERT_NE(noFont, nullptr);
    EXPECT_EQ(noFont->font, nullptr);
    // A name and a face too long for their fields are cut, not overrun.
    nsSkin::_FONT_INFO* longOne = fonts.GetFont(std::wstring(259, L'N'));
    ASSERT_NE(longOne, nullptr);
    EXPECT_EQ(longOne->fontKey.GetPoints(), 44); // 300 & 0xFF
    ASSERT_NE(longOne->font, nullptr);
    LOGFONTW logfont{};
    ASSERT_TRUE(longOne->font->GetLogFont(&logfont));
    EXPECT_LE(wcslen(logfont.lfFaceName), 31u);

    // Another file of the folder: enumerations and fonts from it, the image list from skin.ini.
    EXPECT_TRUE(nsSkin::SetSkinFile(folder.File(L"other.ini")));
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"States", 0), L"other");
    EXPECT_EQ(fonts.GetFont(L"Caption"), nullptr);
    EXPECT_NE(fonts.GetFont(L"OtherFont"), nullptr);
    images.GetImage(L"BtnPlay", rect);
    EXPECT_EQ(rect.right, 20);
    images.GetImage(L"Other", rect);
    EXPECT_TRUE(IsRectEmpty(&rect));

    // The same path in another case is another text: reloaded.
    std::wstring otherCase = skin;
    CharUpperBuffW(otherCase.data(), static_cast<DWORD>(otherCase.size()));
    EXPECT_TRUE(nsSkin::SetSkinFile(otherCase));
    EXPECT_NE(fonts.GetFont(L"Caption"), nullptr);

    // A skin file that does not exist: enumerations and fonts stay, image names are forgotten.
    EXPECT_TRUE(nsSkin::SetSkinFile(folder.File(L"gone\\skin.ini")));
    EXPECT_EQ(nsSkin::GetSkinEnumItem(L"States", 2), L"b");
    EXPECT_NE(fonts.GetFont(L"Caption"), nullptr);
    EXPECT_EQ(images.GetImageCount(), 0u);
    EXPECT_EQ(images.CopyImage(L"BtnPlay"), nullptr);
    EXPECT_TRUE(images.GetImage(L"BtnPlay", rect)->IsValid()); // the old picture is kept
}

TEST_F(SkinManagers, FontKeysAndTheCache)
{
    const nsSkin::CSkinFontKey key(L"DejaVu Sans", 10, 700, false, true);
    EXPECT_EQ(key.GetCode(), 0x0A71);
    EXPECT_EQ(key.GetWeight(), 700);
    EXPECT_TRUE(key.IsItalic());
    EXPECT_FALSE(key.IsUnderline());
    EXPECT_EQ(nsSkin::CSkinFontKey(L"x", 300, 400, true, false).GetPoints(), 44);
    EXPECT_EQ(nsSkin::GetSkinFont(nsSkin::CSkinFontKey(L"x", 0, 700, false, false)), nullptr);
    const nsSkin::CSkinFontKey sameInOtherCase(L"DEJAVU sans", 10, 700, false, true);
    EXPECT_FALSE(key < sameInOtherCase);
    EXPECT_FALSE(sameInOtherCase < key);
    CFont* font = nsSkin::GetSkinFont(key);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(nsSkin::GetSkinFont(sameInOtherCase), font);
    LOGFONTW logfont{};
    ASSERT_TRUE(font->GetLogFont(&logfont));
    EXPECT_EQ(logfont.lfWeight, 700);
    EXPECT_TRUE(logfont.lfItalic);
    EXPECT_LT(logfont.lfHeight, 0);
}

TEST_F(SkinManagers, PictureCacheKeepsWhatLoadsAndRetriesWhatDoesNot)
{
    const size_t before = nsSkin::GetCachedBitmapCount();
    EXPECT_EQ(nsSkin::LoadCachedBitmap(folder.File(L"missing.bmp")), nullptr);
    EXPECT_EQ(nsSkin::LoadCachedBitmap(folder.File(L"missing.bmp")), nullptr);
    EXPECT_EQ(nsSkin::GetCachedBitmapCount(), before);
    CBitmap* first = nsSkin::LoadCachedBitmap(folder.File(L"list.bmp"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nsSkin::LoadCachedBitmap(folder.File(L"list.bmp")), first);
    EXPECT_EQ(first->GetSize().cx, 40);
    EXPECT_EQ(nsSkin::GetCachedBitmapCount(), before + 1);
}

TEST(SkinSystem, WindowsVersionClasses)
{
    const struct {
        DWORD platform, major, minor;
        int expected;
    } cases[] = {
        {VER_PLATFORM_WIN32s, 3, 1, 1},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 3},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 4},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 2},
        {VER_PLATFORM_WIN32_NT, 4, 0, 6},
        {VER_PLATFORM_WIN32_NT, 5, 0, 7},
        {VER_PLATFORM_WIN32_NT, 5, 1, 8},
        {VER_PLATFORM_WIN32_NT, 5, 2, 5},
        {VER_PLATFORM_WIN32_NT, 6, 1, 9},
        {VER_PLATFORM_WIN32_NT, 10, 0, 5},
        {7, 6, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nsSkin::ClassifyOSVersion(c.platform, c.major, c.minor), c.expected);
    EXPECT_GT(nsSkin::GetOSVersionClass(), 0);
    EXPECT_EQ(nsSkin::GetSkinMetrics().popupRowHeight, GetSystemMetrics(SM_CYMENUSIZE));
}

} // namespace
