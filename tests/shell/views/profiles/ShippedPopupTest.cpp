// The profile popup over the shipped profile collection, read through the store as the program
// reads it: every group and every profile is listed, with its icon and picture.
#include <gtest/gtest.h>

#include <set>

#include "shell/views/profiles/IconManager.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"

namespace {

// Opens the profile popup on the store's shipped groups and compares what it paints, lists and
// reports with those groups. The fixture builds a skin and a set of icons whose colours can be
// recognised, so a picture is checked by reading one pixel. Open creates the popup and keeps its
// window handle; CheckEveryGroup then walks the groups, repaints and collects the profile ids it
// has seen. Picks arrive at the owner window, where the tests read them. A test that picks has to
// open the popup first and read the owner's list afterwards.
class ShippedPopup : public testing::Test {
protected:
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        std::string problem;
        store = profile_runs::ShippedProfileStore(&problem);
        ASSERT_NE(nullptr, store) << problem;
        std::vector<std::wstring> groupIcons, itemIcons;
        for (const SProfileGroup& group : store->GetGroups(nullptr)) {
            groupIcons.push_back(group.icon);
            for (const SProfileItem& item : group.items)
                itemIcons.push_back(item.icon);
        }
        CIconManager::GetInstance().SetFolder(popuptest::IconSkinFolder());
        popuptest::SharedIcons(groupIcons, itemIcons);
        auto look = popuptest::DefaultLook();
        look["Height"] = "300"; // the largest group fits without scrolling
        ASSERT_TRUE(popuptest::WriteSkin(skin.Path(), look));
        ASSERT_TRUE(owner.Open(100, 100, 400, 40));
    }
    // A pick closes the popup during a test, so the handle may be stale or still null here;
    // IsWindow is false for both. Messages still waiting are pumped last so that they do not reach
    // the next test.
    void TearDown() override
    {
        if (IsWindow(popupWindow))
            DestroyWindow(popupWindow);
        owner.DestroyWindow();
        testwin::PumpPending();
    }
    CProfilePopup* Open(const std::vector<SProfileGroup>& groups, const RECT* anchor = nullptr)
    {
        CProfilePopup* popup = CProfilePopup::Create(groups, &owner, &settings, anchor);
        if (popup) {
            // Set before the pump below, so that paints still waiting already ask the recording
            // language.
            popup->SetLanguage(&language);
            popupWindow = popup->m_hWnd;
        }
        testwin::PumpPending();
        return popup;
    }
    COLORREF Pixel(int x, int y)
    {
        // RDW_UPDATENOW paints before the call returns, so the pixel is current and the language
        // has recorded this paint's lookups.
        RedrawWindow(popupWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return testwin::WindowPixel(popupWindow, x, y);
    }
    // Every row shows its group's icon, and each group's cells show their profiles' pictures
    // and names.
    void CheckEveryGroup(CProfilePopup& popup, const std::vector<SProfileGroup>& groups)
    {
        const int r = popup.GetGroupRowHeight();
        const int iconX = 4 * GetSystemMetrics(SM_CXBORDER) + 1 + 8;
        for (size_t g = 0; g < groups.size(); ++g) {
            SCOPED_TRACE(testing::Message() << "group " << g);
            popup.SelectGroup(static_cast<int>(g));
            // Cleared after the selection, so names looked up for the previous group cannot
            // satisfy the checks for this one.
            language.asked.clear();
            // Rows follow each other at the row height: with r = 40, group 2 is read at y = 80 + 2
            // + 20 = 102. This call also paints the window and so fills the list of lookups copied
            // below.
            EXPECT_EQ(popuptest::ColourOf(groups[g].icon), Pixel(iconX, static_cast<int>(g) * r + 2 + r / 2));
            // A set folds repeated lookups into one, so a count of 1 means asked at least once. It
            // is copied before the loop, whose pixel reads repaint and add more lookups.
            const std::set<std::wstring> asked(language.asked.begin(), language.asked.end());
            EXPECT_EQ(1u, asked.count(groups[g].title));
            for (size_t i = 0; i < groups[g].items.size(); ++i) {
                const SProfileItem& item = groups[g].items[i];
                SCOPED_TRACE(testing::Message() << "profile " << item.profileId);
                const RECT cell = popup.ItemRect(static_cast<int>(i));
                EXPECT_EQ(popuptest::ColourOf(item.icon), Pixel(cell.left + 40, cell.top + 28));
                EXPECT_EQ(1u, asked.count(item.name));
                listed.insert(item.profileId);
            }
        }
    }

    CConvertProfileStore* store = nullptr;
    // Declared before settings, whose initialiser reads this path; members are built in the order
    // of declaration.
    testsupport::ScratchFolder skin{L"shippedpopup"};
    popuptest::CFakeSettings settings{skin.Path()};
    popuptest::CRecordingLanguage language;
    popuptest::COwnerWindow owner;
    HWND popupWindow = nullptr;
    // Grows over all CheckEveryGroup calls of one test; a profile listed in several groups counts
    // once.
    std::set<uint32_t> listed;
};

TEST_F(ShippedPopup, ListsEveryGroupAndEveryProfileWithItsPictures)
{
    const std::vector<SProfileGroup>& all = store->GetGroups(nullptr);
    // The four Device and two Format groups that the next test asks for separately.
    ASSERT_EQ(6u, all.size());
    CProfilePopup* popup = Open(all);
    ASSERT_NE(nullptr, popup);
    RECT client{};
    GetClientRect(popupWindow, &client);
    for (const SProfileGroup& group : all) // every cell lies inside the window
        EXPECT_LE(popup->ItemRect(static_cast<int>(group.items.size()) - 1).bottom, client.bottom)
            << group.title.c_str();
    CheckEveryGroup(*popup, all);
    EXPECT_EQ(store->Profiles().size(), listed.size());
}

TEST_F(ShippedPopup, TheDeviceAndFormatListsOfTheExportDialogPickProfileIds)
{
    const struct {
        const wchar_t* category;
        size_t groups;
    } cases[] = {{L"Device", 4}, {L"Format", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.category, c.category + wcslen(c.category)));
        // The owner serves both rounds; without this the second round would find two picks.
        owner.picks.clear();
        const std::vector<SProfileGroup> groups = store->GetGroups(c.category);
        ASSERT_EQ(c.groups, groups.size());
        const RECT anchor = owner.GetWindowRect();
        CProfilePopup* popup = Open(groups, &anchor);
        ASSERT_NE(nullptr, popup);
        CheckEveryGroup(*popup, groups);
        // The last group's last profile, chosen with the mouse.
        const int last = static_cast<int>(groups.size()) - 1;
        popup->SelectGroup(last);
        const RECT cell = popup->ItemRect(static_cast<int>(groups.back().items.size()) - 1);
        popuptest::ClickAt(popuptest::ScreenPoint(popupWindow, cell.left + 20, cell.top + 20));
        EXPECT_FALSE(IsWindow(popupWindow));
        ASSERT_EQ(1u, owner.picks.size());
        // The pick carries the group's index in the list the popup was given: 3 for Device, 1 for
        // Format.
        EXPECT_EQ(static_cast<WPARAM>(last), owner.picks[0].wParam);
        EXPECT_EQ(static_cast<LPARAM>(groups.back().items.back().profileId), owner.picks[0].lParam);
    }
    // Compared after both rounds, since the two categories together have to cover the store's
    // profiles.
    EXPECT_EQ(store->Profiles().size(), listed.size());
}

TEST_F(ShippedPopup, KeepsItsGroupsWhenTheStoreRebuildsItsListsWhileItIsOpen)
{
    // Kept as a reference on purpose, so that the store's next call changes the very list the
    // popup was opened with; the copy below preserves the four groups for comparison.
    const std::vector<SProfileGroup>& device = store->GetGroups(L"Device");
    const std::vector<SProfileGroup> expected = device;
    const RECT anchor = owner.GetWindowRect();
    CProfilePopup* popup = Open(device, &anchor);
    ASSERT_NE(nullptr, popup);
    store->GetGroups(L"Format"); // the list the popup was given now holds two groups
    // Proves that the list really was refilled; otherwise the checks below would show nothing.
    ASSERT_EQ(2u, device.size());
    CheckEveryGroup(*popup, expected);
    // Index 3 exists in the four groups from the start but not in the two the list holds now.
    popup->Select(3, 0);
    EXPECT_EQ(3, popup->GetSelectedGroup());
    popuptest::PressKey(VK_RETURN);
    ASSERT_EQ(1u, owner.picks.size());
    EXPECT_EQ(static_cast<LPARAM>(expected[3].items[0].profileId), owner.picks[0].lParam);
}

// With VOSTREL_SHOTS set to a folder, a picture of the popup as a user sees it is saved there.
TEST_F(ShippedPopup, Screenshot)
{
    wchar_t folder[MAX_PATH] = {};
    // The call returns 0 for an unset variable, and the test is skipped.
    if (!GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH))
        GTEST_SKIP() << "VOSTREL_SHOTS not set";
    const std::vector<SProfileGroup> groups = store->GetGroups(L"Format");
    const RECT anchor = owner.GetWindowRect();
    CProfilePopup* popup = Open(groups, &anchor);
    ASSERT_NE(nullptr, popup);
    popup->Select(0, -1);
    const RECT cell = popup->ItemRect(4);
    popuptest::MoveCursorTo(popuptest::ScreenPoint(popupWindow, cell.left + 10, cell.top + 10));
    popuptest::MoveCursorTo(popuptest::ScreenPoint(popupWindow, cell.left + 20, cell.top + 20));
    // The result is not checked: if the tip does not appear in time, the picture is taken without
    // it.
    testwin::PumpUntil([&] { return IsWindowVisible(popup->GetToolTipWindow()) != FALSE; }, 100); // its delay
    RedrawWindow(popupWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(IsWindow(popupWindow)); // the tip does not take the focus
    EXPECT_EQ(popupWindow, GetFocus());
    // The popup with its owner above it and the description tip, where it shows.
    RECT shot = owner.GetWindowRect();
    const RECT window = popup->GetWindowRect();
    UnionRect(&shot, &shot, &window);
    if (IsWindowVisible(popup->GetToolTipWindow())) {
        RECT tip{};
        GetWindowRect(popup->GetToolTipWindow(), &tip);
        UnionRect(&shot, &shot, &tip);
    }
    InflateRect(&shot, 10, 10);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Done after the margin is added, so that the margin is clipped as well: a left edge at 4
    // becomes -6 and then 0.
    IntersectRect(&shot, &shot, &screen); // a capture that reaches past the screen gives nothing
    EXPECT_TRUE(popuptest::SaveScreenPng(shot, std::wstring(folder) + L"\\profile_popup.png"));
}

} // namespace
