// Reports by index reach the name-based operations with the stored name; finders by name.
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using skindialogtest::CTestSkinDialog;

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

class SkinDialogNotify : public testing::Test {
protected:
    // The list picture has three bands 10 pixels wide, and N, O and D name one each. X is a 5 x 5
    // part of the first band, so its rectangle differs from the others although its colour equals
    // N's.
    void SetUp() override
    {
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"list.png"), 30, 10, [](int x, int) {
            return x < 10 ? RGB(255, 0, 0) : x < 20 ? RGB(0, 255, 0) : RGB(0, 0, 255);
        }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 60, 40, [](int, int) { return RGB(9, 9, 9); }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[SKININFO]\r\nImageList=list.png\r\n"
            "[IMAGELISTINFO]\r\n1=N,0,0,10,10\r\n2=O,10,0,10,10\r\n3=D,20,0,10,10\r\n4=X,0,0,5,5\r\n"
            "[Box]\r\nMain=main.png\r\n"
            "[Box/BUTTONS]\r\n1=play,1,2,10,10,tip\r\n2=Stop,20,2,10,10,tip\r\n"
            "[Box/TEXTINFO]\r\n1=Caption,DejaVu Sans,0,0,9,0,0,0,0,0,0,10,10,Hi\r\n"
            "[Box/TRACKBARINFO]\r\n1=volume,N,O,D,X,0,20,50,10,H,0,tip\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Box", 60, 40));
    }
    void TearDown() override { dialog.DestroyWindow(); }

    testsupport::ScratchFolder folder{L"skindialog-notify"};
    CTestSkinDialog dialog;
};

TEST_F(SkinDialogNotify, IndexFormsPassTheStoredName)
{
    // The entries are written as play, Caption and volume. Buttons and sliders report the
    // upper-cased name they store, while a label keeps its spelling. The indexes without a control
    // must add nothing to the reports.
    dialog.OnButtonClickedIndex(0);
    dialog.OnButtonClickedIndex(7); // no such button: ignored
    dialog.OnLabelClickedIndex(0);
    dialog.OnSliderChangedIndex(0, 2, 9);
    dialog.OnComboSelChangedIndex(0); // no combo box
    EXPECT_EQ(dialog.reports, (std::vector<std::wstring>{L"button PLAY", L"label Caption", L"slider VOLUME 2 9"}));
}

TEST_F(SkinDialogNotify, EnableByNameIgnoresCase)
{
    dialog.EnableButton(L"Play", FALSE);
    dialog.EnableSlider(L"Volume", FALSE);
    // A name that matches no button must change nothing, which the check on the second button
    // confirms.
    dialog.EnableButton(L"nothing", FALSE);
    EXPECT_FALSE(dialog.GetButtons()[0]->enabled);
    EXPECT_TRUE(dialog.GetButtons()[1]->enabled);
    EXPECT_FALSE(dialog.GetSliders()[0]->enabled);
    dialog.EnableButton(L"PLAY", TRUE);
    EXPECT_TRUE(dialog.GetButtons()[0]->enabled);
}

TEST_F(SkinDialogNotify, SetButtonImages)
{
    // References to the entries are kept across the calls, so the checks also rely on
    // SetButtonImages changing an entry in place.
    const auto& play = *dialog.GetButtons()[0];
    const auto& stop = *dialog.GetButtons()[1];
    // With only the normal image named, all four states use it.
    dialog.SetButtonImages(L"play", L"N", L"", L"", L"");
    for (const RECT& rect : play.pictures.rects)
        EXPECT_TRUE(SameRect(rect, RECT{0, 0, 10, 10}));
    EXPECT_NE(play.pictures.pictures[2], dialog.GetMainImage());

    // The arguments come as Normal, Disabled, Over, Down, but the entry stores Normal, Over, Down,
    // Disabled. So X, the second argument, ends up in slot 3 as the 5 x 5 rectangle, and O and D
    // in slots 1 and 2.
    dialog.SetButtonImages(L"PLAY", L"N", L"X", L"O", L"D"); // Normal, Disabled, Over, Down
    EXPECT_TRUE(SameRect(play.pictures.rects[0], RECT{0, 0, 10, 10}));
    EXPECT_TRUE(SameRect(play.pictures.rects[1], RECT{10, 0, 20, 10}));
    EXPECT_TRUE(SameRect(play.pictures.rects[2], RECT{20, 0, 30, 10}));
    EXPECT_TRUE(SameRect(play.pictures.rects[3], RECT{0, 0, 5, 5}));

    // An unknown name leaves the other button on the dialog's main picture at its own rectangle.
    dialog.SetButtonImages(L"none", L"N", L"", L"", L"");
    EXPECT_EQ(stop.pictures.pictures[0], dialog.GetMainImage());
    EXPECT_TRUE(SameRect(stop.pictures.rects[0], stop.rect));

    dialog.SetButtonImages(L"play", L"", L"", L"", L""); // back to the dialog's pictures
    EXPECT_EQ(play.pictures.pictures[0], dialog.GetMainImage());
    EXPECT_TRUE(SameRect(play.pictures.rects[3], play.rect));
}

} // namespace
