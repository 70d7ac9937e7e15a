// The profile popup and combo in the program's default skin, over the shipped profile collection:
// every group and profile finds its icon and picture, and the popup takes the skin's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "shell/views/profiles/IconManager.h"
#include "shell/views/profiles/ProfileCombo.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "common/Helpers.h"
#include "common/StringConv.h"
#include "skin/SkinIniFile.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/LanguageFileText.h"
#include "tests/support/TestFiles.h"

namespace {

// The client area's pixels, row by row.
std::vector<DWORD> ClientPixels(HWND window, int width, int height)
{
    // The size is widened to size_t before the multiplication, so the product is not computed in
    // int.
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so pixel (x, y) lies at y * width + x. At 32
    // bits a pixel the rows need no padding, which lets the whole block be copied in one go.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, canvas);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GDI may batch its drawing calls. The bits are read directly below, so the BitBlt has to be
    // finished first.
    GdiFlush();
    std::copy_n(static_cast<const DWORD*>(bits), pixels.size(), pixels.begin());
    // The bitmap has to leave the DC before it can be deleted, and deleting it frees the memory
    // behind bits, so the copy above comes first.
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

// The main window's profile button entry of the skin, after its name and rectangle.
std::wstring ProfileComboParameters(const CSkinIniFile& skin)
{
    // The result stays empty when the section cannot be read or holds no such entry, and callers
    // assert on that. If several lines match, the last one wins.
    std::vector<std::wstring> lines;
    std::wstring parameters;
    if (skin.ReadSection(L"MainDlg/APPVIEWS", lines))
        for (const std::wstring& line : lines)
            if (line.find(L"=ProfileCombo,") != std::wstring::npos) {
                // For a line "a=ProfileCombo,8,8,208,32,rest" this keeps what follows the first
                // "=". The five reads then take off "ProfileCombo" and the four numbers, which
                // leaves "rest" for LoadSkin. The loop relies on ReadSkinToken removing each token
                // from the string.
                parameters = line.substr(line.find(L'=') + 1);
                for (int i = 0; i < 5; ++i) // name and rectangle
                    ReadSkinToken(parameters);
            }
    return parameters;
}

// Reads the colour straight from the skin file at each call, so the expected value does not come
// from the popup's own look, which is what the tests check.
COLORREF SkinColour(const std::wstring& key)
{
    const CSkinIniFile skin(testsupport::ProgramFolder() + L"Skins\\Default\\skin.ini");
    std::wstring text = skin.GetString(L"ProfilePopup", key, L"");
    return ParseColorRGB(text);
}

// Each test gets the shipped profile store, an owner window on screen and settings that name the
// default skin. Tests open the popup through Open, which notes its window handle, so TearDown can
// close the popup even after an assertion has ended the test early.
class DefaultSkinPopup : public testing::Test {
protected:
    void SetUp() override
    {
        // GDI+ has to be running before any picture is loaded or drawn.
        popuptest::EnsureGdiplus();
        std::string problem;
        store = profile_runs::ShippedProfileStore(&problem);
        ASSERT_NE(nullptr, store) << problem;
        // The icon manager is one object for the whole process, so this folder stays set after the
        // test. Pictures loaded under an earlier folder stay in its cache.
        CIconManager::GetInstance().SetFolder(skinFolder);
        ASSERT_TRUE(owner.Open(60, 60, 420, 40));
    }
    void TearDown() override
    {
        // A test may have destroyed the popup already or never opened one, hence the check. The
        // popup goes before its owner, and the last pump handles messages the two windows left
        // behind.
        if (IsWindow(popupWindow))
            DestroyWindow(popupWindow);
        owner.DestroyWindow();
        testwin::PumpPending();
    }
    // Returns null when the popup cannot be created, and popupWindow then keeps its earlier value.
    // Tests assert on the result before they use the handle.
    CProfilePopup* Open(const std::vector<SProfileGroup>& groups, const RECT* anchor)
    {
        CProfilePopup* popup = CProfilePopup::Create(groups, &owner, &settings, anchor);
        if (popup)
            popupWindow = popup->m_hWnd;
        // Messages posted while the popup opened are handled here, so callers see it in its
        // settled state.
        testwin::PumpPending();
        return popup;
    }
    // Repaints the window at once before reading, so a selection or scroll made just before is
    // already in the pixel. Without RDW_UPDATENOW the paint would wait for the message loop.
    COLORREF Pixel(int x, int y)
    {
        RedrawWindow(popupWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return testwin::WindowPixel(popupWindow, x, y);
    }

    // This has to be declared before settings: members are initialised in declaration order, and
    // settings is built from this string.
    const std::wstring skinFolder = testsupport::ProgramFolder() + L"Skins\\Default";
    CConvertProfileStore* store = nullptr;
    popuptest::CFakeSettings settings{skinFolder};
    popuptest::COwnerWindow owner;
    HWND popupWindow = nullptr;
};

TEST_F(DefaultSkinPopup, EveryShippedGroupAndProfileHasItsIconAndPicture)
{
    CIconManager& icons = CIconManager::GetInstance();
    for (const SProfileGroup& group : store->GetGroups(nullptr)) {
        EXPECT_NE(nullptr, icons.GetIcon(group.icon)) << group.icon.c_str();
        for (const SProfileItem& item : group.items) {
            Gdiplus::Image* picture = icons.GetImage(item.icon);
            EXPECT_NE(nullptr, picture) << item.icon.c_str();
            // Every profile needs a second picture under its icon name with "_small" added: for an
            // icon "mp4" both "mp4" and "mp4_small" must load.
            EXPECT_NE(nullptr, icons.GetImage(item.icon + L"_small")) << item.icon.c_str();
        }
    }
}

TEST_F(DefaultSkinPopup, TakesTheSkinsLookAndDrawsEveryPicture)
{
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    const RECT anchor = owner.GetWindowRect();
    CProfilePopup* popup = Open(groups, &anchor);
    ASSERT_NE(nullptr, popup);
    const SProfilePopupLook& look = popup->GetLook();
    EXPECT_EQ(SkinColour(L"BkClr"), look.background);
    // The split line has to fall inside the popup, or the profiles to its right would get no room.
    EXPECT_GT(look.width, look.splitLine);
    const RECT window = popup->GetWindowRect();
    EXPECT_EQ(look.width, window.right - window.left);
    const int r = popup->GetGroupRowHeight();
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        popup->SelectGroup(static_cast<int>(g));
        // Samples the selected group's row at half its height, 30 pixels left of the split line.
        // With rows of 20 and a split line at 150, group 1 is read at x = 120 and y = 20 + 2 + 10
        // = 32.
        EXPECT_EQ(SkinColour(L"HiBkClr"), Pixel(look.splitLine - 30, static_cast<int>(g) * r + 2 + r / 2));
        RECT client{};
        GetClientRect(popupWindow, &client);
        for (size_t i = 0; i < groups[g].items.size(); ++i) {
            const RECT cell = popup->ItemRect(static_cast<int>(i));
            // A cell that ends below the client area is not painted whole, so the list is moved
            // one page down first. The scroll position carries over to the next profiles, which
            // need another page only when they pass the bottom again.
            if (cell.bottom > client.bottom)
                popup->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
            // Scrolling moves the cells, so the rectangle is asked for again instead of reusing
            // cell.
            const RECT shown = popup->ItemRect(static_cast<int>(i));
            // The picture covers the top of the cell: its middle is not the plain cell colour.
            EXPECT_NE(look.background, Pixel((shown.left + shown.right) / 2, shown.top + look.iconHeight / 2))
                << "profile " << groups[g].items[i].profileId;
        }
    }
}

// Every shipped profile's name is shown whole under its picture: a name too wide for one line
// goes on a second, broken at a space, and the second line shows.
TEST_F(DefaultSkinPopup, EveryShippedNameIsShownWholeOnAtMostTwoLines)
{
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    const RECT anchor = owner.GetWindowRect();
    CProfilePopup* popup = Open(groups, &anchor);
    ASSERT_NE(nullptr, popup);
    const SProfilePopupLook& look = popup->GetLook();
    HDC dc = GetDC(popupWindow);
    // GetTextExtentPoint32W measures with the font selected in the DC. The widths below mean
    // something only while the popup's own list font is in there.
    HGDIOBJ old = SelectObject(dc, popup->GetListFont());
    int twoLineNames = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        // ItemRect and ItemLabelLines take just a profile's index and answer for the selected
        // group, so the group has to be selected first.
        popup->SelectGroup(static_cast<int>(g));
        for (size_t i = 0; i < groups[g].items.size(); ++i) {
            const std::wstring& name = groups[g].items[i].name;
            SCOPED_TRACE(testing::Message() << testing::PrintToString(name));
            const RECT cell = popup->ItemRect(static_cast<int>(i));
            const std::vector<CProfilePopup::LabelLine> lines = popup->ItemLabelLines(static_cast<int>(i));
            // A name without lines would pass the loop below unchecked, so the test stops here.
            ASSERT_FALSE(lines.empty());
            EXPECT_LE(lines.size(), 2u);
            std::wstring joined;
            for (const CProfilePopup::LabelLine& line : lines) {
                SIZE size{};
                GetTextExtentPoint32W(dc, line.text.c_str(), static_cast<int>(line.text.size()), &size);
                EXPECT_LE(size.cx, look.itemWidth) << testing::PrintToString(line.text);
                // The text has to start below the picture: with a cell top of 8 and an icon height
                // of 56, no line may start above 64.
                EXPECT_GE(line.rect.top, cell.top + look.iconHeight);
                EXPECT_LE(line.rect.bottom, cell.bottom);
                // The lines are put together again with one space at each break, so "Profile" and
                // "0.1" give "Profile 0.1". A lost word, an added ellipsis or a break inside a
                // word makes the result differ from the name.
                joined += (joined.empty() ? L"" : L" ") + line.text;
            }
            EXPECT_EQ(joined, name) << "the whole name, no ellipsis";
            if (lines.size() < 2)
                continue;
            // Counts the wrapped names, so the end of the test can tell that the second-line
            // checks had something to work on.
            ++twoLineNames;
            // Something is drawn on the second line: the name's second part.
            if (cell.bottom > popup->GetClientRect().bottom)
                continue;
            // This test does not scroll, so cells reaching below the client area were skipped
            // above. For the others the window is painted now, before its pixels are read.
            RedrawWindow(popupWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            // Counts pixels that differ from the background, on every row but only every second
            // column to save reads. More than five are required, so a few stray pixels do not pass
            // for text.
            int inked = 0;
            const RECT second = lines[1].rect;
            for (int y = second.top; y < second.bottom; ++y)
                for (int x = second.left; x < second.right; x += 2)
                    inked += testwin::WindowPixel(popupWindow, x, y) == look.background ? 0 : 1;
            EXPECT_GT(inked, 5);
        }
    }
    // The popup's font must not stay selected when the DC is given back.
    SelectObject(dc, old);
    ReleaseDC(popupWindow, dc);
    // If no name wrapped, the second-line checks above never ran and the test would have passed
    // without proving anything.
    EXPECT_GT(twoLineNames, 0) << "the shipped names include some too wide for one line";
}

// Every entry of the popup reads whole in English and in German: a group's name, measured in the
// group font, fits left of its submenu arrow, and a profile's name fits its cell's lines.
TEST_F(DefaultSkinPopup, EveryGroupAndProfileReadsWholeInEnglishAndGerman)
{
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    popuptest::CRecordingLanguage english;
    english.translations =
        testsupport::ReadLanguageSections(testsupport::ProgramFolder() + L"Language\\English.lng", {L"PopupProfile"});
    popuptest::CRecordingLanguage german;
    german.translations =
        testsupport::ReadLanguageSections(testsupport::ProgramFolder() + L"Language\\Deutsch.lng", {L"PopupProfile"});
    // A text without a translation stays as it is, so an empty German table would quietly measure
    // the untranslated names a second time.
    ASSERT_FALSE(german.translations.empty());
    // The popup is opened afresh for each language. Both language objects live outside the loop,
    // so they outlast the popup that uses them.
    for (popuptest::CRecordingLanguage* language : {&english, &german}) {
        const char* languageName = language == &german ? "German" : "English";
        const RECT anchor = owner.GetWindowRect();
        CProfilePopup* popup = Open(groups, &anchor);
        ASSERT_NE(nullptr, popup);
        popup->SetLanguage(language);
        const SProfilePopupLook& look = popup->GetLook();
        HDC dc = GetDC(popupWindow);
        for (size_t g = 0; g < groups.size(); ++g) {
            const std::wstring title = popup->Translate(groups[g].title);
            SCOPED_TRACE(testing::Message() << languageName << " group " << nsWin::WideToUtf8(title));
            // Looks the untranslated title up as a key. A missing entry would otherwise go
            // unnoticed, because the title would fall back to its own text and might still fit.
            EXPECT_TRUE(german.translations.count(groups[g].title)) << "German names the group";
            const RECT room = popup->GroupTextRect(static_cast<int>(g));
            const RECT row = popup->GroupRowRect(static_cast<int>(g));
            // At least 12 pixels at the right end of the row belong to the arrow: in a row ending
            // at 150 the name's room may reach 138 at most.
            EXPECT_LE(room.right, row.right - 12) << "the name's room ends before the arrow";
            HGDIOBJ old = SelectObject(dc, popup->GetGroupFont());
            SIZE size{};
            GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
            // The first font is put back before old is used again for the list font. Otherwise the
            // DC's original font would be lost and could not be restored at the end.
            SelectObject(dc, old);
            EXPECT_LE(size.cx, room.right - room.left) << "is cut before the submenu arrow";

            // The rectangles and label lines below belong to the selected group, so this comes
            // before the first question about a profile.
            popup->SelectGroup(static_cast<int>(g));
            old = SelectObject(dc, popup->GetListFont());
            for (size_t i = 0; i < groups[g].items.size(); ++i) {
                const std::wstring name = popup->Translate(groups[g].items[i].name);
                SCOPED_TRACE(testing::Message() << "profile " << nsWin::WideToUtf8(name));
                const RECT cell = popup->ItemRect(static_cast<int>(i));
                std::wstring joined;
                for (const CProfilePopup::LabelLine& line : popup->ItemLabelLines(static_cast<int>(i))) {
                    GetTextExtentPoint32W(dc, line.text.c_str(), static_cast<int>(line.text.size()), &size);
                    EXPECT_LE(size.cx, look.itemWidth) << nsWin::WideToUtf8(line.text);
                    EXPECT_LE(line.rect.bottom, cell.bottom) << "the line shows in its cell";
                    // Joining the lines with single spaces has to give back the translated name,
                    // which holds only if wrapping broke it at spaces and dropped nothing.
                    joined += (joined.empty() ? L"" : L" ") + line.text;
                }
                EXPECT_EQ(name, joined) << "the whole name, no ellipsis";
            }
            SelectObject(dc, old);
        }
        ReleaseDC(popupWindow, dc);
        // The next round overwrites popupWindow, and TearDown would then no longer reach this
        // popup. The DC is released first, while its window still exists.
        DestroyWindow(popupWindow);
        testwin::PumpPending();
    }
}

// With VOSTREL_SHOTS set to a folder, pictures of the popup and the combo as a user sees them.
TEST_F(DefaultSkinPopup, Screenshots)
{
    wchar_t folder[MAX_PATH] = {};
    // The call returns 0 when the variable is missing or empty, and the test is then skipped
    // instead of failing.
    if (!GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH))
        GTEST_SKIP() << "VOSTREL_SHOTS not set";
    const std::vector<SProfileGroup> device = store->GetGroups(L"Device");
    const RECT anchor = owner.GetWindowRect();
    CProfilePopup* popup = Open(device, &anchor);
    ASSERT_NE(nullptr, popup);
    popup->Select(2, -1);
    const RECT cell = popup->ItemRect(1);
    // Two moves inside the same cell, 20 pixels apart: the first brings the cursor in, the second
    // gives the popup a further mouse move over the same profile.
    popuptest::MoveCursorTo(popuptest::ScreenPoint(popupWindow, cell.left + 10, cell.top + 10));
    popuptest::MoveCursorTo(popuptest::ScreenPoint(popupWindow, cell.left + 30, cell.top + 30));
    // Waits up to three seconds for the tooltip. It is not required: if it stays hidden, the
    // picture is taken without it.
    testwin::PumpAtMost(3000, [&] { return IsWindowVisible(popup->GetToolTipWindow()) != FALSE; });
    RECT shot = popup->GetWindowRect();
    if (IsWindowVisible(popup->GetToolTipWindow())) {
        RECT tip{};
        GetWindowRect(popup->GetToolTipWindow(), &tip);
        UnionRect(&shot, &shot, &tip);
    }
    // Adds a margin of 8 pixels and then clips to the primary screen. A popup whose left edge is
    // at 4 would give -4, which the intersection turns into 0.
    InflateRect(&shot, 8, 8);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&shot, &shot, &screen);
    EXPECT_TRUE(popuptest::SaveScreenPng(shot, std::wstring(folder) + L"\\profile_popup_default.png"));
    // The first popup has to be gone before the combo opens its own, because that one is found
    // below as the foreground window.
    DestroyWindow(popupWindow);
    testwin::PumpPending();

    // The combo with the profile the export dialog opens on, and its popup open.
    const CSkinIniFile skin(skinFolder + L"\\skin.ini");
    auto* combo = new CProfileCombo();
    combo->SetName(L"ProfileCombo");
    combo->SetInterfaces(nullptr, &settings, nullptr);
    ASSERT_TRUE(combo->CreateCombo(&owner, RECT{8, 8, 208, 32}));
    std::wstring parameters = ProfileComboParameters(skin);
    ASSERT_FALSE(parameters.empty());
    combo->LoadSkin(parameters);
    // The skin is loaded and the profile chosen before the click, so the picture shows the dressed
    // button with its name beside the open popup.
    combo->SelectProfileById(203);
    popuptest::ClickAt(popuptest::ScreenPoint(combo->m_hWnd, 20, 8));
    // The combo's popup is found by being the foreground window after the click, so the test needs
    // the desktop to itself while it runs.
    HWND opened = GetForegroundWindow();
    shot = owner.GetWindowRect();
    RECT popupRect{};
    GetWindowRect(opened, &popupRect);
    UnionRect(&shot, &shot, &popupRect);
    InflateRect(&shot, 8, 8);
    IntersectRect(&shot, &shot, &screen);
    EXPECT_TRUE(popuptest::SaveScreenPng(shot, std::wstring(folder) + L"\\profile_combo_default.png"));
    combo->Destroy();
}

// The main window's profile button shows every shipped profile's name whole, in English and in
// German: drawn at the skin's width, the name is what a button with room to spare shows.
TEST_F(DefaultSkinPopup, EveryProfileNameReadsWholeOnTheMainWindowsButton)
{
    const CSkinIniFile skin(skinFolder + L"\\skin.ini");
    std::wstring parameters = ProfileComboParameters(skin);
    ASSERT_FALSE(parameters.empty());
    // A separate host is needed because the wider button would not fit the fixture's owner, and a
    // child's pixels outside its parent are clipped. It opens at y = 200, below the owner, which
    // ends at 100, so neither covers the other.
    popuptest::COwnerWindow host;
    ASSERT_TRUE(host.Open(0, 200, 900, 100));
    popuptest::CRecordingLanguage german;
    german.translations =
        testsupport::ReadLanguageSections(testsupport::ProgramFolder() + L"Language\\Deutsch.lng", {L"PopupProfile"});
    ASSERT_FALSE(german.translations.empty());
    // The null entry runs the buttons without a language, so names show as the store has them. The
    // cast is needed because a bare nullptr and a pointer give the braced list no common type.
    for (popuptest::CRecordingLanguage* language : {static_cast<popuptest::CRecordingLanguage*>(nullptr), &german}) {
        auto* shown = new CProfileCombo();
        auto* roomy = new CProfileCombo();
        for (CProfileCombo* combo : {shown, roomy}) {
            combo->SetName(L"ProfileCombo");
            combo->SetInterfaces(nullptr, &settings, language);
            // Both buttons start at the same size, 200 by 28, in rows from 8 to 36 and from 50 to
            // 78, so they do not overlap.
            ASSERT_TRUE(combo->CreateCombo(&host, RECT{8, combo == shown ? 8 : 50, 208, combo == shown ? 36 : 78}));
            combo->LoadSkin(parameters);
        }
        const RECT client = shown->GetClientRect();
        // Widening comes after LoadSkin, so both buttons have the same skin and height and differ
        // only in width. With a client of 200 by 28 the roomy one becomes 600 wide, and the
        // compared part is the left 200 - 28 = 172 pixels.
        roomy->SetWindowPos(nullptr, 0, 0, client.right + 400, client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        // Left of the drop arrow's square, where the name goes.
        const int width = client.right - client.bottom;
        for (const auto& [id, profile] : store->Profiles()) {
            // Both selections are asserted, since two buttons left on an older profile would still
            // match each other and hide the failure.
            ASSERT_TRUE(shown->SelectProfileById(static_cast<int>(id)));
            ASSERT_TRUE(roomy->SelectProfileById(static_cast<int>(id)));
            for (CProfileCombo* combo : {shown, roomy})
                RedrawWindow(combo->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            // The roomy button is the reference for an uncut name. If the narrow one shortens or
            // clips its text, some pixel in the shared left part differs.
            EXPECT_EQ(ClientPixels(shown->m_hWnd, width, client.bottom),
                      ClientPixels(roomy->m_hWnd, width, client.bottom))
                << nsWin::WideToUtf8(shown->GetWindowText()) << (language ? " (German)" : "") << " is cut at "
                << client.right << " pixels";
        }
        shown->Destroy();
        roomy->Destroy();
    }
    host.DestroyWindow();
}

} // namespace
