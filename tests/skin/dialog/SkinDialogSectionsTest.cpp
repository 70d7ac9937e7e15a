// The control sections of a skin dialog: every kind's tokens in order, the two entry walks, the
// case rules, and what the loaders take from the image list and the dialog's pictures.
#include "skin/SkinButton.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include "skin/SkinState.h"

#include <gtest/gtest.h>

namespace {

using skindialogtest::CTestSkinDialog;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

bool Same(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

class SkinDialogSections : public testing::Test {
protected:
    // The entries are numbered to separate the two walks: BUTTONS and TEXTINFO both hold 1, 2 and
    // 4, and TRACKBARINFO holds 1, 3 and 2. BarPics gives Bg, Thumb, Small and Mask for the values
    // 0 to 3. Their rectangles all differ, so a test can tell which image was picked from the
    // rectangle alone.
    void SetUp() override
    {
        // The image list: a red shape picture with a black 10 x 10 centre, and blue pieces.
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"list.png"), 40, 20, [](int x, int y) {
            if (x < 20)
                return x >= 5 && x < 15 && y >= 5 && y < 15 ? RGB(0, 0, 0) : RGB(255, 0, 0);
            return RGB(0, 0, 255);
        }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 100, 80, [](int, int) { return RGB(1, 2, 3); }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"down.png"), 100, 80, [](int, int) { return RGB(4, 5, 6); }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[SKININFO]\r\nImageList=list.png\r\n"
            "[IMAGELISTINFO]\r\n1=Mask,0,0,20,20\r\n2=Thumb,20,0,20,20\r\n3=Bg,20,0,10,10\r\n4=Small,30,10,10,10\r\n"
            "[ENUMS]\r\n1=BarPics,0,3,1,Bg,Thumb,Small,Mask\r\n"
            "[Player]\r\nMain=main.png\r\nDown=down.png\r\nButtonAlpha=1\r\nWndMoveType=3\r\n"
            "[Player/BUTTONS]\r\n"
            "1=play,10,20,30,40,Play tip,T,Mask,StateEnum,TipEnum,Go,CaptionFont,CapEnum\r\n"
            "2=Stop,\t1,2,3,4,group Volume,F\r\n"
            "4=Late,0,0,1,1,late\r\n"
            "[Player/TEXTINFO]\r\n"
            "1=Title,DejaVu Sans,1,0,12,0x25,1,2,3,5,6,70,80,Two\\nlines,tip,,0\r\n"
            "2=Other,DejaVu Sans,0,1,9,37,9,9,9,1,1,10,10,Plain,tip,BarPics\r\n"
            "4=Late,DejaVu Sans,0,0,9,0,0,0,0,0,0,1,1,Late\r\n"
            "[Player/TRACKBARINFO]\r\n"
            "1=volume,thumb,thumb,thumb,thumb,0,50,100,10,h,7,Volume tip,0,20\r\n"
            "3=seek,Thumb,Thumb,Thumb,Thumb,0,60,100,10,Vertical,3,Seek tip,,,BarPics\r\n"
            "2=broken,Thumb,Missing,Thumb,Thumb,0,0,1,1,H,0,x\r\n"
            "[Player/PROGRESSINFO]\r\n"
            "1=Load,Load tip,5,6,70,8,Horizontal,Mask,BarPics,0,1\r\n"
            "2=Seek,Seek tip,5,16,70,8,h,,,1,0\r\n"
            "[Player/EDITS]\r\n"
            "1=title,1,2,50,12,10,20,30,Edit tip,1,,1,1,4096\r\n"
            "2=Plain,1,20,50,12,0,0,0,,0,0,0,0,0\r\n"
            "[Player/LISTBOXS]\r\n1=Files,0,30,60,40,200,100,50,tip,,\r\n"
            "[Player/COMBOBOXINFO]\r\n"
            "1=format,10,70,80,14,Pick,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6,1,One,Two,,Three\r\n"
            "2=Entry,10,90,80,14,groupType,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,BarPics,2,3,40,10,A\r\n"
            "[Player/STRINGSINFO]\r\n"
            "1=Red text,10,10,40,12,10,700,37,255,0,0\r\n"
            "2=Blue text,10,30,40,12,0,400,37,0,0,255\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 100, 80));
    }
    void TearDown() override { dialog.DestroyWindow(); }

    testsupport::ScratchFolder folder{L"skindialog-sections"};
    CTestSkinDialog dialog;
};

TEST_F(SkinDialogSections, ButtonsUpToTheFirstGapWithTheirTokens)
{
    const auto& buttons = dialog.GetButtons();
    // The walk stops at the missing number 3, so entry 4 is not loaded.
    ASSERT_EQ(buttons.size(), 2u);
    const auto& play = *buttons[0];
    // The button's own name and the name of its mask image are upper-cased; the names of enums and
    // fonts and the caption keep their spelling.
    EXPECT_EQ(play.name, L"PLAY");
    EXPECT_EQ(play.index, 0);
    // The ini gives position and size, the entry stores edges: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(Same(play.rect, RECT{10, 20, 40, 60}));
    EXPECT_EQ(play.tooltip, L"Play tip");
    EXPECT_FALSE(play.group);
    // The T after the tip turns on check mode and also starts the button checked. Stop has F there
    // and stays a plain button.
    EXPECT_TRUE(play.checkMode);
    EXPECT_TRUE(play.checked);
    EXPECT_TRUE(play.fade);
    EXPECT_EQ(play.maskImage, L"MASK");
    EXPECT_EQ(play.imageEnum, L"StateEnum");
    EXPECT_EQ(play.tooltipEnum, L"TipEnum");
    EXPECT_EQ(play.caption, L"Go");
    EXPECT_EQ(play.fontName, L"CaptionFont");
    EXPECT_EQ(play.captionEnum, L"CapEnum");
    ASSERT_TRUE(play.shape.IsValid()); // red is transparent: the black centre is the shape
    RECT box{};
    // The box must be that of the black square alone, 5 to 15 both ways, and not that of the whole
    // 20 x 20 mask picture.
    GetRgnBox(play.shape, &box);
    EXPECT_TRUE(Same(box, RECT{5, 5, 15, 15}));
    // Controls take the dialog's pictures at their rectangle; Over and Disabled fall back to Main.
    EXPECT_EQ(play.pictures.pictures[0], dialog.GetMainImage());
    EXPECT_EQ(play.pictures.pictures[1], dialog.GetMainImage());
    EXPECT_EQ(play.pictures.pictures[2], dialog.GetDownImage());
    EXPECT_NE(dialog.GetDownImage(), dialog.GetMainImage());
    EXPECT_EQ(play.pictures.pictures[3], dialog.GetMainImage());
    EXPECT_TRUE(Same(play.pictures.rects[1], play.rect));
    // The base dialog makes a skin button: a child with id 0 at the rectangle, captioned.
    ASSERT_NE(dynamic_cast<nsSkin::CSkinButton*>(play.window.get()), nullptr);
    EXPECT_EQ(GetDlgCtrlID(play.window->m_hWnd), 0);
    EXPECT_EQ(::GetParent(play.window->m_hWnd), dialog.m_hWnd);
    EXPECT_EQ(play.window->GetWindowText(), L"Go");

    const auto& stop = *buttons[1];
    EXPECT_EQ(stop.name, L"STOP");
    EXPECT_TRUE(Same(stop.rect, RECT{1, 2, 4, 6})); // the tab became a blank
    EXPECT_TRUE(stop.group);
    EXPECT_EQ(stop.tooltip, L" Volume"); // only the five characters are removed
    EXPECT_FALSE(stop.checkMode);
    EXPECT_FALSE(stop.shape.IsValid());
    EXPECT_EQ(dialog.GetWndMoveType(), 3);
}

TEST_F(SkinDialogSections, LabelsOverTheLineCount)
{
    const auto& labels = dialog.GetLabels();
    ASSERT_EQ(labels.size(), 2u); // entries 1, 2 and 4 in three lines: 4 is never reached
    const auto& title = *labels[0];
    EXPECT_EQ(title.name, L"Title");
    EXPECT_EQ(title.face, L"DejaVu Sans");
    // The token after the font is the bold flag: 1 becomes 700 and the 0 of the second label
    // becomes 400.
    EXPECT_EQ(title.weight, 700);
    EXPECT_FALSE(title.italic);
    EXPECT_EQ(title.points, 12);
    // The format may be written in hexadecimal or decimal: 0x25 here and 37 in the second label
    // give the same value.
    EXPECT_EQ(title.format, 0x25);
    EXPECT_EQ(title.color, RGB(1, 2, 3));
    EXPECT_TRUE(Same(title.rect, RECT{5, 6, 75, 86}));
    // The ini holds a backslash followed by n, which the loader turns into a real line break.
    EXPECT_EQ(title.text, L"Two\nlines");
    EXPECT_FALSE(title.scrolling);
    EXPECT_EQ(title.background, dialog.GetMainImage());
    EXPECT_TRUE(Same(title.backgroundRect, title.rect));

    const auto& other = *labels[1];
    EXPECT_EQ(other.index, 1);
    EXPECT_EQ(other.weight, 400);
    EXPECT_TRUE(other.italic);
    EXPECT_EQ(other.format, 37);
    EXPECT_TRUE(other.scrolling); // an empty scrolling token means on
    // Its background is the image-list image the enum names for value 0.
    RECT bg{};
    // GetImage also fills bg with the image's rectangle, so this line has to come before the
    // comparison with it.
    EXPECT_EQ(other.background, nsSkin::GetImageListManager().GetImage(L"Bg", bg)->Get());
    EXPECT_TRUE(Same(other.backgroundRect, RECT{20, 0, 30, 10}));
}

TEST_F(SkinDialogSections, SlidersKeepTheirEntryIndexAndNeedAllFourThumbs)
{
    const auto& sliders = dialog.GetSliders();
    // Three lines let the walk try the numbers 1 to 3, so the gap rule of the buttons does not
    // apply. The order of the lines does not matter either: seek is written second but is number
    // 3.
    ASSERT_EQ(sliders.size(), 2u); // the broken one (a thumb that does not exist) is left out
    const auto& volume = *sliders[0];
    EXPECT_EQ(volume.name, L"VOLUME");
    EXPECT_EQ(volume.thumbNames[0], L"THUMB");
    EXPECT_TRUE(volume.thumbs[3].IsValid());
    EXPECT_TRUE(Same(volume.rect, RECT{0, 50, 100, 60}));
    // A lower-case h is enough for a slider, whereas a progress bar needs the capital letter.
    EXPECT_TRUE(volume.horizontal);
    EXPECT_EQ(volume.position, 7);
    EXPECT_EQ(volume.tooltip, L"Volume tip");
    EXPECT_TRUE(volume.hasRange);
    EXPECT_EQ(volume.rangeMax, 20);
    EXPECT_EQ(volume.channels[1], dialog.GetDownImage()); // Main, Down, Over without an enum

    const auto& seek = *sliders[1];
    // The index is the entry number less one, 3 - 1 = 2, although seek is at position 1 in the
    // list. The two differ as soon as an entry has been left out.
    EXPECT_EQ(seek.index, 2);
    EXPECT_FALSE(seek.horizontal);
    EXPECT_FALSE(seek.hasRange); // no maximum: the control keeps its own range
    // Enum images are used from their top-left corner at the slider's size.
    EXPECT_TRUE(Same(seek.channelRects[0], RECT{20, 0, 120, 10}));
    EXPECT_TRUE(Same(seek.channelRects[2], RECT{30, 10, 130, 20}));

    // The lookup goes by the stored index and not by the position in the list, so 2 finds seek and
    // 1, the number of the broken entry, reports nothing.
    dialog.OnSliderChangedIndex(2, 5, 33);
    dialog.OnSliderChangedIndex(1, 5, 33); // no slider has index 1
    ASSERT_EQ(dialog.reports.size(), 1u);
    EXPECT_EQ(dialog.reports[0], L"slider SEEK 5 33");
}

TEST_F(SkinDialogSections, ProgressBarsEditsAndListBoxes)
{
    const auto& bars = dialog.GetProgressBars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->name, L"Load");
    EXPECT_TRUE(bars[0]->horizontal);
    // The last two tokens work in opposite directions. Load has 0,1 and neither notifies while
    // dragging nor takes clicks; Seek has 1,0 and does both.
    EXPECT_FALSE(bars[0]->notifyWhileDragging);
    EXPECT_FALSE(bars[0]->clickable);
    EXPECT_TRUE(bars[0]->shape.IsValid());
    // Enum values 0, 2, 1, 3 as the Normal, Over, Down and Disabled parts of the image list.
    EXPECT_TRUE(Same(bars[0]->pictures.rects[0], RECT{20, 0, 30, 10}));
    // Over takes enum value 2, Small at (30, 10), and Down takes value 1, Thumb at (20, 0).
    // Reading the values in plain order would swap these two.
    EXPECT_TRUE(Same(bars[0]->pictures.rects[1], RECT{30, 10, 40, 20}));
    EXPECT_TRUE(Same(bars[0]->pictures.rects[2], RECT{20, 0, 40, 20}));
    EXPECT_TRUE(Same(bars[0]->pictures.rects[3], RECT{0, 0, 20, 20}));
    EXPECT_FALSE(bars[1]->horizontal); // only a capital H
    EXPECT_TRUE(bars[1]->notifyWhileDragging);
    EXPECT_TRUE(bars[1]->clickable);
    // Without an enum the bar uses the dialog's pictures, and slot 1 is the down picture. For
    // buttons, slot 1 is Over and Down is in slot 2.
    EXPECT_EQ(bars[1]->pictures.pictures[1], dialog.GetDownImage());
    dialog.NotifyProgress(1, 40);
    EXPECT_EQ(dialog.reports.back(), L"progress Seek 40");

    const auto& edits = dialog.GetEdits();
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0]->name, L"TITLE");
    EXPECT_EQ(edits[0]->color, RGB(10, 20, 30));
    EXPECT_EQ(edits[0]->editFlag, 1);
    // The last token is added to the style as a number. Of the four tokens before it one is empty,
    // yet the three edit styles are all set, so an empty token does not switch a style off. The
    // second edit has zeros there and keeps the bare base style.
    EXPECT_EQ(edits[0]->style, static_cast<DWORD>(0x10010080 | ES_READONLY | ES_NUMBER | ES_PASSWORD | 4096));
    EXPECT_EQ(edits[1]->editFlag, 0);
    EXPECT_EQ(edits[1]->style, 0x10010080u);

    const auto& lists = dialog.GetListBoxes();
    ASSERT_EQ(lists.size(), 1u);
    // The entry's first token is Files, but a list box does not store it as its name.
    EXPECT_TRUE(lists[0]->name.empty());
    EXPECT_EQ(lists[0]->color, RGB(200, 100, 50));
}

TEST_F(SkinDialogSections, ComboBoxesWithItemsUpToTheFirstEmptyToken)
{
    const auto& combos = dialog.GetComboBoxes();
    ASSERT_EQ(combos.size(), 2u);
    const auto& format = *combos[0];
    EXPECT_FALSE(format.editable);
    EXPECT_EQ(format.colors[0], RGB(1, 1, 1));
    EXPECT_EQ(format.colors[5], RGB(6, 6, 6));
    EXPECT_TRUE(format.translucentPopup);
    // The empty token after Two ends the list, so Three is not loaded.
    EXPECT_EQ(format.items, (std::vector<std::wstring>{L"One", L"Two"}));
    EXPECT_EQ(format.style, 0x1000000Bu);
    const auto& entry = *combos[1];
    // This entry's tip begins with group, which is cut off the tooltip. Between its flag and its
    // items it also has an image enum and the edit field's position and size: 2 + 40 = 42 and 3 +
    // 10 = 13.
    EXPECT_TRUE(entry.editable);
    EXPECT_EQ(entry.tooltip, L"Type");
    EXPECT_EQ(entry.style, 0x1000001Bu);
    EXPECT_TRUE(Same(entry.editRect, RECT{2, 3, 42, 13}));
    EXPECT_TRUE(Same(entry.pictures.rects[3], RECT{0, 0, 20, 20}));
    EXPECT_EQ(entry.items, std::vector<std::wstring>{L"A"});

    EXPECT_EQ(dialog.GetComboBoxByName(L"format"), &format);
    // Button names are found in any case, but a combo box keeps its spelling and must be asked for
    // with exactly that.
    EXPECT_EQ(dialog.GetComboBoxByName(L"Format"), nullptr); // compared exactly
    EXPECT_EQ(dialog.GetComboBoxByName(nullptr), nullptr);
}

TEST_F(SkinDialogSections, StringsTakeTheirFontAndLeaveTheLastColourAsOtherColor)
{
    const auto& strings = dialog.GetStrings();
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0]->text, L"Red text");
    EXPECT_EQ(strings[0]->color, kRed);
    EXPECT_EQ(strings[0]->format, 37);
    LOGFONTW font{};
    ASSERT_TRUE(strings[0]->font.GetLogFont(&font));
    EXPECT_EQ(font.lfWeight, 700);
    CClientDC dc(dialog);
    // The ini gives points and the font needs pixels, so the expected height follows the screen's
    // resolution: at 96 dpi, 10 points are 10 * 96 / 72 = 13.3, rounded to -13. The minus sign
    // asks for the character height without internal leading.
    EXPECT_EQ(font.lfHeight, -MulDiv(10, dc.GetDeviceCaps(LOGPIXELSY), 72));
    EXPECT_EQ(strings[0]->background.GetSize().cx, 40); // framed: the part of Main under it
    // Each loaded string overwrites OtherColor, so the colour of the last one, Blue text, remains.
    EXPECT_EQ(dialog.GetOtherColor(), kBlue);
}

TEST_F(SkinDialogSections, ASecondLoadRebuildsAndKeepsWhatASmallerSectionLacks)
{
    // The new ini names no pictures at all, so the old handle is kept here to show that the down
    // picture survives the load.
    const HBITMAP down = dialog.GetDownImage();
    ASSERT_TRUE(skindialogtest::WriteSkinText(folder.File(L"skin.ini"),
                                              "[Player]\r\nWindowtype=0\r\n[Player/BUTTONS]\r\n1=only,0,0,5,5\r\n"));
    dialog.LoadSkin();
    EXPECT_EQ(dialog.GetDownImage(), down);
    EXPECT_EQ(dialog.GetOtherColor(), kBlue);
    EXPECT_EQ(dialog.GetWndMoveType(), 0); // always set; an absent key gives 0
    ASSERT_EQ(dialog.GetButtons().size(), 1u);
    EXPECT_EQ(dialog.GetButtons()[0]->name, L"ONLY");
    EXPECT_TRUE(dialog.GetSliders().empty());
    // The strings are gone, but the colour they left in OtherColor remains, as checked above.
    EXPECT_TRUE(dialog.GetStrings().empty());
}

TEST_F(SkinDialogSections, ReloadRefreshesInPlace)
{
    // The address of the entry is remembered, because ReloadSkin must update the existing entries;
    // LoadSkin would build new ones.
    const auto* play = dialog.GetButtons()[0].get();
    ASSERT_TRUE(skindialogtest::WriteSkinText(
        folder.File(L"french.ini"),
        "[Player/BUTTONS]\r\n1=play,10,20,30,40,groupJouer,T,,,,Aller\r\n2=Stop,7,7,3,4,Arret\r\n"
        "[Player/TEXTINFO]\r\n2=Other,DejaVu Sans,1,0,11,5,9,9,9,2,2,10,10,Deux\\nlignes,bulle\r\n"));
    nsSkin::SetSkinFile(folder.File(L"french.ini"));
    // The suffix marks each text that went through the dialog's translation, so the checks can
    // tell translated text from text left alone.
    dialog.translateSuffix = L"!";
    dialog.ReloadSkin(L"Player");
    ASSERT_EQ(dialog.GetButtons()[0].get(), play); // not recreated
    EXPECT_TRUE(Same(play->rect, RECT{10, 20, 40, 60}));
    // The prefix group is removed before the translation, giving Jouer and then the suffix. The
    // new entry starts with group, but the flag read at load time is not updated.
    EXPECT_EQ(play->tooltip, L"Jouer!"); // no suffix, the group flag unchanged
    EXPECT_FALSE(play->group);
    EXPECT_EQ(play->caption, L"Aller!");
    EXPECT_TRUE(Same(dialog.GetButtons()[1]->rect, RECT{7, 7, 10, 11}));
    const auto& other = *dialog.GetLabels()[1];
    EXPECT_EQ(other.text, L"Deux\nlignes!");
    EXPECT_EQ(other.weight, 700);
    EXPECT_EQ(other.points, 11);
    EXPECT_EQ(other.tooltip, L"bulle!");
    EXPECT_EQ(dialog.GetLabels()[0]->text, L"Two\nlines"); // no entry: left alone
    // The new file has no strings section. Unlike the label without an entry, the string is still
    // translated, starting from the text it already had.
    EXPECT_EQ(dialog.GetStrings()[1]->text, L"Blue text!");

    // The tip shown over the button is the new text, from the one tool the button has.
    CToolTipCtrl* tips = dialog.GetToolTip();
    ASSERT_TRUE(tips && tips->m_hWnd);
    const HWND button = play->window->m_hWnd;
    TTHITTESTINFOW hit{};
    // The hit test asks which tool lies at a point of the button, in the button's client
    // coordinates. On success it fills in the tool's window and id, which are then used to fetch
    // the text.
    hit.hwnd = button;
    hit.pt = POINT{5, 5};
    hit.ti.cbSize = sizeof(hit.ti);
    ASSERT_TRUE(::SendMessageW(tips->m_hWnd, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(L"Jouer!", tips->GetText(hit.ti.hwnd, hit.ti.uId));
    int toolsOfTheButton = 0;
    const int tools = static_cast<int>(::SendMessageW(tips->m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
    // Going through all the tools finds a leftover registration for the same button, which the hit
    // test alone would miss because it returns a single tool.
    for (int i = 0; i < tools; ++i) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        if (::SendMessageW(tips->m_hWnd, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)) &&
            tool.hwnd == button)
            ++toolsOfTheButton;
    }
    EXPECT_EQ(1, toolsOfTheButton);
    // The total is compared before and after another reload, which would show tools added for any
    // control, not just for this button.
    dialog.ReloadSkin(L"Player");
    EXPECT_EQ(tools, static_cast<int>(::SendMessageW(tips->m_hWnd, TTM_GETTOOLCOUNT, 0, 0)))
        << "a second switch adds none";
}

TEST_F(SkinDialogSections, DestroyingTheWindowDeletesTheControls)
{
    ASSERT_FALSE(dialog.GetButtons().empty());
    // TearDown calls DestroyWindow again after this test, so a second call on a window that is
    // already gone has to be tolerated.
    dialog.DestroyWindow();
    EXPECT_TRUE(dialog.GetButtons().empty());
    EXPECT_TRUE(dialog.GetComboBoxes().empty());
    EXPECT_TRUE(dialog.GetStrings().empty());
}

} // namespace
