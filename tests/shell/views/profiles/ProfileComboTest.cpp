// The profile combo on real windows: its picture cut into state bands, its caption and picture,
// the popup it opens and the command it executes with the pick.
#include <gtest/gtest.h>

#include "interfaces/CommandExecutive.h"
#include "shell/views/profiles/IconManager.h"
#include "shell/views/profiles/ProfileCombo.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"

namespace {

// The index is the state number passed to GetStateBitmap: 0 is the normal look and 3 the disabled
// one. The four colours differ, so a band cut at the wrong row shows up as another state's colour.
constexpr COLORREF kBands[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(120, 120, 120)};

// Records the commands executed.
class CRecordingExecutive final : public ICommandExecutive {
public:
    // The parameter block is held by value, so a test can read it after the combo's call to
    // Execute has returned.
    struct SCall {
        std::wstring name;
        int kind;
        SCommandParam param;
    };
    std::vector<SCall> calls;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The executive is a member of the fixture and lives as long as the fixture does, so the
    // counts are constants and a Release by the combo destroys nothing.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    int IsEnabled(const wchar_t*) override { return 1; }
    INT_PTR GetValue(const wchar_t*, int) override { return 0; }
    HRESULT Execute(const wchar_t* name, int kind, SCommandParam* param) override
    {
        // A call without a parameter block is recorded with an empty one, so it still counts in
        // calls.size().
        calls.push_back(SCall{name, kind, param ? *param : SCommandParam{}});
        return S_OK;
    }
    HRESULT Reserved(const wchar_t*, int, void*) override { return E_NOTIMPL; }
    std::wstring& GetText(std::wstring& out, const wchar_t*) override { return out; }
    void SetEnabled(const wchar_t*, int, BOOL) override {}
    BOOL SetValue(const wchar_t*, int, BOOL) override { return TRUE; }
    BOOL SetText(const wchar_t*, const wchar_t*, BOOL) override { return TRUE; }
    int FindIndex(const wchar_t*) override { return -1; }
};

// Each test gets a new host, combo and skin folder, while the icon folder is shared by the whole
// process. Pictures written there by one test can therefore be found by a later one.
class ProfileComboTest : public testing::Test {
protected:
    // The order matters: GDI+ has to run before WriteBands creates a bitmap, the picture and skin
    // have to be on disk before LoadSkin, and the host has to exist before it can be the combo's
    // parent.
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        std::string problem;
        // The profile ids used below, such as 203 and 501, come from this store. The problem text
        // is printed if no store is returned.
        store = profile_runs::ShippedProfileStore(&problem);
        ASSERT_NE(nullptr, store) << problem;
        CIconManager::GetInstance().SetFolder(popuptest::IconSkinFolder());
        // The combo's picture: four bands of 24 rows.
        ASSERT_TRUE(WriteBands(skin.File(L"combo.png")));
        ASSERT_TRUE(popuptest::WriteSkin(skin.Path(), popuptest::DefaultLook()));
        ASSERT_TRUE(host.Open(100, 100, 400, 80));
        combo = new CProfileCombo();
        combo->SetName(L"ProfileCombo");
        combo->SetInterfaces(&executive, &settings, &language);
        ASSERT_TRUE(combo->CreateCombo(&host, RECT{10, 10, 110, 40}));
        combo->LoadSkin(L"combo.png, 255,255,255, 255,255,0, 0,0,0, 90,90,90");
        testwin::PumpPending();
    }
    // The child goes before its host. The pointer is null when an assertion ended SetUp early, and
    // Destroy is also called after a test that has already destroyed the host and the combo's
    // window with it.
    void TearDown() override
    {
        if (combo)
            combo->Destroy();
        host.DestroyWindow();
        testwin::PumpPending();
    }
    bool WriteBands(const std::wstring& path)
    {
        // One PNG whose four horizontal bands have the state colours.
        Gdiplus::Bitmap picture(120, 96, PixelFormat24bppRGB);
        Gdiplus::Graphics graphics(&picture);
        for (int i = 0; i < 4; ++i) {
            // COLORREF and Gdiplus::Color order their channels differently, so red, green and blue
            // are passed one by one instead of as one number.
            Gdiplus::SolidBrush brush(
                Gdiplus::Color(255, GetRValue(kBands[i]), GetGValue(kBands[i]), GetBValue(kBands[i])));
            // Band i starts at row i * 24, so band 2 fills rows 48 to 71 of the 96.
            graphics.FillRectangle(&brush, 0, i * 24, 120, 24);
        }
        CLSID png{};
        UINT count = 0, size = 0;
        Gdiplus::GetImageEncodersSize(&count, &size);
        // The size is in bytes and covers the ImageCodecInfo array as well as the strings its
        // entries point to. The buffer therefore has to be larger than count entries and has to
        // outlive the MimeType comparison.
        std::vector<BYTE> buffer(size);
        auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
        Gdiplus::GetImageEncoders(count, size, encoders);
        for (UINT i = 0; i < count; ++i)
            if (std::wstring(encoders[i].MimeType) == L"image/png")
                png = encoders[i].Clsid;
        return picture.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    // RDW_UPDATENOW paints before the call returns, so the pixel shows the combo's present state
    // and not what an earlier paint left.
    COLORREF Pixel(int x, int y)
    {
        RedrawWindow(combo->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return testwin::WindowPixel(combo->m_hWnd, x, y);
    }
    // The click lands in the rightmost 24 pixels of the 120-pixel combo, the square of the drop
    // arrow. The popup is recognised by having become the foreground window; null means the host
    // still is.
    HWND OpenPopup()
    {
        const POINT at = popuptest::ScreenPoint(combo->m_hWnd, 100, 12);
        popuptest::ClickAt(at);
        HWND popup = GetForegroundWindow();
        return popup != host.m_hWnd ? popup : nullptr;
    }

    CConvertProfileStore* store = nullptr;
    // Members are initialised in the order they are declared, so the folder has to stand before
    // the settings that take its path.
    testsupport::ScratchFolder skin{L"comboskin"};
    popuptest::CFakeSettings settings{skin.Path()};
    popuptest::CRecordingLanguage language;
    CRecordingExecutive executive;
    popuptest::COwnerWindow host;
    CProfileCombo* combo = nullptr;
};

// The combo is created 100 x 30 but must end up 120 x 24: the width of the picture and a quarter
// of its 96 rows.
TEST_F(ProfileComboTest, CutsItsPictureIntoFourStateBandsAndTakesTheirSize)
{
    const RECT client = combo->GetClientRect();
    EXPECT_EQ(120, client.right);
    EXPECT_EQ(24, client.bottom);
    const RECT window = combo->GetWindowRect();
    EXPECT_EQ(popuptest::ScreenPoint(host.m_hWnd, 10, 10).x, window.left); // not moved
    for (int state = 0; state < 4; ++state) {
        HDC dc = CreateCompatibleDC(nullptr);
        // A bitmap's pixels can be read through a memory DC once it is selected there. The old
        // object is put back before the DC is deleted, so the combo's bitmap does not stay
        // selected.
        HGDIOBJ old = SelectObject(dc, combo->GetStateBitmap(state));
        EXPECT_EQ(kBands[state], GetPixel(dc, 60, 12)) << "state " << state;
        // The last pixel of a 120 x 24 band; a cut that is too small or shifted by a row fails
        // here even if the centre is right.
        EXPECT_EQ(kBands[state], GetPixel(dc, 119, 23)) << "state " << state;
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    EXPECT_EQ(kBands[0], Pixel(115, 12)); // no selection: the Normal band, no picture
    combo->EnableWindow(FALSE);
    EXPECT_EQ(kBands[3], Pixel(115, 12));
}

TEST_F(ProfileComboTest, SelectsByIdShowingTheTranslatedNameAndThePicture)
{
    // The table is filled before the selection because the caption is compared straight after it.
    // The key is the name as the store holds it.
    language.translations[store->FindProfile(203)->GetValue(L"name")] = L"MP4 (translated)";
    ASSERT_TRUE(combo->SelectProfileById(203));
    EXPECT_EQ(203, combo->GetSelectedProfileId());
    EXPECT_EQ(L"MP4 (translated)", combo->GetWindowText());
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    const SProfileItem& chosen =
        groups[static_cast<size_t>(combo->GetGroupIndex())].items[static_cast<size_t>(combo->GetItemIndex())];
    EXPECT_EQ(203u, chosen.profileId);

    // The plain picture at 16 x 16, then the "_small" one once it exists.
    const std::wstring icons = popuptest::IconSkinFolder() + L"Icons\\";
    // The file is 64 x 48 on purpose, so that the colour at x 9 comes from a picture fitted to the
    // small square, while x 0 still shows the band to its left.
    ASSERT_TRUE(popuptest::WriteSolidPng(icons + chosen.icon + L".png", 64, 48, popuptest::ColourOf(chosen.icon)));
    combo->SelectProfileById(203);
    EXPECT_EQ(popuptest::ColourOf(chosen.icon), Pixel(9, 12));
    EXPECT_EQ(kBands[0], Pixel(0, 12));
    ASSERT_TRUE(popuptest::WriteSolidPng(icons + chosen.icon + L"_small.png", 16, 16, RGB(250, 200, 10)));
    // No new selection comes between writing the file and this check. Pixel just repaints, so the
    // small picture has to be found while painting.
    EXPECT_EQ(RGB(250, 200, 10), Pixel(9, 12));

    // An unknown id, a group past the end and a negative item are each refused with FALSE, and the
    // earlier selection has to survive all three.
    EXPECT_FALSE(combo->SelectProfileById(999999));
    EXPECT_EQ(203, combo->GetSelectedProfileId());
    EXPECT_FALSE(combo->SelectProfile(99, 0));
    EXPECT_FALSE(combo->SelectProfile(0, -1));
    EXPECT_EQ(203, combo->GetSelectedProfileId());
}

TEST_F(ProfileComboTest, ANameTooLongForTheButtonEndsBeforeTheDropArrow)
{
    language.translations[store->FindProfile(203)->GetValue(L"name")] = L"MP4 Video with a name far too long for it";
    ASSERT_TRUE(combo->SelectProfileById(203));
    const RECT client = combo->GetClientRect();
    // The reference colour is read from the window itself, at the top right corner, so the scan
    // does not depend on which band is drawn.
    const COLORREF band = Pixel(client.right - 1, 0); // a corner no text reaches
    std::vector<POINT> written;
    // One repaint serves the whole scan of 24 x 24 = 576 pixels; calling Pixel in the loop would
    // repaint for each of them.
    RedrawWindow(combo->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    for (int x = client.right - client.bottom; x < client.right; ++x)
        for (int y = 0; y < client.bottom; ++y)
            if (testwin::WindowPixel(combo->m_hWnd, x, y) != band)
                written.push_back(POINT{x, y});
    // The streamed operands are evaluated when the expectation fails, and then the vector has an
    // element, so front() is not called on an empty one.
    EXPECT_TRUE(written.empty()) << written.size() << " pixels of the arrow's square are written, the first at "
                                 << written.front().x << "," << written.front().y;
}

TEST_F(ProfileComboTest, APressOpensThePopupOverEveryGroupAndThePickIsExecuted)
{
    ASSERT_TRUE(combo->SelectProfileById(501));
    const int group = combo->GetGroupIndex();
    HWND popupWindow = OpenPopup();
    ASSERT_NE(nullptr, popupWindow);
    auto* popup = static_cast<CProfilePopup*>(CWnd::FromHandlePermanent(popupWindow));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(group, popup->GetSelectedGroup()); // preselected
    EXPECT_EQ(combo->GetItemIndex(), popup->GetHoveredItem());
    RECT window{};
    GetWindowRect(popupWindow, &window);
    EXPECT_EQ(combo->GetWindowRect().left, window.left); // below the combo
    EXPECT_EQ(combo->GetWindowRect().bottom, window.top);

    // Pick the second profile of the first group.
    popuptest::MoveCursorTo(popuptest::ScreenPoint(popupWindow, 20, 5));
    // The cell is asked for after the cursor has chosen group 0, because changing the group
    // scrolls the grid back to the top and can move the cells.
    const RECT cell = popup->ItemRect(1);
    popuptest::ClickAt(popuptest::ScreenPoint(popupWindow, cell.left + 20, cell.top + 20));
    EXPECT_FALSE(IsWindow(popupWindow));
    const SProfileItem& picked = store->GetGroups(nullptr)[0].items[1];
    EXPECT_EQ(static_cast<int>(picked.profileId), combo->GetSelectedProfileId());
    EXPECT_EQ(picked.name, combo->GetWindowText());
    // Closing after a pick also takes the focus from the popup; that must not execute the command
    // a second time.
    ASSERT_EQ(1u, executive.calls.size());
    const auto& call = executive.calls[0];
    EXPECT_EQ(L"ProfileCombo", call.name);
    EXPECT_EQ(0, call.kind);
    // Word 0 carries the combo's window, word 3 the profile id, word 4 the group index and word 5
    // the item index. Here that is group 0, item 1.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(combo->m_hWnd), call.param.words[0]);
    EXPECT_EQ(static_cast<INT_PTR>(picked.profileId), call.param.words[3]);
    EXPECT_EQ(0, call.param.words[4]);
    EXPECT_EQ(1, call.param.words[5]);
}

TEST_F(ProfileComboTest, ClosedOverThePopupWithNothingHoveredKeepsTheSelectionAndStillExecutes)
{
    ASSERT_TRUE(combo->SelectProfileById(203));
    const int group = combo->GetGroupIndex();
    const int item = combo->GetItemIndex();
    HWND popupWindow = OpenPopup();
    ASSERT_NE(nullptr, popupWindow);
    auto* popup = static_cast<CProfilePopup*>(CWnd::FromHandlePermanent(popupWindow));
    popup->SelectGroup(0); // clears the hovered item
    RECT window{};
    GetWindowRect(popupWindow, &window);
    // The point lies inside the popup but on no cell. When the focus then goes to the host, the
    // popup reports a group with item -1, which the combo must not take as a selection.
    popuptest::MoveCursorTo(POINT{window.right - 30, window.bottom - 5});
    ::SetFocus(host.m_hWnd);
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_EQ(group, combo->GetGroupIndex());
    EXPECT_EQ(item, combo->GetItemIndex());
    // The command runs although nothing changed, and it carries the id that was selected before.
    ASSERT_EQ(1u, executive.calls.size());
    EXPECT_EQ(203, executive.calls[0].param.words[3]);
}

TEST_F(ProfileComboTest, TheKeyboardOpensThePopupAndPicks)
{
    ASSERT_TRUE(combo->SelectProfileById(203));
    ::SetFocus(combo->m_hWnd);
    testwin::PumpPending();
    // The cursor is parked away from the popup, so that hovering cannot change the item the keys
    // start from.
    popuptest::MoveCursorTo(POINT{900, 900});
    popuptest::PressKey(VK_SPACE);
    // The popup takes the focus when it opens, so the focus window is the popup here. The first
    // check below rules out that the combo simply kept it.
    HWND popupWindow = GetFocus();
    ASSERT_NE(combo->m_hWnd, popupWindow);
    ASSERT_NE(nullptr, popupWindow);
    popuptest::PressKey(VK_RIGHT);
    popuptest::PressKey(VK_RETURN);
    EXPECT_FALSE(IsWindow(popupWindow));
    ASSERT_EQ(1u, executive.calls.size());
    EXPECT_EQ(combo->GetItemIndex(), executive.calls[0].param.words[5]);
    EXPECT_NE(203, combo->GetSelectedProfileId()); // the next profile of the group
}

TEST_F(ProfileComboTest, AHostDestroyedWhileThePopupIsOpenEndsBothQuietly)
{
    ASSERT_TRUE(combo->SelectProfileById(203));
    HWND popupWindow = OpenPopup();
    ASSERT_NE(nullptr, popupWindow);
    // With the cursor over the popup, an ordinary loss of focus would report a pick. The empty
    // call list at the end thus shows that destroying the host does not count as one.
    popuptest::MoveCursorTo(popuptest::ScreenPoint(popupWindow, 300, 50));
    // The handle is copied so that it can still be tested once the window is gone.
    HWND comboWindow = combo->m_hWnd;
    host.DestroyWindow();
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_FALSE(IsWindow(comboWindow));
    EXPECT_TRUE(executive.calls.empty());
}

TEST_F(ProfileComboTest, TheViewInterfaceNamesTheCombo)
{
    wchar_t name[8] = {};
    EXPECT_EQ(E_POINTER, combo->GetName(nullptr, 8));
    // Eight characters hold seven letters and the terminator, so the name ends after "Profile" and
    // the call still succeeds.
    EXPECT_EQ(S_OK, combo->GetName(name, 8));
    EXPECT_STREQ(L"Profile", name); // cut to the buffer
    EXPECT_EQ(combo->m_hWnd, combo->GetHwnd());
    EXPECT_EQ(0, combo->OnHostMessage(host.m_hWnd, WM_APP + 2003, 0, 0));
}

} // namespace

namespace {

// With VOSTREL_SHOTS set to a folder, the combo with its open popup is saved there.
TEST_F(ProfileComboTest, Screenshot)
{
    wchar_t folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH))
        GTEST_SKIP() << "VOSTREL_SHOTS not set";
    const std::wstring icons = popuptest::IconSkinFolder() + L"Icons\\";
    std::vector<std::wstring> groupIcons, itemIcons;
    for (const SProfileGroup& group : store->GetGroups(nullptr)) {
        groupIcons.push_back(group.icon);
        for (const SProfileItem& item : group.items)
            itemIcons.push_back(item.icon);
    }
    // The pictures have to be on disk before the popup opens, or the saved image would show groups
    // and cells without them.
    popuptest::SharedIcons(groupIcons, itemIcons);
    ASSERT_TRUE(combo->SelectProfileById(501));
    HWND popupWindow = OpenPopup();
    ASSERT_NE(nullptr, popupWindow);
    RECT shot = host.GetWindowRect();
    RECT window{};
    GetWindowRect(popupWindow, &window);
    // The popup reaches below the 80-pixel host, so the area is the union of both rectangles, with
    // a margin of 10 pixels on each side.
    UnionRect(&shot, &shot, &window);
    InflateRect(&shot, 10, 10);
    EXPECT_TRUE(popuptest::SaveScreenPng(shot, std::wstring(folder) + L"\\profile_combo.png"));
}

} // namespace
