// Skin edits and list boxes on a skinned dialog: typing reports the text, the edit draws over
// its picture in its colour, its tooltip is added once; the list box starts empty, paints its
// picture under the rows and a wash over the selected one, again after scrolling; the picture is
// cut to the list box at a relayout; a new language reaches labels and button captions.
#include "skin/SkinButton.h"
#include "skin/SkinEdit.h"
#include "skin/SkinLabel.h"
#include "skin/SkinListBox.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CSkinEdit;
using nsSkin::CSkinListBox;
using skindialogtest::CTestSkinDialog;

// The picture is one flat colour, so a pixel that differs from it was drawn by a control. The
// drawing tests below compare pixels with this value exactly.
constexpr COLORREF kEditListMain = RGB(40, 60, 80);
constexpr COLORREF kEditText = RGB(250, 250, 0);
constexpr COLORREF kListText = RGB(255, 255, 255);

// Every test gets its own scratch folder, skin and open dialog. The tests reach the controls
// through index 0 of the dialog's lists, which is why SetUp asserts the edit and list box counts
// before it calls Edit() and List(). A failed assertion in SetUp skips the test body but still
// runs TearDown.
class SkinEditsAndLists : public testing::Test {
protected:
    void SetUp() override
    {
        // Picture and skin text have to be on disk before Open reads them.
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 300, 240, [](int, int) { return kEditListMain; }));
        // The Deutsch sections reuse the keys and names of the Form sections, caption and go, with
        // other texts and fonts. The last test depends on this pairing: it loads Form here and
        // then switches the same controls to Deutsch.
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Form]\r\nMain=main.png\r\nWindowtype=1\r\n"
            "[Form/EDITS]\r\n"
            "1=title,10,10,200,20,250,250,0,Name of the video\r\n"
            "[Form/LISTBOXS]\r\n"
            "1=files,10,40,200,120,255,255,255,Files\r\n"
            "[Form/TEXTINFO]\r\n"
            "1=caption,DejaVu Sans,0,0,9,0x24,255,255,255,10,170,200,20,Hello,,,0\r\n"
            "[Form/BUTTONS]\r\n"
            "1=go,220,10,70,24,Go,,,,,Start,Caption\r\n"
            "[Deutsch/TEXTINFO]\r\n"
            "1=caption,DejaVu Sans,1,0,12,0x25,255,255,255,10,170,200,20,Hallo,,,0\r\n"
            "[Deutsch/BUTTONS]\r\n"
            "1=go,220,10,70,24,Los,,,,,Start!,Big\r\n"
            "[FONTSINFO]\r\n"
            "1=Caption,9,400,DejaVu "
            "Sans,0,0,37,0,0,0,0,0,0,0,0,0,0,255,255,255,255,255,255,255,255,255,128,128,128,0,0,0,0,0,0,0,0\r\n"
            "2=Big,14,700,DejaVu "
            "Sans,0,0,36,0,0,0,0,0,0,4,0,0,0,255,0,0,255,0,0,255,0,0,128,128,128,0,0,0,0,0,0,0,0\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Form", 300, 240));
        ASSERT_EQ(dialog.GetEdits().size(), 1u);
        ASSERT_EQ(dialog.GetListBoxes().size(), 1u);
        ASSERT_NE(Edit(), nullptr);
        ASSERT_NE(List(), nullptr);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    CSkinEdit* Edit() { return dynamic_cast<CSkinEdit*>(dialog.GetEdits()[0]->window.get()); }
    CSkinListBox* List() { return dynamic_cast<CSkinListBox*>(dialog.GetListBoxes()[0]->window.get()); }
    nsSkin::CSkinLabel* Label() { return dynamic_cast<nsSkin::CSkinLabel*>(dialog.GetLabels()[0]->window.get()); }
    nsSkin::CSkinButton* Button() { return dynamic_cast<nsSkin::CSkinButton*>(dialog.GetButtons()[0]->window.get()); }

    // RDW_UPDATENOW paints before RedrawWindow returns, and the pump then handles whatever that
    // left in the queue, so pixels read afterwards are current.
    void Repaint(CWnd& window)
    {
        RedrawWindow(window.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        testwin::PumpPending();
    }
    // Right and bottom are exclusive, as usual for a RECT, so a client rectangle can be passed
    // unchanged. Each match adds 1; an empty area gives 0.
    int CountPixels(CWnd& window, const RECT& area, const std::function<bool(COLORREF)>& test)
    {
        int count = 0;
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x)
                count += test(testwin::WindowPixel(window.m_hWnd, x, y));
        return count;
    }

    // Members are destroyed in reverse order, so the dialog goes before the folder that holds its
    // skin files.
    testsupport::ScratchFolder folder{L"skineditlist"};
    CTestSkinDialog dialog;
};

TEST_F(SkinEditsAndLists, TypingIntoTheEditReportsItsTextByName)
{
    // The focus comes first because the test also expects the "edit focus" report, which typing
    // alone would not explain.
    SetFocus(Edit()->m_hWnd);
    for (wchar_t c : std::wstring(L"Trip"))
        Edit()->SendMessage(WM_CHAR, c, 1);
    testwin::PumpPending();
    EXPECT_EQ(Edit()->GetWindowText(), L"Trip");
    EXPECT_EQ(Edit()->m_text, L"Trip");
    ASSERT_FALSE(dialog.reports.empty());
    // The last report carries the whole text, not just the final character, and names the edit
    // TITLE although the skin line says title.
    EXPECT_EQ(dialog.reports.back(), L"text TITLE Trip");
    // The focus report is searched for in the whole list because the typing reports come after it.
    EXPECT_NE(std::find(dialog.reports.begin(), dialog.reports.end(), L"edit focus"), dialog.reports.end());
}

TEST_F(SkinEditsAndLists, EditDrawsItsTextOverItsPictureWithoutBorder)
{
    EXPECT_EQ(Edit()->GetStyle() & (WS_BORDER | WS_TABSTOP), 0u);
    Edit()->SetWindowText(L"WWWWWW");
    Repaint(*Edit());
    const RECT client = Edit()->GetClientRect();
    // More than half of the area must still be picture: for a client of 200 by 20 that is over
    // 2000 of 4000 pixels. An edit that filled its background would fail here.
    EXPECT_GT(CountPixels(*Edit(), client, [](COLORREF c) { return c == kEditListMain; }),
              client.right * client.bottom / 2);
    // Smoothed glyph edges mix the text colour with the picture, so the check takes near matches.
    // A pixel with four fifths text colour has about red 208, green 212 and blue 16 and counts;
    // the picture's red of 40 does not.
    EXPECT_GT(CountPixels(*Edit(), client,
                          [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 60; }),
              10);
}

TEST_F(SkinEditsAndLists, EditTooltipIsAddedOnceAndItsTextReplaced)
{
    EXPECT_EQ(Edit()->GetToolTip().GetToolCount(), 1);
    const std::wstring second = L"Another text";
    Edit()->SetTooltip(&second, TRUE);
    // A null text keeps the tooltip as it is: the text read back below is still the one from the
    // call before.
    Edit()->SetTooltip(nullptr, TRUE);
    EXPECT_EQ(Edit()->GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(Edit()->GetToolTip().GetText(Edit()->m_hWnd, 1), second);
}

TEST_F(SkinEditsAndLists, ListBoxStartsEmptyAndShowsItsPicture)
{
    EXPECT_EQ(List()->GetCount(), 0);
    EXPECT_EQ(List()->GetStyle() & WS_BORDER, 0u);
    Repaint(*List());
    const RECT client = List()->GetClientRect();
    // No pixel in this area may differ, which rules out rows, a border line or a system background
    // fill.
    const RECT area{0, 0, std::min<LONG>(client.right, 150), client.bottom};
    EXPECT_EQ(CountPixels(*List(), area, [](COLORREF c) { return c != kEditListMain; }), 0);
}

TEST_F(SkinEditsAndLists, SelectedRowIsAWashOverThePictureAndOtherRowsStayOnIt)
{
    // Thirty rows are more than the box shows, so the page down further on has somewhere to go.
    // The three-digit numbers keep the texts about equally long and clear of the right edge, where
    // the backgrounds are sampled.
    for (int i = 0; i < 30; ++i)
        List()->AddString(L"clip " + std::to_wstring(100 + i));
    List()->SetCurSel(1);
    Repaint(*List());
    RECT first{}, second{};
    List()->SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    List()->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // The unselected row: picture and white text only.
    const RECT firstBack{first.right - 30, first.top, first.right - 2, first.bottom};
    EXPECT_EQ(CountPixels(*List(), firstBack, [](COLORREF c) { return c != kEditListMain; }), 0);
    // The selected row: lighter than the picture (text colour washed over it), not the system highlight.
    const RECT secondBack{second.right - 30, second.top + 2, second.right - 4, second.bottom - 2};
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Counts the wrong pixels: bare picture, system highlight, or red not raised above the
    // picture's 40. White washed over the picture raises red, so a correct row yields 0.
    EXPECT_EQ(CountPixels(*List(), secondBack,
                          [&](COLORREF c) {
                              return c == kEditListMain || c == highlight || GetRValue(c) <= GetRValue(kEditListMain);
                          }),
              0);
    // Scrolled down, the picture is under the rows again and the wash has moved off.
    List()->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    Repaint(*List());
    EXPECT_GT(List()->GetTopIndex(), 1);
    // The rectangle is in client coordinates and stays put while the rows move. With the top index
    // past 1 the selected row has left the view, so another, unselected row now lies under it.
    EXPECT_EQ(CountPixels(*List(), secondBack, [](COLORREF c) { return c != kEditListMain; }), 0);
}

TEST_F(SkinEditsAndLists, RelayoutCutsTheListPictureToTheListSize)
{
    // The list box goes on using this bitmap, so the wrapper only borrows the handle and must
    // detach it before going out of scope.
    const SIZE before = [&] {
        CBitmap borrowed;
        borrowed.Attach(List()->GetBackground());
        const SIZE size = borrowed.GetSize();
        borrowed.Detach();
        return size;
    }();
    EXPECT_EQ(before.cx, 200);
    List()->CropBackgroundToClient();
    CBitmap borrowed;
    // The handle is asked for again after the crop, since the list box may hold a different bitmap
    // by now.
    borrowed.Attach(List()->GetBackground());
    const SIZE after = borrowed.GetSize();
    borrowed.Detach();
    const RECT client = List()->GetClientRect();
    EXPECT_EQ(after.cx, client.right);
    EXPECT_EQ(after.cy, client.bottom);
}

TEST_F(SkinEditsAndLists, ReloadSkinGivesLabelsAndButtonsTheirNewTextAndFont)
{
    dialog.ReloadSkin(L"Deutsch");
    testwin::PumpPending();
    ASSERT_NE(Label(), nullptr);
    // The label keeps its text in the member and in the window, and the reload has to change both.
    EXPECT_EQ(Label()->m_text, L"Hallo");
    EXPECT_EQ(Label()->GetWindowText(), L"Hallo");
    Repaint(*Label());
    // Bold 12 points centred: the text's first lit column lies right of where a left-aligned one would.
    const RECT client = Label()->GetClientRect();
    // Columns are scanned from the left until one holds a lit pixel; the break leaves only the
    // inner loop, and the outer condition ends the search. White text has red 255 against the
    // picture's 40. The value stays -1 if nothing was drawn, which also fails the check below.
    int firstLit = -1;
    for (LONG x = 0; x < client.right && firstLit < 0; ++x)
        for (LONG y = 0; y < client.bottom; ++y)
            if (GetRValue(testwin::WindowPixel(Label()->m_hWnd, x, y)) > 200) {
                firstLit = static_cast<int>(x);
                break;
            }
    // In a label 200 wide, centred text of width w starts at (200 - w) / 2, so it begins beyond 40
    // when it is narrower than 120. Left-aligned text would start near 0.
    EXPECT_GT(firstLit, 40);
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Button()->GetWindowText(), L"Start!");
    Repaint(*Button());
    const RECT buttonClient = Button()->GetClientRect();
    // Only pixels fully covered by a glyph have the exact red of the Big font line; blended edges
    // do not count.
    EXPECT_GT(CountPixels(*Button(), buttonClient, [](COLORREF c) { return c == RGB(255, 0, 0); }), 5);
}

} // namespace
