// The storyboard views made from the default skin's entries, inside the main dialog's skinned
// window, filled as a user fills them: what the user sees is saved as a picture.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/DialogTemplate.h"
#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "interfaces/SkinScrollBar.h"
#include "shell/uimain/ModuleCommandWindows.h"
#include "shell/storyboard/ProjectCommands.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/TitleWnd.h"
#include "skin/SkinDialog.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/storyboard/StoryboardViewSupport.h"

using namespace nsStoryboard;
using namespace storyboard_test;

namespace {

// Runs the storyboard views in real windows built from the default skin and checks that views and
// storyboard agree. One test reads each view's place from the skin file, puts the title, slide and
// music views on a bare skinned dialog, fills them, then saves, clears and reopens the project
// before taking a picture. The other opens the program's own main dialog through a factory and
// checks that asking twice for the storyboard gives the same object. In both, the views share a
// storyboard declared before the window, so it outlives them. Windows are destroyed explicitly
// before the local objects they use go out of scope.
class CMainLookalike : public nsSkin::CSkinDialog {
public:
    bool Open(const std::wstring& skinFile)
    {
        // Kept before the window is created, because OnInitDialog runs during CreateIndirect and
        // reads it.
        m_skinFile = skinFile;
        CDialogTemplate dialog(L"", WS_POPUP, 0, 0, 40, 30, L"DejaVu Sans", 8);
        if (!CreateIndirect(dialog.Get()))
            return false;
        // The template's 40 by 30 is only a starting size in dialog units; the window gets its
        // working size in pixels here, before it is first shown.
        SetWindowPos(nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(SW_SHOWNOACTIVATE);
        UpdateWindow();
        testwin::PumpPending();
        return true;
    }
    BOOL OnInitDialog() override
    {
        // The skin is chosen and loaded before the base class initialises the dialog.
        SetSkin(m_skinFile, L"MainDlg");
        LoadSkin();
        return CSkinDialog::OnInitDialog();
    }

private:
    std::wstring m_skinFile;
};

// A rectangle of zeros with empty params means that the skin has no such entry.
struct SViewEntry {
    RECT rect{};
    std::wstring params;
};

// "Name,x,y,w,h,params" of [MainDlg/APPVIEWS].
SViewEntry ViewEntry(const std::wstring& skinFile, const std::wstring& name)
{
    const CSkinIniFile ini(skinFile);
    // Tries keys 1 to 19 and takes the first match. A missing key reads as an empty string, which
    // matches no real name, so gaps in the numbering do no harm.
    for (int n = 1; n < 20; ++n) {
        std::wstring value = ini.GetString(L"MainDlg/APPVIEWS", std::to_wstring(n), L"");
        const size_t comma = value.find(L',');
        if (value.substr(0, comma) != name)
            continue;
        // Drops the name and its comma: "SlideList,10,20,300,90,x" becomes "10,20,300,90,x".
        value = value.substr(comma + 1);
        SViewEntry entry;
        entry.rect = nsSkin::ReadSkinRect(value);
        entry.params = value;
        return entry;
    }
    return {};
}

TEST(DefaultSkin, AFilledStoryboardInTheMainWindow)
{
    // Declared first so that GDI+ and OLE are shut down last, after the window and everything else
    // in the test.
    nsWin::CGdiplusSession gdiplus;
    nsWin::COleInit ole;
    const std::wstring skinFolder = testsupport::ProgramFolder() + L"Skins\\Default";
    const std::wstring skinFile = skinFolder + L"\\skin.ini";
    ASSERT_TRUE(testsupport::FileExists(skinFile)) << "the default skin is built";
    testsupport::ScratchFolder media(L"default skin media");
    ASSERT_TRUE(WriteColourPicture(media.File(L"sunrise.png"), 1600, 900, RGB(230, 120, 40)));
    ASSERT_TRUE(WriteColourPicture(media.File(L"lake.png"), 900, 900, RGB(40, 120, 200)));
    ASSERT_TRUE(WriteColourPicture(media.File(L"forest.png"), 800, 1000, RGB(40, 150, 60)));
    ASSERT_TRUE(MakeTone(media.File(L"song one.mp3"), 1.0));

    // As the program does at start-up: scroll bars in the skin's colours.
    SkinSB_InitializeApp();
    SkinSB_LoadSkin(nsWin::WideToAnsi(skinFile).c_str(), "SCROLLBAR");
    CTestSettings settings(skinFolder);
    CRecordingExecutive executive;
    CMainLookalike main;
    ASSERT_TRUE(main.Open(skinFile));

    const SViewEntry titleEntry = ViewEntry(skinFile, L"TitleWnd");
    const SViewEntry slideEntry = ViewEntry(skinFile, L"SlideList");
    const SViewEntry musicEntry = ViewEntry(skinFile, L"MusicList");
    // ViewEntry reports a missing entry as zeros, so this stops the test before a view is created
    // without a size.
    ASSERT_GT(slideEntry.rect.right, 0);
    // The three windows show one storyboard, as the main window's do.
    CStoryboard storyboard;
    auto* title = new CTitleWnd(&storyboard);
    title->SetName(L"TitleWnd");
    title->SetInterfaces(&executive, &settings, nullptr, nullptr);
    ASSERT_TRUE(title->Create(titleEntry.rect, titleEntry.params, &main));
    auto* slides = new CSkinSlideListCtrl(&storyboard);
    slides->SetName(L"SlideList");
    slides->SetInterfaces(&executive, &settings, nullptr, nullptr, nullptr);
    ASSERT_TRUE(slides->Create(slideEntry.rect, &main));
    auto* music = new CSkinMusicListCtrl(&storyboard);
    music->SetName(L"MusicList");
    music->SetInterfaces(&executive, &settings, nullptr);
    ASSERT_TRUE(music->Create(&main, musicEntry.params, musicEntry.rect));

    // The skin's slots: 152 x 95 slides with 44 x 44 transition boxes.
    EXPECT_EQ(slides->Model().Pitch(), 172 + 44 - 12 + (172 - 164));
    title->DropItem(L"Profile::Type:2,ID:4");
    // No clip.mp4 is written to the scratch folder, yet it counts as a slide: four are expected
    // after reopening.
    slides->AddFiles(
        {media.File(L"sunrise.png"), media.File(L"lake.png"), media.File(L"clip.mp4"), media.File(L"forest.png")});
    // The same song is added twice on purpose; the strip keeps duplicates, and the count of two
    // below relies on it.
    music->AddFiles({media.File(L"song one.mp3"), media.File(L"song one.mp3")});
    ASSERT_TRUE(WaitForSlidePictures(*slides));

    // Saved and opened again, the windows show the same storyboard.
    const std::wstring project = media.File(L"show.KVZ");
    ASSERT_TRUE(nsProject::SaveProject(project, storyboard).done);
    // Emptying the storyboard first proves that what the views show afterwards came from the file.
    // The title card follows although only the storyboard is told to clear.
    storyboard.Clear();
    EXPECT_FALSE(title->Card().HasTitle());
    ASSERT_TRUE(nsProject::OpenProject(project, storyboard, nullptr, nullptr).done);
    EXPECT_TRUE(title->Card().HasTitle());
    EXPECT_EQ(slides->Model().SlideCount(), 4u);
    EXPECT_EQ(music->GetFiles().size(), 2u);

    // Reopening makes the slides anew, so their pictures must be waited for again or the saved
    // shot could lack them.
    ASSERT_TRUE(WaitForSlidePictures(*slides));
    // Clicks 20 pixels inside the left edge of the second slide's box; Slots counts from 0.
    ClickAt(slides->m_hWnd, POINT{slides->Model().Slots()[1].slideBox.left + 20, 40});
    testwin::PumpPending();
    ::RedrawWindow(main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SaveWindowShot(main.m_hWnd, testsupport::ShotPath(L"storyboard-default-skin.png")));
    // The views go before their parent window, pending messages are then handled, and the scroll
    // bar skinning started above ends last.
    music->Destroy();
    slides->Destroy();
    title->Destroy();
    main.DestroyWindow();
    testwin::PumpPending();
    SkinSB_UninitializeApp();
}

// A handler holds the storyboard while it asks about unsaved changes, which asks for the
// storyboard again: the one it holds stays the same and usable, and the skin's strips show it.
TEST(DefaultSkin, TheStoryboardAHandlerHoldsOutlivesAskingForItAgain)
{
    nsWin::CGdiplusSession gdiplus;
    nsWin::COleInit ole;
    const std::wstring skinFolder = testsupport::ProgramFolder() + L"Skins\\Default\\";
    const std::wstring skinFile = skinFolder + L"skin.ini";
    ASSERT_TRUE(testsupport::FileExists(skinFile)) << "the default skin is built";
    testsupport::ScratchFolder media(L"storyboard held");
    ASSERT_TRUE(MakeTone(media.File(L"song.mp3"), 1.0));
    // Set before the dialog is created, since the test hands the main dialog no skin file itself.
    nsSkin::SetSkinFile(skinFile);
    shelltest::CMemorySettings settings;
    settings.values[L"CurrentSkinPath"] = skinFolder;
    settings.values[L"AppDataPath"] = media.Path();
    CRecordingExecutive executive;
    CStoryboardFactory factory;
    nsStoryboard::CStoryboard storyboard;
    // The block carries the factory's own address, so whoever receives the block can ask the
    // factory for further objects. Both links are filled before the dialog is created.
    factory.links.block = {&executive, &factory, &settings, nullptr};
    factory.links.storyboard = &storyboard;
    CMainAppDlg main;
    main.SetViewBlock(factory.links.block);
    ASSERT_TRUE(main.Create(CMainAppDlg::kTemplate));
    testwin::PumpPending();
    {
        // The inner scope ends this object, which was given the main dialog, before that dialog's
        // window is destroyed.
        CModuleCommandWindows windows(main, storyboard);
        nsStoryboard::CStoryboard* held = windows.Windows().storyboard->Storyboard();
        ASSERT_EQ(&storyboard, held) << "the storyboard the main window shows";
        nsStoryboard::CStoryboard* again = windows.Windows().storyboard->Storyboard();
        EXPECT_EQ(held, again);
        // The cast gives null both when the skin has no such view and when the view is of another
        // type; the assertion catches either.
        auto* music = dynamic_cast<CSkinMusicListCtrl*>(windows.FindView(L"MusicList"));
        ASSERT_NE(nullptr, music) << "the skin's music strip";
        // Added through the first pointer and read through the second, then compared with the
        // strip's own count, so a copy of the storyboard or a strip that missed the change would
        // fail.
        held->AddMusic({media.File(L"song.mp3")});
        EXPECT_EQ(again->Music(), (std::vector<std::wstring>{media.File(L"song.mp3")}));
        EXPECT_EQ(music->Model().Count(), 1u) << "the strip shows what the storyboard holds";
        held->Clear();
        EXPECT_TRUE(again->Music().empty());
        EXPECT_EQ(music->Model().Count(), 0u);
    }
    main.DestroyWindow();
    testwin::PumpPending();
}

} // namespace
