// The export dialog made from the default skin of the program folder, over the shipped profile
// collection: what it opens with, the output settings it builds for every profile, a pick in the
// profile popup, the advanced page, the folder, a typed name and an existing file.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "classlib/UITask.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "shell/views/export/CurrentProfile.h"
#include "shell/views/export/DeviceWnd.h"
#include "shell/views/export/ExportFileWnd.h"
#include "shell/views/export/ExportFolder.h"
#include "shell/views/profiles/IconManager.h"
#include "shell/views/upload/FaceBookUploadWnd.h"
#include "skin/AnimatedLabel.h"
#include "skin/BitmapButton.h"
#include "skin/BitmapComboBox.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/shell/views/export/ExportTestSupport.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/LanguageFileText.h"
#include "tests/support/TestFiles.h"

using namespace exporttest;

namespace {

// Gives null for a missing page, a missing combo or a control of another class, so callers check
// the pointer before they use it.
nsSkin::CBitmapComboBox* Combo(CSkinDialogEx* page, const wchar_t* name)
{
    return page ? dynamic_cast<nsSkin::CBitmapComboBox*>(page->FindComboBox(name)) : nullptr;
}

// A missing combo counts as an empty list, so a comparison fails with a readable message and not
// with a crash.
std::vector<std::wstring> Items(nsSkin::CBitmapComboBox* combo)
{
    return combo ? combo->GetItems() : std::vector<std::wstring>{};
}

// The tests get a dialog that is created and shown without a modal loop, so they can click, send
// commands and pump messages themselves. The shell stands in for the program around it: settings
// hold what is kept between openings, and the executive holds texts and values under the controls'
// names.
class ExportDialog : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // GDI+ must be running before the dialog loads its first picture.
        popuptest::EnsureGdiplus();
        // As the module does at start-up: the pickers' pictures come from the skin's folder.
        CIconManager::GetInstance().SetFolder(testsupport::ProgramFolder() + L"Skins\\Default");
    }

    void SetUp() override
    {
        std::string problem;
        store = profile_runs::ShippedProfileStore(&problem);
        ASSERT_NE(nullptr, store) << problem;
        folder = FreshFolder(L"export-dialog-test");
        // The folder is stored before the dialog exists, because the device page takes its
        // starting folder from the settings when it opens.
        shell.settings.values[L"lastOutpuFolder"] = folder;
        dialog = NewExportDialog();
        // The links to the shell have to be in place before Create, which fills the pages from
        // them.
        dialog->SetViewBlock(shell.Block());
        ASSERT_TRUE(dialog->Create(CSkinDialogEx::kPopupTemplate));
        dialog->ShowWindow(SW_SHOW);
        dialog->UpdateWindow();
        testwin::PumpPending();
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves, and then there is nothing left to close.
        if (dialog && dialog->m_hWnd)
            dialog->DestroyWindow();
        // Messages still queued are handled while the shell and the dialog object are alive.
        testwin::PumpPending();
    }

    // This is the text the executive holds under the name, not what the window shows; tests that
    // care about both also read the edit control.
    std::wstring Text(const wchar_t* name)
    {
        std::wstring text;
        return shell.executive.GetText(text, name);
    }
    HWND Control(CSkinDialogEx* owner, const wchar_t* name)
    {
        CWnd* control = owner ? owner->FindControl(name) : nullptr;
        return control ? control->m_hWnd : nullptr;
    }
    // IsWindowVisible also looks at the parents, so a page counts as shown only while the dialog
    // itself is visible.
    bool Shown(CWnd* window) { return window && window->m_hWnd && ::IsWindowVisible(window->m_hWnd); }
    // What "BtnSaveVideo" must build for the profile with the dialog's starting choices.
    SCodecInfo Expected(const CConvertProfile& profile, const std::wstring& name = L"My Video", int quality = 0)
    {
        // The expectation uses the same functions that ExportCodecInfoTest checks by themselves,
        // so a difference here points to what the dialog passed in: the profile, folder, name or
        // quality.
        SCodecInfo codec;
        const nsExport::EExportProblem problem = nsExport::FillCodecInfo(
            nsExport::ReadExportProfile(profile), nsExport::DefaultSelection(profile, folder, name, quality), codec);
        // An ASSERT would not compile in a function that returns a value.
        EXPECT_EQ(nsExport::EExportProblem::None, problem);
        return codec;
    }
    // Fields are compared one by one so that a failure names the field; the texts are compared
    // only up to their closing null.
    static void ExpectSame(const SCodecInfo& expected, const SCodecInfo& made)
    {
        EXPECT_STREQ(expected.outputPath, made.outputPath);
        EXPECT_STREQ(expected.videoCodec, made.videoCodec);
        EXPECT_STREQ(expected.audioCodec, made.audioCodec);
        EXPECT_STREQ(expected.extension, made.extension);
        EXPECT_EQ(expected.videoBitrate, made.videoBitrate);
        EXPECT_EQ(expected.frameRate, made.frameRate);
        EXPECT_EQ(expected.width, made.width);
        EXPECT_EQ(expected.height, made.height);
        EXPECT_EQ(expected.audioBitrate, made.audioBitrate);
        EXPECT_EQ(expected.sampleRate, made.sampleRate);
        EXPECT_EQ(expected.channels, made.channels);
        EXPECT_EQ(expected.quality, made.quality);
        EXPECT_EQ(expected.uploadFlag, made.uploadFlag);
    }

    CConvertProfileStore* store = nullptr;
    std::wstring folder;
    // Declared before the dialog and so destroyed after it: the dialog keeps using the shell until
    // it is gone.
    SShell shell;
    std::unique_ptr<CExportFileWnd> dialog;
};

TEST_F(ExportDialog, OpensOnTheStartingProfileWithItsChoices)
{
    const CConvertProfile* profile = store->FindProfile(CExportFileWnd::kStartProfileId);
    ASSERT_NE(nullptr, profile);
    ASSERT_NE(nullptr, dialog->GetDevicePage());
    ASSERT_NE(nullptr, dialog->GetAdvancedPage());
    ASSERT_NE(nullptr, dialog->GetFaceBookPage());

    EXPECT_EQ(profile->GetValue(L"name"), Text(L"LabDeviceValue"));
    EXPECT_EQ(L"Profile:", Text(L"LabDevice"));
    // Tab state and list kind count in opposite directions: formats are tab state 1 and list kind
    // 0, devices are tab state 0 and list kind 1.
    EXPECT_EQ(1, dialog->GetTabState());
    EXPECT_EQ(1, shell.executive.GetValue(L"BtnFmt", 0));
    EXPECT_EQ(0, shell.executive.GetValue(L"BtnDev", 0));
    EXPECT_TRUE(Shown(dialog->GetDevicePage()));
    EXPECT_FALSE(Shown(dialog->GetAdvancedPage()));
    EXPECT_FALSE(Shown(dialog->GetFaceBookPage()));
    EXPECT_FALSE(::IsWindowVisible(Control(dialog.get(), L"BtnUpload")));
    EXPECT_TRUE(::IsWindowVisible(Control(dialog.get(), L"BtnSaveVideo")));
    EXPECT_TRUE(dialog->GetDevicePage()->HasDevicePicture()) << profile->GetIcon();

    // The combos list the profile's values and select its defaults; the frame size is kept.
    for (const nsExport::SProfileListKey& key : nsExport::kProfileListKeys) {
        auto* combo = Combo(dialog->GetAdvancedPage(), key.combo);
        ASSERT_NE(nullptr, combo) << key.combo;
        const std::vector<std::wstring> items = nsExport::ProfileListItems(*profile, key.key);
        EXPECT_EQ(items, Items(combo)) << key.combo;
        // A default that is not in the list gives index -1, and the combo must then have no
        // selection.
        EXPECT_EQ(nsExport::DefaultItemIndex(items, profile->GetDefault(key.key)), combo->GetCurSel()) << key.combo;
    }
    EXPECT_EQ(profile->GetDefault(L"resolution"), shell.settings.values[L"CurrResolu"]);

    // The device page: name, folder, quality with its notice.
    EXPECT_EQ(L"My Video", Text(L"editName"));
    EXPECT_EQ(folder, Text(L"editFolder"));
    // The executive's text and the edit's own text are separate copies, so both are checked.
    EXPECT_EQ(L"My Video", dialog->GetDevicePage()->FindEdit(L"editName")->GetWindowText());
    EXPECT_EQ(folder, dialog->GetDevicePage()->FindEdit(L"editFolder")->GetWindowText());
    auto* quality = Combo(dialog->GetDevicePage(), L"cbOutPutMode");
    ASSERT_NE(nullptr, quality);
    // The order matters: the index of the chosen entry is the quality number in the result, 0 to
    // 2.
    EXPECT_EQ((std::vector<std::wstring>{L"Quick Mode", L"Standard Mode", L"Advanced Mode"}), Items(quality));
    EXPECT_EQ(0, quality->GetCurSel());
    EXPECT_EQ(L"Apply to common video", Text(L"LabModeNoticeText"));
}

// A device profile kept as the current one (picked last time, or before a restart) opens under
// "Devices" with the device label, as when it was picked there; a format profile under "Formats".
TEST_F(ExportDialog, TheCurrentProfileOpensUnderItsOwnList)
{
    // The two ids stand for the two lists: 401 is a device profile, the starting profile is a
    // format.
    struct {
        int profileId;
        const wchar_t* label;
        int listKind;
    } const cases[] = {{401, L"Device:", 1}, {CExportFileWnd::kStartProfileId, L"Profile:", 0}};
    for (const auto& each : cases) {
        const CConvertProfile* profile = store->FindProfile(static_cast<uint32_t>(each.profileId));
        ASSERT_NE(nullptr, profile) << each.profileId;
        // The current profile is read while the dialog is created, so it is set first and the
        // dialog from SetUp is replaced by a new one.
        ASSERT_TRUE(nsExport::MakeCurrentProfile(each.profileId, &shell.settings));
        dialog->DestroyWindow();
        dialog = NewExportDialog();
        dialog->SetViewBlock(shell.Block());
        ASSERT_TRUE(dialog->Create(CSkinDialogEx::kPopupTemplate));
        testwin::PumpPending();
        EXPECT_EQ(profile->GetValue(L"name"), Text(L"LabDeviceValue"));
        EXPECT_EQ(each.label, Text(L"LabDevice")) << each.profileId;
        EXPECT_EQ(each.listKind, dialog->GetListKind()) << each.profileId;
        EXPECT_EQ(each.listKind, shell.executive.GetValue(L"BtnDev", 0)) << each.profileId;
        // Just one of the two tabs is on: list kind 1 expects BtnDev at 1 and BtnFmt at 1 - 1 = 0.
        EXPECT_EQ(1 - each.listKind, shell.executive.GetValue(L"BtnFmt", 0)) << each.profileId;
    }
}

TEST_F(ExportDialog, ChoosingAQualityShowsItsNoticeAndGoesIntoTheResult)
{
    auto* quality = Combo(dialog->GetDevicePage(), L"cbOutPutMode");
    ASSERT_NE(nullptr, quality);
    // The selection is made in the combo only; the notice and the executive's value have to follow
    // from the combo's own notification.
    quality->SetCurSel(2);
    testwin::PumpPending();
    EXPECT_EQ(L"Apply to High-Definition video", Text(L"LabModeNoticeText"));
    EXPECT_EQ(2, shell.executive.GetValue(L"cbOutPutMode", 0));
    // Runs the button's command without a click. True says that the command was handled, not that
    // the export was accepted: a refused name returns true as well.
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_EQ(2, dialog->GetResult().quality);
}

// ExportDialog has no parameter of its own, so the interface adds it while SetUp and the helpers
// stay shared.
class ExportEveryProfile : public ExportDialog, public testing::WithParamInterface<uint32_t> {};

TEST_P(ExportEveryProfile, BuildsTheProfilesOutputSettings)
{
    const CConvertProfile* profile = store->FindProfile(GetParam());
    ASSERT_NE(nullptr, profile);
    // Calls what a pick leads to without opening the popup, which keeps this run over all shipped
    // profiles short; the way through the popup has its own test.
    dialog->OnProfileSelected(static_cast<int>(GetParam()));
    EXPECT_EQ(profile->GetValue(L"name"), Text(L"LabDeviceValue"));
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    ExpectSame(Expected(*profile), dialog->GetResult());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExportEveryProfile, testing::ValuesIn(profile_runs::ShippedProfileIds()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "Profile" + std::to_string(info.param);
                         });

TEST_F(ExportDialog, AProfilePickedInThePopupFillsTheResult)
{
    const std::vector<SProfileGroup> devices = store->GetGroups(L"Device");
    ASSERT_FALSE(devices.empty());
    ASSERT_FALSE(devices[0].items.empty());
    // The first entry of the first device group is the one that the two key presses below reach.
    const uint32_t picked = devices[0].items[0].profileId;
    const CConvertProfile* profile = store->FindProfile(picked);
    ASSERT_NE(nullptr, profile);

    ::SetForegroundWindow(dialog->m_hWnd);
    ClickWindow(Control(dialog.get(), L"BtnDev"));
    HWND popup = nullptr;
    // The popup is recognised by the focus: a visible window that is neither the dialog nor one of
    // its children. The test has no other handle to it.
    ASSERT_TRUE(testwin::PumpUntil([&] {
        popup = ::GetFocus();
        return popup && popup != dialog->m_hWnd && !::IsChild(dialog->m_hWnd, popup) && ::IsWindowVisible(popup);
    }));
    ::UpdateWindow(popup);
    testwin::PumpFor(200); // painted before the picture is taken
    // The focus may be on a window inside the popup; the picture needs the outer frame.
    HWND root = ::GetAncestor(popup, GA_ROOT);
    // Grows to the union with the popup, which may reach beyond the dialog.
    RECT shown = dialog->GetWindowRect();
    RECT popupRect{};
    ::GetWindowRect(root, &popupRect);
    ::UnionRect(&shown, &shown, &popupRect);
    SaveShotOf(shown, L"export-popup.png");
    // Right goes from the group to its first entry, Return picks that entry.
    popuptest::PressKey(VK_RIGHT);
    popuptest::PressKey(VK_RETURN);
    // The popup has to be gone before the dialog is checked; the pump after it handles what the
    // pick has posted.
    ASSERT_TRUE(testwin::PumpUntil([&] { return !::IsWindow(popup); }));
    testwin::PumpPending();

    EXPECT_EQ(profile->GetValue(L"name"), Text(L"LabDeviceValue"));
    EXPECT_EQ(L"Device:", Text(L"LabDevice"));
    EXPECT_EQ(1, dialog->GetListKind());
    EXPECT_EQ(0, dialog->GetTabState());
    EXPECT_EQ(1, shell.executive.GetValue(L"BtnDev", 0));
    testwin::PumpFor(200);
    SaveShot(dialog->m_hWnd, L"export-picked.png");
    // The picked list's tab shows as chosen, the other as not, although the focus moved on.
    auto* deviceTab = dynamic_cast<nsSkin::CBitmapBtn*>(dialog->FindControl(L"BtnDev"));
    auto* formatTab = dynamic_cast<nsSkin::CBitmapBtn*>(dialog->FindControl(L"BtnFmt"));
    ASSERT_TRUE(deviceTab && formatTab);
    EXPECT_TRUE(deviceTab->GetCheck());
    EXPECT_FALSE(formatTab->GetCheck());
    // The check state alone does not prove that the button was painted that way. The same point is
    // read in both tabs, so a lit and an unlit tab must differ in colour there.
    EXPECT_NE(testwin::WindowPixel(deviceTab->m_hWnd, 120, 18), testwin::WindowPixel(formatTab->m_hWnd, 120, 18));

    // The user's next click, on "Create", makes the result and ends the dialog.
    ClickWindow(Control(dialog.get(), L"BtnSaveVideo"));
    // The wait may run out without failing the test; the check after it reports that with a
    // message of its own.
    testwin::PumpUntil([&] { return !::IsWindowVisible(dialog->m_hWnd); }, 100);
    EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd)) << "the first click after the pick was lost";
    ExpectSame(Expected(*profile), dialog->GetResult());
}

// Each tab's list lies inside the dialog (its scroll bar too), beside the tabs and below the
// advanced button; the pressed tab is lit while its list shows, and the tab of the page shown is
// lit again when the list closes without a pick.
TEST_F(ExportDialog, EachTabsListFitsInTheDialogAndItsTabIsLitWhileItShows)
{
    auto* deviceTab = dynamic_cast<nsSkin::CBitmapBtn*>(dialog->FindControl(L"BtnDev"));
    auto* formatTab = dynamic_cast<nsSkin::CBitmapBtn*>(dialog->FindControl(L"BtnFmt"));
    ASSERT_TRUE(deviceTab && formatTab);
    const int shownKind = dialog->GetListKind();
    // The tab of the profile shown at the start is remembered, because both rounds must return to
    // it, whichever tab they press.
    nsSkin::CBitmapBtn* shownTab = shownKind == 1 ? deviceTab : formatTab;
    nsSkin::CBitmapBtn* otherTab = shownKind == 1 ? formatTab : deviceTab;
    // Screen coordinates, like the list, tab and button rectangles it is compared with.
    const RECT frame = dialog->GetWindowRect();
    RECT advanced{};
    ::GetWindowRect(Control(dialog.get(), L"BtnAdvset"), &advanced);
    struct {
        const wchar_t* tab;
        nsSkin::CBitmapBtn* lit;
        nsSkin::CBitmapBtn* unlit;
        // The name of the picture saved while the list is open.
        const wchar_t* shot;
    } const cases[] = {{L"BtnFmt", formatTab, deviceTab, L"export-formats-open.png"},
                       {L"BtnDev", deviceTab, formatTab, L"export-devices-open.png"}};
    // One round presses the tab that is already lit, the other presses its neighbour; only the
    // second shows that the light moves over and comes back.
    for (const auto& each : cases) {
        ::SetForegroundWindow(dialog->m_hWnd);
        ClickWindow(Control(dialog.get(), each.tab));
        HWND popup = nullptr;
        ASSERT_TRUE(testwin::PumpUntil([&] {
            popup = ::GetFocus();
            return popup && popup != dialog->m_hWnd && !::IsChild(dialog->m_hWnd, popup) && ::IsWindowVisible(popup);
        })) << nsWin::WideToUtf8(each.tab);
        ::UpdateWindow(popup);
        testwin::PumpFor(200);
        RECT list{};
        ::GetWindowRect(popup, &list);
        SaveShotOf(frame, each.shot);
        EXPECT_GE(list.left, frame.left) << nsWin::WideToUtf8(each.tab);
        EXPECT_LE(list.right, frame.right) << "the list pokes out on the right";
        EXPECT_LE(list.bottom, frame.bottom);
        EXPECT_GE(list.top, advanced.bottom) << "the list covers the advanced button";
        RECT tab{};
        ::GetWindowRect(each.lit->m_hWnd, &tab);
        EXPECT_GE(list.left, tab.right) << "the list covers the tabs";
        EXPECT_TRUE(each.lit->GetCheck()) << "the pressed tab is lit while its list shows";
        EXPECT_FALSE(each.unlit->GetCheck()) << "another tab stays lit";
        // The executive's value has to agree with the lit look, since both describe the same tab.
        EXPECT_EQ(1, shell.executive.GetValue(each.tab, 0));
        // Escape closes the list without a pick.
        popuptest::PressKey(VK_ESCAPE);
        ASSERT_TRUE(testwin::PumpUntil([&] { return !::IsWindow(popup); }));
        testwin::PumpPending();
        // Nothing picked: the page shows the profile it showed, under its own tab.
        EXPECT_TRUE(shownTab->GetCheck()) << nsWin::WideToUtf8(each.tab);
        EXPECT_FALSE(otherTab->GetCheck()) << nsWin::WideToUtf8(each.tab);
        // Opening a list is not yet a change of list; the kind changes only with a pick.
        EXPECT_EQ(shownKind, dialog->GetListKind());
    }
}

TEST_F(ExportDialog, TheTabsTipDoesNotStayOverThePopupItOpened)
{
    HWND tab = Control(dialog.get(), L"BtnDev");
    ASSERT_NE(nullptr, tab);
    ASSERT_TRUE(dialog->GetToolTip() && dialog->GetToolTip()->m_hWnd);
    const HWND tip = dialog->GetToolTip()->m_hWnd;
    ::SetForegroundWindow(dialog->m_hWnd);
    RECT rect{};
    ::GetWindowRect(tab, &rect);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // Two moves, because a cursor that already rests on the spot might cause no mouse message and
    // so no tip.
    popuptest::MoveCursorTo(POINT{centre.x - 3, centre.y});
    popuptest::MoveCursorTo(centre);
    ASSERT_TRUE(testwin::PumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }, 200)) << "the tab's tip shows";

    ClickWindow(tab);
    HWND popup = nullptr;
    ASSERT_TRUE(testwin::PumpUntil([&] {
        popup = ::GetFocus();
        return popup && popup != dialog->m_hWnd && !::IsChild(dialog->m_hWnd, popup) && ::IsWindowVisible(popup);
    }));
    // The cursor rests on the tab while the user looks at the popup.
    bool tipShown = false;
    // The condition notes whether the tip was visible and then gives false through the comma
    // operator, so the pump runs its full time. A tip that appears briefly and goes again is still
    // caught.
    testwin::PumpAtMost(1500, [&] { return (tipShown = tipShown || ::IsWindowVisible(tip)), false; });
    EXPECT_FALSE(tipShown) << "the tip came back over the popup";
    popuptest::PressKey(VK_ESCAPE);
    ASSERT_TRUE(testwin::PumpUntil([&] { return !::IsWindow(popup); }));
    testwin::PumpFor(200);
    EXPECT_FALSE(::IsWindowVisible(tip));
    // Back on the dialog, the tips show again.
    popuptest::MoveCursorTo(POINT{centre.x, rect.bottom + 40});
    // The cursor leaves the tab for a while, so that its return counts as a new hover and can
    // bring up the tip again.
    testwin::PumpFor(300);
    popuptest::MoveCursorTo(centre);
    EXPECT_TRUE(testwin::PumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }, 200)) << "the tips are back";
}

TEST_F(ExportDialog, TheAdvancedButtonTogglesThePageOncePerClickAndItsChoicesCount)
{
    HWND button = Control(dialog.get(), L"BtnAdvset");
    ASSERT_NE(nullptr, button);
    ::SetForegroundWindow(dialog->m_hWnd);
    ClickWindow(button);
    // A click that toggled twice would leave the page hidden, and the check after this wait would
    // fail.
    testwin::PumpUntil([&] { return Shown(dialog->GetAdvancedPage()); }, 100);
    EXPECT_TRUE(Shown(dialog->GetAdvancedPage()));
    EXPECT_EQ(1, shell.executive.GetValue(L"BtnAdvset", 0));
    SaveShot(dialog->m_hWnd, L"export-advanced.png");

    // Another frame size from the list ends up in the result.
    auto* sizes = Combo(dialog->GetAdvancedPage(), L"cbResolution");
    ASSERT_NE(nullptr, sizes);
    ASSERT_GE(sizes->GetCount(), 2);
    // Any entry but the selected one will do: 1 when the first is selected, otherwise 0. That is
    // why at least two are required.
    const int other = sizes->GetCurSel() == 0 ? 1 : 0;
    sizes->SetCurSel(other);
    std::wstring chosen;
    sizes->GetLBText(other, chosen);
    // The pick is the dialog's own: kept at once, with no handler of the command table.
    EXPECT_EQ(chosen, shell.settings.values[L"CurrResolu"]);
    int width = 0, height = 0;
    // The result 2 confirms that the text has both a width and a height before they are compared.
    ASSERT_EQ(2, swscanf(chosen.c_str(), L"%dx%d", &width, &height));
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_EQ(width, dialog->GetResult().width);
    EXPECT_EQ(height, dialog->GetResult().height);
    // Saving once more must keep the picked size and not put the profile's default back.
    dialog->SaveCurrentResolution();
    EXPECT_EQ(chosen, shell.settings.values[L"CurrResolu"]);

    // The accepted save has hidden the dialog, and a hidden button cannot be clicked.
    dialog->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog->m_hWnd);
    ClickWindow(button);
    testwin::PumpUntil([&] { return !Shown(dialog->GetAdvancedPage()); }, 100);
    EXPECT_FALSE(Shown(dialog->GetAdvancedPage()));
    EXPECT_EQ(0, shell.executive.GetValue(L"BtnAdvset", 0));
}

// A folder typed into the dialog is kept as a chosen one is: the next export starts there, even
// when the run it was typed for is cancelled.
TEST_F(ExportDialog, ATypedFolderIsWhereTheNextExportStarts)
{
    // Blank and ampersand are chosen on purpose: Windows labels treat "&" as the mark of a
    // shortcut key, while a path must keep it.
    const std::wstring typed = folder + L"\\Typed & Kept";
    CWnd* edit = dialog->GetDevicePage()->FindEdit(L"editFolder");
    ASSERT_NE(nullptr, edit);
    edit->SetWindowText(typed.c_str());
    testwin::PumpPending();
    // Checked before saving, so that a later failure concerns the stored folder and not the way
    // from the edit to the executive.
    ASSERT_EQ(typed, Text(L"editFolder"));
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_EQ(typed, shell.settings.values[L"lastOutpuFolder"]);
    EXPECT_EQ(typed, nsExport::StartingOutputFolder(&shell.settings));
}

// Opened again after the advanced page was left open: the page shows, and so does the button's
// lit look; both go together when it is closed.
TEST_F(ExportDialog, TheAdvancedButtonIsLitWheneverItsPageShows)
{
    dialog->DestroyWindow();
    testwin::PumpPending();
    // Set between the two dialogs, because the new one reads the value while it is created.
    shell.executive.SetValue(L"BtnAdvset", 1, FALSE); // as the last opening left it
    dialog = NewExportDialog();
    dialog->SetViewBlock(shell.Block());
    ASSERT_TRUE(dialog->Create(CSkinDialogEx::kPopupTemplate));
    dialog->ShowWindow(SW_SHOW);
    testwin::PumpPending();
    auto* button = dynamic_cast<nsSkin::CBitmapBtn*>(dialog->FindControl(L"BtnAdvset"));
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(Shown(dialog->GetAdvancedPage()));
    EXPECT_TRUE(button->GetCheck()) << "the page shows: the button is lit";
    SaveShot(dialog->m_hWnd, L"export-advanced-reopened.png");
    // One command has to change the page and the button together, here from open to closed.
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnAdvset"));
    testwin::PumpPending();
    EXPECT_FALSE(Shown(dialog->GetAdvancedPage()));
    EXPECT_FALSE(button->GetCheck());
}

TEST_F(ExportDialog, TheChosenFolderAndATypedNameAreTakenExactly)
{
    const std::wstring chosen = folder + L"\\Chosen Folder";
    // Takes the place of the system's folder dialog, which would wait for a user. Returning true
    // means that a folder was picked.
    dialog->SetFolderPicker([&](HWND, std::wstring& picked) {
        picked = chosen;
        return true;
    });
    ::SetForegroundWindow(dialog->m_hWnd);
    ClickWindow(Control(dialog->GetDevicePage(), L"BtnFolder"));
    testwin::PumpUntil([&] { return Text(L"editFolder") == chosen; }, 100);
    EXPECT_EQ(chosen, Text(L"editFolder"));
    EXPECT_EQ(chosen, dialog->GetDevicePage()->FindEdit(L"editFolder")->GetWindowText());

    // Only the letter case changes: still a new name.
    CWnd* name = dialog->GetDevicePage()->FindEdit(L"editName");
    // The dialog starts with "My Video"; a comparison that ignores case would treat this as no
    // change and keep the old spelling.
    name->SetWindowText(L"my video");
    testwin::PumpPending();
    EXPECT_EQ(L"my video", Text(L"editName"));
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    const CConvertProfile* profile = store->FindProfile(CExportFileWnd::kStartProfileId);
    // The spelling as typed has to reach the path, along with the folder just picked.
    EXPECT_EQ(chosen + L"\\my video." + profile->GetFormat(), dialog->GetResult().outputPath);
    // The folder did not exist: it is made before the run.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(chosen.c_str()));
}

TEST_F(ExportDialog, ANameThatIsNoFileNameIsRefusedWithAMessage)
{
    dialog->GetDevicePage()->FindEdit(L"editName")->SetWindowText(L"..\\elsewhere");
    testwin::PumpPending();
    // Must exist before the command, which does not return until its message box has been
    // answered.
    CMessageBoxAnswerer answerer;
    // The command counts as handled although the name is refused; the refusal shows in the open
    // dialog and the single message.
    EXPECT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_TRUE(::IsWindowVisible(dialog->m_hWnd)); // still open
    ASSERT_EQ(1u, answerer.Texts().size());
    EXPECT_NE(std::wstring::npos, answerer.Texts()[0].find(L"cannot contain"));
}

TEST_F(ExportDialog, AnExistingVideoIsReplacedOnlyWhenTheUserAgrees)
{
    const CConvertProfile* profile = store->FindProfile(CExportFileWnd::kStartProfileId);
    const std::wstring output = folder + L"\\My Video." + profile->GetFormat();
    // The content serves as a mark: reading it back at the end shows whether the file was touched.
    ASSERT_TRUE(testsupport::WriteBytes(output, "old video"));
    {
        // The block ends this answerer before the next one starts, so each of them sees only the
        // question of its own attempt.
        CMessageBoxAnswerer no({IDNO});
        EXPECT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
        EXPECT_TRUE(::IsWindowVisible(dialog->m_hWnd));
        ASSERT_EQ(1u, no.Texts().size());
        EXPECT_NE(std::wstring::npos, no.Texts()[0].find(L"already exists"));
    }
    CMessageBoxAnswerer yes({IDYES});
    EXPECT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd)); // ended
    // The dialog only records the consent, for the run that comes later.
    EXPECT_TRUE(dialog->ReplaceAgreed());
    EXPECT_EQ("old video", testsupport::ReadBytes(output)); // nothing replaced before the run
}

// Over the video bit rate, the advanced page says when the quality list sets a format's quality
// instead (its encoder cannot keep to a rate), in English and in German, as the user switches
// between the profiles of the formats.
TEST_F(ExportDialog, TheVideoRateCaptionSaysWhenTheQualityListSetsIt)
{
    shelltest::CWordsLanguage german;
    const std::map<std::wstring, std::wstring> words = testsupport::ReadLanguageSections(
        testsupport::ProgramFolder() + L"Language\\Deutsch.lng", {L"AdvsetCofWnd", L"ExportFileWnd", L"DeviceWnd"});
    // A text without an entry in the three sections comes back unchanged, so a missing translation
    // shows up as an English caption.
    german.words = [&](const std::wstring& text, const std::wstring&) {
        const auto found = words.find(text);
        return found == words.end() ? text : found->second;
    };
    // The order covers every kind of change between neighbours: from set by quality to plain (206,
    // 201), back again (201, 207), and two of the same kind in a row (202, 209 and 208, 203). A
    // caption left over from the profile before would be noticed.
    struct Case {
        uint32_t profile;
        const wchar_t* english;
        const wchar_t* german;
    } cases[] = {
        {206, L"Video bit rate: set by Quality", L"Video-Bitrate: nach Qualit\u00e4t"}, // FLV
        {201, L"Video bit rate", L"Video-Bitrate"},                                     // AVI
        {207, L"Video bit rate: set by Quality", L"Video-Bitrate: nach Qualit\u00e4t"}, // WebM
        {504, L"Video bit rate", L"Video-Bitrate"},                                     // MPEG-TS
        {202, L"Video bit rate: set by Quality", L"Video-Bitrate: nach Qualit\u00e4t"}, // WMV
        {209, L"Video bit rate: set by Quality", L"Video-Bitrate: nach Qualit\u00e4t"}, // 3GP
        {208, L"Video bit rate", L"Video-Bitrate"},                                     // MPEG-2
        {203, L"Video bit rate", L"Video-Bitrate"},                                     // MP4
    };
    // Null stands for no language manager and leaves the English texts. The casts give both list
    // entries the same pointer type, which the loop needs.
    for (ILanguageManager* language :
         {static_cast<ILanguageManager*>(nullptr), static_cast<ILanguageManager*>(&german)}) {
        dialog->DestroyWindow();
        testwin::PumpPending();
        shell.executive.SetValue(L"BtnAdvset", 1, FALSE); // the advanced page shows
        // The factory's block and the one handed to the dialog both get the language, so neither
        // is left with that of the previous round.
        shell.factory.block.language = language;
        SViewLinks block = shell.Block();
        block.language = language;
        dialog = NewExportDialog();
        dialog->SetViewBlock(block);
        ASSERT_TRUE(dialog->Create(CSkinDialogEx::kPopupTemplate));
        dialog->ShowWindow(SW_SHOW);
        testwin::PumpPending();
        ASSERT_TRUE(Shown(dialog->GetAdvancedPage()));
        auto* caption =
            dynamic_cast<nsSkin::CAnimatedLabel*>(dialog->GetAdvancedPage()->FindControl(L"LabVideoRateCaption"));
        ASSERT_NE(nullptr, caption);
        for (const Case& c : cases) {
            dialog->OnProfileSelected(static_cast<int>(c.profile));
            testwin::PumpPending();
            EXPECT_EQ(language ? c.german : c.english, caption->m_text) << c.profile;
            const std::wstring shot =
                std::wstring(L"export-rate-") + (language ? L"de-" : L"en-") + std::to_wstring(c.profile) + L".png";
            SaveShot(dialog->m_hWnd, shot.c_str());
        }
    }
    // The factory belongs to the fixture and outlives this function, while german ends with it.
    shell.factory.block.language = nullptr;
}

// After its Create the hidden dialog goes in steps, one task each: a page at a time, then the
// window; nothing goes at the call itself.
TEST_F(ExportDialog, AHiddenDialogIsDestroyedAPageATaskThenTheWindow)
{
    // Started first, because the destruction is handed to this queue step by step.
    CUITaskQueue queue;
    ASSERT_TRUE(queue.Start());
    const size_t pages = dialog->GetAppViews().size();
    // With a single page, going step by step could not be told from going all at once.
    ASSERT_GE(pages, 2u) << "the dialog has pages to destroy";
    dialog->ShowWindow(SW_HIDE);
    const HWND window = dialog->m_hWnd;
    dialog->DestroyInSteps(queue);
    EXPECT_TRUE(::IsWindow(window)) << "nothing is destroyed at the call";
    EXPECT_EQ(pages, dialog->GetAppViews().size());
    EXPECT_EQ(nullptr, dialog->GetDevicePage()) << "the dialog no longer reaches its pages";

    // Holds the page count after each drop, beginning with the full number. Three pages would give
    // 3, 2, 1, 0: four entries, one more than there are pages.
    std::vector<size_t> left{pages};
    // Limits the wait, so a step that never comes fails the test instead of hanging it.
    for (int wait = 0; wait < 200 && ::IsWindow(window); ++wait) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg{};
        // Messages are dispatched one at a time here and not through the pump helpers, because the
        // count has to be taken after each single message. The window is checked again each time,
        // since the last dispatch may have destroyed it.
        while (::IsWindow(window) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
            const size_t now = ::IsWindow(window) ? dialog->GetAppViews().size() : 0;
            // The subtraction is unsigned: if the count ever grew, the result would wrap to a huge
            // number and fail as well.
            EXPECT_LE(left.back() - now, 1u) << "one page a message";
            if (now != left.back())
                left.push_back(now);
        }
    }
    EXPECT_FALSE(::IsWindow(window));
    // The cleared handle also tells TearDown that there is no window left to destroy.
    EXPECT_EQ(nullptr, dialog->m_hWnd);
    EXPECT_EQ(pages + 1, left.size()) << "each page went in a step of its own";
}

TEST_F(ExportDialog, CloseEndsWithTwoAndSaveWithOne)
{
    // DoModal creates a window of its own, so the one from SetUp has to go first; the same dialog
    // object then serves both rounds.
    dialog->DestroyWindow();
    for (const auto& [button, expected] : {std::pair{L"BtnClose", 2}, std::pair{L"BtnSaveVideo", 1}}) {
        const std::wstring name = button;
        // Pressed from inside the modal loop, once the dialog shows the button.
        OnUiTimer([&] {
            // False asks to be called again at the next tick, true ends the timer after the click.
            // The captured references stay valid, since DoModal runs within the same loop round.
            HWND control = Control(dialog.get(), name.c_str());
            if (!control || !::IsWindowVisible(control))
                return false;
            ClickWindow(control);
            return true;
        });
        // Blocks until the click has ended the dialog. The values equal the Windows constants
        // IDCANCEL (2) and IDOK (1).
        EXPECT_EQ(expected, dialog->DoModal()) << std::string(name.begin(), name.end());
    }
}

} // namespace
