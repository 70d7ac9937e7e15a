// Skin combo boxes on a skinned dialog: the drop-down list and its keys, mouse and wheel, its end
// by focus loss and with its owner; the editable combo's autocomplete, Enter, free text, the
// position check and the history file; selection rules and bad indexes.
#include "skin/InputHistory.h"
#include "skin/SkinComboBox.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CBitmapComboBox;
using nsSkin::CSkinComboBox;
using nsSkin::CSkinListPopup;
using nsSkin::FindListPopup;
using skindialogtest::CTestSkinDialog;

constexpr COLORREF kComboMain = RGB(30, 30, 30);

std::string Items(int count)
{
    std::string items;
    for (int i = 0; i < count; ++i)
        items += ",item " + std::to_string(i);
    return items;
}

class SkinCombos : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 400, 300, [](int, int) { return kComboMain; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Form]\r\nMain=main.png\r\nWindowtype=1\r\n"
            "[Form/COMBOBOXINFO]\r\n"
            "1=quality,20,20,160,24,Quality,255,255,255,200,200,200,40,40,40,255,255,255,0,90,120,80,80,80,0,"
            "Quick,Standard,Advanced\r\n"
            "2=long,20,60,160,24,Long,255,255,255,200,200,200,40,40,40,255,255,255,0,90,120,80,80,80,0" +
                Items(25) +
                "\r\n"
                "3=search,20,100,200,24,groupSearch,255,255,255,200,200,200,40,40,40,255,255,255,0,90,120,80,80,80,0,,"
                "0,0,180,24\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Form", 400, 300));
        ASSERT_EQ(dialog.GetComboBoxes().size(), 3u);
        // The editable combo box lists its history, read again whenever its edit gets the focus.
        ASSERT_TRUE(nsSkin::SaveInputHistory(folder.File(L"history.bin"), {L"abc", L"AB", L"xab", L"abd"}));
        Search()->SetHistoryPath(folder.File(L"history.bin"));
        ASSERT_TRUE(Search()->LoadHistory());
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        testwin::PumpPending();
    }

    CSkinComboBox* Combo(size_t index)
    {
        return dynamic_cast<CSkinComboBox*>(dialog.GetComboBoxes()[index]->window.get());
    }
    CSkinComboBox* Quality() { return Combo(0); }
    CSkinComboBox* Long() { return Combo(1); }
    CSkinComboBox* Search() { return Combo(2); }

    CSkinListPopup* OpenDropDown(CSkinComboBox* combo)
    {
        combo->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        combo->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        testwin::PumpPending();
        return FindListPopup(combo->GetOpenPopup());
    }
    void Type(const std::wstring& text)
    {
        SetFocus(Search()->GetEdit()->m_hWnd);
        testwin::PumpPending();
        for (wchar_t c : text)
            Search()->GetEdit()->SendMessage(WM_CHAR, c, 1);
        testwin::PumpPending();
    }
    void Key(HWND window, UINT key)
    {
        SendMessageW(window, WM_KEYDOWN, key, 1);
        testwin::PumpPending();
    }
    void PointInto(CSkinListPopup* popup, int row)
    {
        popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, row * popup->GetRowHeight() + 3));
    }

    testsupport::ScratchFolder folder{L"skincombos"};
    CTestSkinDialog dialog;
};

TEST_F(SkinCombos, LoaderGivesItemsColoursAndStandardQueries)
{
    EXPECT_EQ(Quality()->GetCount(), 3);
    EXPECT_EQ(Quality()->GetCurSel(), -1);
    EXPECT_EQ(Quality()->GetEdit(), nullptr);
    EXPECT_NE(Search()->GetEdit(), nullptr);
    EXPECT_EQ(Quality()->GetPopupColors().hotBackground, RGB(0, 90, 120));
    EXPECT_EQ(Quality()->SendMessage(CB_GETCOUNT), 3);
    EXPECT_EQ(Quality()->SetCurSelNoNotify(2), 2);
    EXPECT_EQ(Quality()->GetWindowText(), L"Advanced");
    wchar_t text[32] = {};
    EXPECT_EQ(Quality()->SendMessage(CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 8);
    EXPECT_STREQ(text, L"Standard");
}

TEST_F(SkinCombos, SelectionRulesAndBadIndexes)
{
    EXPECT_EQ(Quality()->SetCurSel(1), 0);
    EXPECT_EQ(Quality()->GetWindowText(), L"Standard");
    EXPECT_EQ(dialog.reports.back(), L"combo quality 1 Standard");
    EXPECT_EQ(Quality()->SetCurSel(1), 1);
    EXPECT_EQ(Quality()->SetCurSel(3), E_INVALIDARG);
    EXPECT_EQ(Quality()->SetCurSel(-2), E_INVALIDARG);
    EXPECT_EQ(Quality()->GetCurSel(), 1);
    EXPECT_EQ(Quality()->FindStringExact(-1, L"Quick"), -1); // a negative start finds nothing, throws nothing
    EXPECT_EQ(Quality()->FindStringExact(0, L"quick"), -1);  // exact, case-sensitive
    EXPECT_EQ(Quality()->SelectString(0, L"Advanced"), 2);
    EXPECT_EQ(Quality()->GetCurSel(), 2);
    std::wstring out = L"x";
    Quality()->GetLBText(7, out);
    EXPECT_TRUE(out.empty());
    // A negative start index through the window procedure: answered, nothing thrown.
    EXPECT_EQ(Quality()->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-5), reinterpret_cast<LPARAM>(L"Quick")),
              0);
}

TEST_F(SkinCombos, DropDownKeysPickScrollAndLeave)
{
    CSkinListPopup* popup = OpenDropDown(Quality());
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->m_hWnd;
    EXPECT_EQ(popup->GetStrings().size(), 3u);
    PointInto(popup, 2);
    EXPECT_EQ(popup->GetHotItem(), 2);
    // F10 reports the hot row's text and leaves the list open.
    Key(window, VK_F10);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(dialog.reports.back(), L"text quality Advanced");
    // Enter picks the hot row; the list reports it to the combo box, which selects it.
    Key(window, VK_RETURN);
    testwin::PumpUntil([&] { return !IsWindow(window) && Quality()->GetCurSel() == 2; });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Quality()->GetCurSel(), 2);
    EXPECT_EQ(Quality()->GetWindowText(), L"Advanced");
    // Escape leaves without a pick.
    popup = OpenDropDown(Quality());
    ASSERT_NE(popup, nullptr);
    const HWND second = popup->m_hWnd;
    PointInto(popup, 0);
    Key(second, VK_ESCAPE);
    testwin::PumpUntil([&] { return !IsWindow(second); });
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(Quality()->GetCurSel(), 2);
}

TEST_F(SkinCombos, LongListShowsTenRowsAndScrollsOneRowPerWheelNotchAndArrow)
{
    CSkinListPopup* popup = OpenDropDown(Long());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetClientRect().bottom, 10 * popup->GetRowHeight());
    EXPECT_TRUE(popup->GetStyle() & WS_VSCROLL);
    SCROLLINFO info{sizeof(info), SIF_ALL};
    GetScrollInfo(popup->m_hWnd, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 24);
    EXPECT_EQ(info.nPage, 10u);
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(popup->GetScrollPosition(), 1);
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    Key(popup->m_hWnd, VK_DOWN);
    EXPECT_EQ(popup->GetScrollPosition(), 3);
    Key(popup->m_hWnd, VK_UP);
    EXPECT_EQ(popup->GetScrollPosition(), 2);
    // The hot row counts from the scrolled top.
    PointInto(popup, 0);
    EXPECT_EQ(popup->GetHotItem(), 2);
    for (int i = 0; i < 40; ++i)
        popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(popup->GetScrollPosition(), 15);
}

TEST_F(SkinCombos, DropDownEndsWhenItLosesTheFocusAndWhenItsOwnerGoes)
{
    CSkinListPopup* popup = OpenDropDown(Quality());
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->m_hWnd;
    SetFocus(dialog.m_hWnd);
    testwin::PumpUntil([&] { return !IsWindow(window); });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Quality()->GetOpenPopup(), nullptr);

    popup = OpenDropDown(Long());
    ASSERT_NE(popup, nullptr);
    const HWND orphan = popup->m_hWnd;
    // The combo box goes while its list is open: the list goes with it and nothing uses it later.
    dialog.DeleteSkinControls();
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_EQ(FindListPopup(orphan), nullptr);
}

TEST_F(SkinCombos, AutocompleteListsLongerEntriesThatStartWithTheText)
{
    Type(L"ab");
    EXPECT_EQ(Search()->GetMatches(), (std::vector<std::wstring>{L"abc", L"abd"}));
    CSkinListPopup* popup = FindListPopup(Search()->GetOpenPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(nsSkin::GetCurrentAutocompletePopup(), popup->m_hWnd);
    EXPECT_EQ(GetFocus(), Search()->GetEdit()->m_hWnd); // typing goes on in the edit
    // Picking the second match selects that entry of the whole list, even while the entry with
    // the match's own index (1) is the selection.
    ASSERT_EQ(Search()->SetCurSelNoNotify(1), 1);
    const HWND window = popup->m_hWnd;
    PointInto(popup, 1);
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, popup->GetRowHeight() + 3));
    testwin::PumpUntil([&] { return !IsWindow(window) && Search()->GetCurSel() == 3; });
    EXPECT_EQ(Search()->GetCurSel(), 3);
    EXPECT_EQ(Search()->GetEdit()->GetWindowText(), L"abd");
    EXPECT_EQ(nsSkin::GetCurrentAutocompletePopup(), nullptr);
}

TEST_F(SkinCombos, NarrowerTextReplacesTheListAndNoMatchClosesIt)
{
    Type(L"a");
    const HWND first = Search()->GetOpenPopup();
    ASSERT_NE(first, nullptr);
    Type(L"bc");
    // "abc" has no longer entry: the old list was closed at once and no new one opened.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Search()->GetOpenPopup(), nullptr);
    EXPECT_TRUE(Search()->GetMatches().empty());
}

TEST_F(SkinCombos, AutocompleteListClosesWhenItsEditMoves)
{
    Type(L"ab");
    const HWND window = Search()->GetOpenPopup();
    ASSERT_NE(window, nullptr);
    dialog.SetWindowPos(nullptr, 200, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(testwin::PumpUntil([&] { return !IsWindow(window); }, 30));
    EXPECT_EQ(Search()->GetOpenPopup(), nullptr);
}

TEST_F(SkinCombos, EnterPutsANewTextFirstAndWritesTheHistory)
{
    Type(L"Holiday");
    // Enter as the message loop hands it on: the edit takes it before translation.
    MSG enter{Search()->GetEdit()->m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    ProcessThreadMessage(enter);
    testwin::PumpPending();
    EXPECT_EQ(Search()->GetItems().front(), L"Holiday");
    EXPECT_EQ(Search()->GetCurSel(), 0);
    EXPECT_EQ(dialog.reports.back(), L"text search Holiday");
    std::vector<std::wstring> saved;
    ASSERT_TRUE(nsSkin::LoadInputHistory(folder.File(L"history.bin"), saved));
    EXPECT_EQ(saved.front(), L"Holiday");
    // Reloading at the next focus keeps it.
    SetFocus(dialog.m_hWnd);
    SetFocus(Search()->GetEdit()->m_hWnd);
    testwin::PumpPending();
    EXPECT_EQ(Search()->GetItems().front(), L"Holiday");
}

TEST_F(SkinCombos, UnknownTextBecomesFreeTextWhenTheEditLosesTheFocus)
{
    Type(L"zzz");
    SetFocus(dialog.m_hWnd);
    testwin::PumpPending();
    EXPECT_EQ(Search()->GetCurSel(), CBitmapComboBox::kFreeText);
    std::wstring text;
    Search()->GetLBText(CBitmapComboBox::kFreeText, text);
    EXPECT_EQ(text, L"zzz");
    EXPECT_EQ(dialog.reports.back(), L"combo search -10 zzz");
}

} // namespace
