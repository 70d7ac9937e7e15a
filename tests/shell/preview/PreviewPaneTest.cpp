// The preview pane made by the view factory's function from the default skin, inside a window
// shaped like the main window: what it shows, play and stop by its buttons, the slider and the
// time label following the play, a video by the real player, and pictures of it all.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/DialogTemplate.h"
#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "engine/titles/TitleRender.h"
#include "modules/Framegrab/FrameCapture.h"
#include "shell/views/preview/PlayPreView.h"
#include "shell/views/preview/PreviewViewFactory.h"
#include "skin/SkinButton.h"
#include "skin/SkinSlider.h"
#include "skin/SkinDialog.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/preview/PreviewTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

using namespace previewtest;

namespace {

constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kBlue = RGB(30, 60, 220);
// This is the limit handed to testwin::PumpUntil. Waits through PumpEachUntil do not use it and
// pass their own limits, 3000 or 15000.
constexpr int kRounds15s = 1500;

// The default tolerance suits pictures that are merely scaled. Checks on an encoded clip pass 16,
// and checks for the black bars beside it pass 8.
bool Near(COLORREF a, COLORREF b, int tolerance = 12)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Stands in for the main window as the pane's parent: a skinned dialog made from a template in
// memory, which loads the MainDlg part of the given skin while it is being created.
class CMainLookalike : public nsSkin::CSkinDialog {
public:
    bool Open(const std::wstring& skinFile)
    {
        // The path must be stored before CreateIndirect, because OnInitDialog runs inside that
        // call and reads it.
        m_skinFile = skinFile;
        CDialogTemplate dialog(L"", WS_POPUP, 0, 0, 40, 30, L"DejaVu Sans", 8);
        if (!CreateIndirect(dialog.Get()))
            return false;
        // The template's 40 x 30 are dialog units that depend on the font, so the size the tests
        // rely on is set here in pixels.
        SetWindowPos(nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(SW_SHOWNOACTIVATE);
        UpdateWindow();
        // Messages queued by showing the window are handled now, so a caller gets a window that
        // has settled.
        testwin::PumpPending();
        return true;
    }
    BOOL OnInitDialog() override
    {
        // The skin is chosen and loaded before the base class runs its own initialisation, which
        // therefore finds it in place.
        SetSkin(m_skinFile, L"MainDlg");
        LoadSkin();
        return CSkinDialog::OnInitDialog();
    }

private:
    std::wstring m_skinFile;
};

// The program's "Framegrab": the frame-capture module on the encoder of the program folder.
class CGrabbingExecutive final : public shelltest::CTestExecutive {
public:
    // Counts the calls, so a test can tell that a frame was grabbed once and not taken from
    // elsewhere.
    int grabs = 0;
    // The command's words carry pointers stored as integers: the two strings in words 4 and 5, and
    // in word 1 the structure that receives the result. They belong to the caller and are used
    // during this call alone. Word 3 is a number, converted to float by value and not
    // reinterpreted bit by bit.
    HRESULT OnFramegrab(const wchar_t*, int, SCommandParam* param) override
    {
        ++grabs;
        CFrameCapture capture(testsupport::ProgramFolder() + L"encoder\\ffmpeg.exe");
        return capture.CaptureFrame(
            reinterpret_cast<const wchar_t*>(param->words[4]), reinterpret_cast<const wchar_t*>(param->words[5]),
            static_cast<float>(param->words[3]), reinterpret_cast<SThumbnailInfo*>(param->words[1]));
    }
};

class PreviewPaneTest : public testing::Test {
protected:
    // The folder and the three-second clip are made once and shared by the tests of the suite,
    // which spares an encoder run per test. Success is stored and not asserted, so tests without a
    // clip still run when encoding fails; those that play the clip assert s_clipMade themselves.
    static void SetUpTestSuite()
    {
        s_files = new testsupport::ScratchFolder(L"preview pane");
        s_clip = s_files->File(L"holiday clip.mp4");
        s_clipMade = MakeClip(s_clip, 320, 240, 3.0);
    }
    static void TearDownTestSuite()
    {
        // The folder is held by pointer so that its life ends here, after the last test, and not
        // during the destruction of static objects.
        delete s_files;
        s_files = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_gdiplus.IsStarted());
        m_skinFolder = testsupport::ProgramFolder() + L"Skins\\Default\\";
        m_skinFile = m_skinFolder + L"skin.ini";
        ASSERT_TRUE(testsupport::FileExists(m_skinFile)) << "the default skin is built";
        // The skin folder is in the settings before the pane is created, since the pane receives
        // these settings through its links.
        m_settings.values[L"CurrentSkinPath"] = m_skinFolder;
        ASSERT_TRUE(m_main.Open(m_skinFile));
        // "PreViewWnd,x,y,w,h,params" of [MainDlg/APPVIEWS].
        const CSkinIniFile ini(m_skinFile);
        // Tries the keys 1 to 19 and ends at the first entry for the preview pane, because
        // m_params is then no longer empty.
        for (int n = 1; n < 20 && m_params.empty(); ++n) {
            std::wstring value = ini.GetString(L"MainDlg/APPVIEWS", std::to_wstring(n), L"");
            // Searching backwards from position 0 can match only at the start, so this skips an
            // entry that merely contains the name further on.
            if (value.rfind(L"PreViewWnd,", 0) != 0)
                continue;
            // Eleven is the length of "PreViewWnd," with its comma, so what remains begins with
            // the rectangle.
            value = value.substr(11);
            m_rect = nsSkin::ReadSkinRect(value);
            m_params = value;
        }
        // A skin without an entry for the pane fails here, before a pane is created with no
        // parameters.
        ASSERT_FALSE(m_params.empty());
        // The links hold plain pointers to members of this fixture. TearDown destroys the pane
        // before those members go.
        SViewLinks block;
        block.executive = &m_executive;
        block.settings = &m_settings;
        IMorviAppModuleView* view = nullptr;
        ASSERT_EQ(
            nsPreview::CreatePreviewView(L"PreViewWnd", m_main.m_hWnd, m_rect, m_params.c_str(), block, nullptr, &view),
            S_OK);
        // The factory hands back an interface, and the tests need the concrete pane. The cast
        // gives null if the view is of another class, which the next line catches.
        m_pane = dynamic_cast<CPlayPreView*>(view);
        ASSERT_TRUE(m_pane);
        ASSERT_TRUE(WriteHalvesPicture(s_files->File(L"wide.png"), 1280, 720, kRed, kBlue));
        ASSERT_TRUE(WriteColourPicture(s_files->File(L"from.png"), 640, 360, kRed));
        ASSERT_TRUE(WriteColourPicture(s_files->File(L"to.png"), 640, 360, kBlue));
        testwin::PumpPending();
    }
    void TearDown() override
    {
        // The pane goes before its parent window. A test that has already closed it sets m_pane to
        // null, so it is not destroyed twice.
        if (m_pane)
            m_pane->Destroy();
        m_main.DestroyWindow();
        // Messages left over from closing are handled while the members they may concern still
        // exist.
        testwin::PumpPending();
        SetTitlePreviewClock(0);
    }

    // Asks the executive, where the pane publishes the state of its commands. ControlEnabled below
    // asks the real button, and the two have to agree.
    int Enabled(const wchar_t* name) { return m_executive.IsEnabled(name); }
    // A control that the pane does not have counts as disabled.
    bool ControlEnabled(const wchar_t* name)
    {
        CWnd* control = m_pane->FindControl(name);
        return control && ::IsWindowEnabled(control->m_hWnd);
    }
    std::wstring Label()
    {
        CWnd* label = m_pane->FindControl(L"labPlayTime");
        // A missing label gives "?", which cannot equal a time a test expects, so the comparison
        // fails with a readable text instead of a crash.
        return label ? label->GetWindowText() : L"?";
    }
    int SliderPosition() { return m_pane->FindSlider(L"PlayProgressMM")->GetPos(); }
    // The centre of the picture area in the pane's own coordinates. For the default rectangle of
    // (1, 36) to (539, 336) it is (270, 186).
    POINT ChildCentre()
    {
        const RECT child = m_pane->GetChildRect();
        return POINT{(child.left + child.right) / 2, (child.top + child.bottom) / 2};
    }
    // The redraw starts at the main window and includes all children, because the picture is
    // painted by a window inside the pane and not by the pane itself. It finishes before the pixel
    // is read.
    COLORREF PaneShows(POINT at)
    {
        ::RedrawWindow(m_main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return testwin::WindowPixel(m_pane->m_hWnd, at.x, at.y);
    }
    void Click(const wchar_t* name)
    {
        // A real press and release over the button.
        CWnd* button = m_pane->FindControl(name);
        // ASSERT needs a function that returns void, and a failure leaves Click but not the
        // calling test.
        ASSERT_TRUE(button);
        RECT rect{};
        ::GetClientRect(button->m_hWnd, &rect);
        // Read before the click, because the wait below ends when the state differs from this one:
        // Play goes from enabled to disabled, for example. If nothing changes the wait runs out
        // silently, and the caller's own checks have to show it.
        const bool enabled = ::IsWindowEnabled(button->m_hWnd) != FALSE;
        ClickAt(button->m_hWnd, POINT{rect.right / 2, rect.bottom / 2});
        // Until the click has done its work: a play or a stop changes which button is enabled.
        PumpEachUntil([&] { return (::IsWindowEnabled(button->m_hWnd) != FALSE) != enabled; }, 3000);
    }

    static testsupport::ScratchFolder* s_files;
    static std::wstring s_clip;
    static bool s_clipMade;
    // GDI+ and OLE come first and are therefore closed last, after the main window, the settings
    // and the executive have been destroyed.
    nsWin::CGdiplusSession m_gdiplus;
    nsWin::COleInit m_ole;
    CGrabbingExecutive m_executive;
    shelltest::CMemorySettings m_settings;
    std::wstring m_skinFolder;
    std::wstring m_skinFile;
    CMainLookalike m_main;
    RECT m_rect{};
    std::wstring m_params;
    CPlayPreView* m_pane = nullptr;
};

testsupport::ScratchFolder* PreviewPaneTest::s_files = nullptr;
std::wstring PreviewPaneTest::s_clip;
bool PreviewPaneTest::s_clipMade = false;

TEST_F(PreviewPaneTest, StartsWithNothingToPlay)
{
    // These four values make a picture area of 538 x 300 with its corner at (1, 36). The pixel
    // positions and sizes in the later tests depend on them.
    EXPECT_EQ(m_pane->GetChildRect().left, 1);
    EXPECT_EQ(m_pane->GetChildRect().top, 36);
    EXPECT_EQ(m_pane->GetChildRect().right, 539);
    EXPECT_EQ(m_pane->GetChildRect().bottom, 336);
    for (const wchar_t* name : {L"BntPlay", L"BntStop", L"PlayProgressMM"}) {
        EXPECT_EQ(Enabled(name), 0) << name;
        EXPECT_FALSE(ControlEnabled(name)) << name;
    }
    // The image window and the video host take turns in the same area: the image window is visible
    // at rest, and the host replaces it while a video plays.
    EXPECT_TRUE(IsWindowVisible(m_pane->ImageWindow().m_hWnd));
    EXPECT_FALSE(IsWindowVisible(m_pane->VideoHost()));
}

TEST_F(PreviewPaneTest, ShowsAPictureFitted)
{
    m_pane->ShowMedia(CPlayPreView::kModeStill, s_files->File(L"wide.png"));
    EXPECT_FALSE(ControlEnabled(L"BntPlay")) << "a picture does not play";
    const RECT child = m_pane->GetChildRect();
    // 1280 x 720 in 538 x 300: 532 x 299 centred.
    const RECT fitted = m_pane->ImageWindow().FirstRect();
    EXPECT_EQ(fitted.bottom - fitted.top, 299);
    // FirstRect counts from the image window's corner, so child.left is added to get a position in
    // the pane. Five pixels inwards keeps the sample clear of the blended edge.
    EXPECT_TRUE(Near(PaneShows(POINT{child.left + fitted.left + 5, ChildCentre().y}), kRed));
    EXPECT_TRUE(Near(PaneShows(POINT{child.left + fitted.right - 5, ChildCentre().y}), kBlue));
    EXPECT_TRUE(SaveWindowShot(m_main.m_hWnd, ShotPath(L"preview-picture.png")));
}

TEST_F(PreviewPaneTest, ATransitionPlaysByItsButtonsWithTheSliderAndTimeFollowing)
{
    m_pane->PreviewTransition(s_files->File(L"from.png"), s_files->File(L"to.png"), 10);
    EXPECT_EQ(m_pane->GetMode(), CPlayPreView::kModeTransition);
    EXPECT_EQ(m_pane->GetPreviewDuration(), 2);
    EXPECT_TRUE(ControlEnabled(L"BntPlay"));
    Click(L"BntPlay");
    EXPECT_FALSE(ControlEnabled(L"BntPlay"));
    EXPECT_TRUE(ControlEnabled(L"BntStop"));
    EXPECT_EQ(Label(), L"00:00:00/00:00:02");
    // Midway: both pictures mixed, the slider near the middle, one second shown.
    ASSERT_TRUE(PumpEachUntil([&] { return SliderPosition() >= 50; }, 15000))
        << testing::PrintToString(Label()) << " playing " << m_pane->ImageWindow().IsPlaying() << " built "
        << m_pane->ImageWindow().IsBuilt() << " frames " << m_pane->ImageWindow().FrameCount() << " value "
        << m_executive.GetValue(L"PlayProgressMM", 0) << " slider " << SliderPosition();
    // The label shows whole seconds, so it reads one second from the middle of the two-second play
    // almost to its end.
    EXPECT_EQ(Label(), L"00:00:01/00:00:02");
    const COLORREF middle = PaneShows(ChildCentre());
    EXPECT_GT(GetRValue(middle), 50);
    EXPECT_GT(GetBValue(middle), 50);
    EXPECT_TRUE(SaveWindowShot(m_main.m_hWnd, ShotPath(L"preview-transition.png")));
    // Nobody clicks Stop here: the Play button becoming enabled again is the sign that the
    // transition ended by itself.
    ASSERT_TRUE(testwin::PumpUntil([&] { return ControlEnabled(L"BntPlay"); }, kRounds15s)) << "the play ends";
    EXPECT_FALSE(ControlEnabled(L"BntStop"));
    EXPECT_EQ(SliderPosition(), 0);
    // At rest the total is cleared together with the position, so the label does not keep the two
    // seconds.
    EXPECT_EQ(Label(), L"00:00:00/00:00:00");
    EXPECT_TRUE(Near(PaneShows(ChildCentre()), kRed)) << "the from picture again";
}

// A transition from a picture into a portrait phone clip ends on the clip's first frame, fitted
// as the clip plays (black bars left and right), not on the skin's video picture.
TEST_F(PreviewPaneTest, ATransitionIntoAClipEndsOnItsFirstFrame)
{
    // The same colour as the encoder's 0x28C83C below: 28, C8 and 3C are 40, 200 and 60. Encoding
    // shifts it slightly, hence the wider tolerance of 16 in the checks.
    constexpr COLORREF kClipGreen = RGB(40, 200, 60);
    const std::wstring clip = s_files->File(L"portrait clip.mp4");
    // Green for its first second, then grey: a frame from later in the clip shows grey.
    const testsupport::ProgramRun made = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe",
        L"-nostdin -y -loglevel error -f lavfi -i color=c=0x28C83C:s=240x320:r=25:d=1 -f lavfi -i "
        L"color=c=gray:s=240x320:r=25:d=1 -filter_complex concat=n=2:v=1 -c:v libx264 -pix_fmt yuv420p " +
            testsupport::QuoteArgument(clip));
    ASSERT_TRUE(made.started && made.exitCode == 0) << "the clip could not be made";

    m_pane->PreviewTransition(s_files->File(L"from.png"), clip, 10);
    // Checked right after PreviewTransition returns, which shows that the frame is fetched during
    // that call and not when Play is pressed.
    EXPECT_EQ(m_executive.grabs, 1) << "the clip's frame is grabbed";
    ASSERT_TRUE(m_pane->ImageWindow().HasSecondPicture()) << "the grabbed frame is the second picture";
    Click(L"BntPlay");
    ASSERT_TRUE(PumpEachUntil([&] { return SliderPosition() >= 50; }, 15000)) << "the middle of the transition";
    EXPECT_TRUE(SaveWindowShot(m_main.m_hWnd, ShotPath(L"preview-into-clip-middle.png")));
    // The last frame stays until the next tick, which nothing pumps while the pixels are read.
    // After a frame is shown the preview clock counts it: the last one, when it equals the count.
    const CPreViewImageWnd& image = m_pane->ImageWindow();
    const auto lastFrameShown = [&] {
        // The count must be above zero, because before the build both the count and the clock can
        // be 0 and would match without any frame having been shown.
        return image.FrameCount() > 0 && GetTitlePreviewClock() == static_cast<int>(image.FrameCount());
    };
    ASSERT_TRUE(PumpEachUntil(lastFrameShown, 15000)) << "the transition's last frame";
    const RECT child = m_pane->GetChildRect();
    const POINT centre = ChildCentre();
    // Both pixels are stored before the picture is saved and the results are compared, so they
    // come from the same moment.
    const COLORREF middle = PaneShows(centre);
    // The bar is (538 - 225) / 2 = 156 pixels wide, so 40 pixels from the left lies well inside
    // it.
    const COLORREF bar = PaneShows(POINT{child.left + 40, centre.y});
    EXPECT_TRUE(SaveWindowShot(m_main.m_hWnd, ShotPath(L"preview-into-clip-end.png")));
    EXPECT_TRUE(Near(middle, kClipGreen, 16)) << "the clip's first frame at the end: " << std::hex << middle;
    EXPECT_TRUE(Near(bar, RGB(0, 0, 0), 8)) << "a portrait clip is fitted with bars: " << std::hex << bar;
    // 240 x 320 fitted into the 538 x 300 picture: 225 wide, centred.
    const int fittedLeft = child.left + (538 - 225) / 2;
    // Samples six pixels on either side of the computed edge find both colours, which pins the
    // fitted width while leaving room for rounding.
    EXPECT_TRUE(Near(PaneShows(POINT{fittedLeft + 6, centre.y}), kClipGreen, 16));
    EXPECT_TRUE(Near(PaneShows(POINT{fittedLeft - 6, centre.y}), RGB(0, 0, 0), 8));
    ASSERT_TRUE(testwin::PumpUntil([&] { return ControlEnabled(L"BntPlay"); }, kRounds15s)) << "the play ends";
}

TEST_F(PreviewPaneTest, StopMidwayEndsTheTransition)
{
    m_pane->PreviewTransition(s_files->File(L"from.png"), s_files->File(L"to.png"), 13);
    Click(L"BntPlay");
    // At 20 percent the play is under way but far from its end, so the state checked below comes
    // from the Stop button and not from a play that ran out.
    ASSERT_TRUE(PumpEachUntil([&] { return SliderPosition() >= 20; }, 15000));
    // Click returns once the Stop button has changed its state, so the checks can follow at once.
    Click(L"BntStop");
    EXPECT_TRUE(ControlEnabled(L"BntPlay"));
    EXPECT_FALSE(ControlEnabled(L"BntStop"));
    EXPECT_FALSE(m_pane->ImageWindow().IsPlaying());
    EXPECT_EQ(Label(), L"00:00:00/00:00:00");
    EXPECT_TRUE(Near(PaneShows(ChildCentre()), kRed));
}

TEST_F(PreviewPaneTest, ATitleIsPreviewedFromTheCopyThePaneKeeps)
{
    // The title lives on the heap so that it can really be deleted before the play. A pane that
    // kept the pointer would then read freed memory.
    auto card = std::make_unique<SC_Title_Profile>();
    card->width = 640;
    card->height = 360;
    card->totalTimeMs = 2600;
    card->thumbPath = s_files->File(L"to.png");
    SC_Title_Text text;
    text.content = L"Our Summer";
    text.font = L"DejaVu Sans,40,1";
    text.color = RGB(250, 250, 250);
    text.end = 2600;
    card->texts.push_back(text);
    m_pane->PreviewTitle(card.get());
    card.reset(); // the title card is deleted while the preview holds its title
    // The duration counts whole seconds, so 2600 ms gives 2 and the remainder is dropped.
    EXPECT_EQ(m_pane->GetPreviewDuration(), 2);
    Click(L"BntPlay");
    ASSERT_TRUE(PumpEachUntil([&] { return SliderPosition() >= 30; }, 15000));
    ASSERT_TRUE(testwin::PumpUntil([&] { return ControlEnabled(L"BntPlay"); }, kRounds15s));
    // The copy must outlast the play as well, not just the deletion of the card.
    ASSERT_TRUE(m_pane->ImageWindow().GetTitle());
    EXPECT_EQ(m_pane->ImageWindow().GetTitle()->texts.at(0).content, L"Our Summer");
    m_pane->PreviewTitle(nullptr); // refused: nothing changes
    EXPECT_EQ(m_pane->GetMode(), CPlayPreView::kModeTitle);
}

// The still of a title is the title as it is: an edited title whose thumbnail file is still the
// template's shows its own picture, not the thumbnail's.
TEST_F(PreviewPaneTest, ATitlesStillIsDrawnFromTheTitleNotFromItsOldThumbnail)
{
    // The thumbnail is blue and the backdrop covers the whole title in red, so the pixel at the
    // centre tells which of the two was used.
    SC_Title_Profile title;
    title.width = 640;
    title.height = 360;
    title.totalTimeMs = 2000;
    title.thumbPath = s_files->File(L"to.png"); // blue: what the template looked like
    SC_Title_Image backdrop;
    backdrop.path = s_files->File(L"from.png"); // red: the title now
    backdrop.location = RECT{0, 0, 640, 360};
    backdrop.end = 2000;
    title.images.push_back(backdrop);
    // Play is never pressed: this is about the picture shown at rest.
    m_pane->PreviewTitle(&title);
    testwin::PumpPending();
    const COLORREF shown = PaneShows(ChildCentre());
    EXPECT_TRUE(Near(shown, kRed)) << std::hex << shown;
    EXPECT_TRUE(SaveWindowShot(m_main.m_hWnd, ShotPath(L"preview-title-as-it-is.png")));
}

TEST_F(PreviewPaneTest, AVideoShowsItsPictureThenPlaysInThePlayer)
{
    ASSERT_TRUE(s_clipMade);
    m_pane->ShowMedia(CPlayPreView::kModeVideo, s_clip);
    EXPECT_TRUE(ControlEnabled(L"BntPlay"));
    EXPECT_TRUE(m_pane->ImageWindow().HasFirstPicture()) << "the skin's video picture";
    // Starting the video swaps the two windows: the host appears and the image window is hidden
    // until the clip ends.
    Click(L"BntPlay");
    EXPECT_TRUE(IsWindowVisible(m_pane->VideoHost()));
    EXPECT_FALSE(IsWindowVisible(m_pane->ImageWindow().m_hWnd));
    // The total of three seconds is the length of the clip made for the suite, and the first part
    // has to advance as the player runs.
    ASSERT_TRUE(testwin::PumpUntil([&] { return Label() == L"00:00:01/00:00:03"; }, kRounds15s)) << Label();
    EXPECT_GT(SliderPosition(), 0);
    testwin::PumpFor(200);
    EXPECT_TRUE(SaveScreenShot(m_main.m_hWnd, ShotPath(L"preview-video.png")));
    // The end of the clip is noticed without a click, and the pane returns to its picture, its
    // cleared label and an enabled Play button.
    ASSERT_TRUE(testwin::PumpUntil([&] { return ControlEnabled(L"BntPlay"); }, kRounds15s)) << "the clip ends";
    EXPECT_EQ(Label(), L"00:00:00/00:00:00");
    EXPECT_TRUE(IsWindowVisible(m_pane->ImageWindow().m_hWnd));
}

// A cache that holds one video's frame as the media database keeps it: a packed bitmap.
class CFrameCache final : public IThumbnailCache {
public:
    // Lays out one block with the header first and the pixels directly behind it. For 160 x 90
    // that is 40 + 57600 = 57640 bytes; rows of 32-bit pixels need no padding. A positive height
    // means the rows run from bottom to top, which makes no difference for a single colour.
    CFrameCache(std::wstring path, int width, int height, COLORREF colour) : m_path(std::move(path))
    {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(header);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(width * height * 4);
        m_bytes.resize(sizeof(header) + header.biSizeImage);
        memcpy(m_bytes.data(), &header, sizeof(header));
        auto* pixels = reinterpret_cast<DWORD*>(m_bytes.data() + sizeof(header));
        // A COLORREF keeps red in its lowest byte, while these pixels keep blue there, so the
        // channels are reordered one by one. RGB(30, 200, 60) becomes 0xFF1EC83C.
        for (int i = 0; i < width * height; ++i)
            pixels[i] = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    }
    // On entry size holds the room in the buffer, and on success the number of bytes written. The
    // result is 1 for a hit and 0 otherwise.
    int STDMETHODCALLTYPE Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2]) override
    {
        // Counted before any check, so a miss counts as a lookup too.
        ++lookups;
        // The path must match exactly, including its case. If it does not, or if the buffer is too
        // small, nothing is written and size keeps its value.
        if (m_path != path || !size || *size < static_cast<int>(m_bytes.size()))
            return 0;
        memcpy(buffer, m_bytes.data(), m_bytes.size());
        *size = static_cast<int>(m_bytes.size());
        info[0] = info[1] = 0;
        return 1;
    }
    // Accepts nothing and reports 0, so the cache holds the one frame from its constructor
    // throughout.
    int STDMETHODCALLTYPE Store(const wchar_t*, const BYTE*, int, const int[2]) override { return 0; }
    int lookups = 0;

private:
    std::wstring m_path;
    std::vector<BYTE> m_bytes;
};

TEST_F(PreviewPaneTest, AVideoShowsItsFrameFromTheThumbnailCache)
{
    CFrameCache cache(s_files->File(L"cached.mp4"), 160, 90, RGB(30, 200, 60));
    // The cache is a local of this test, while the pane lives on until TearDown. It is therefore
    // taken away again at the end of the test, before it goes out of scope.
    m_pane->SetThumbnailCache(&cache);
    m_pane->ShowMedia(CPlayPreView::kModeVideo, s_files->File(L"cached.mp4"));
    EXPECT_EQ(cache.lookups, 1);
    EXPECT_TRUE(Near(PaneShows(ChildCentre()), RGB(30, 200, 60)));
    // A video the cache does not know shows the skin's video picture.
    m_pane->ShowMedia(CPlayPreView::kModeVideo, s_files->File(L"other.mp4"));
    EXPECT_TRUE(m_pane->ImageWindow().HasFirstPicture());
    // The green frame of the video before must not stay on show when the next one has no frame in
    // the cache.
    EXPECT_FALSE(Near(PaneShows(ChildCentre()), RGB(30, 200, 60)));
    m_pane->SetThumbnailCache(nullptr);
}

TEST_F(PreviewPaneTest, APlayerThatCannotStartSaysSo)
{
    ASSERT_TRUE(s_clipMade);
    // The program is replaced before Play is pressed, so the start itself is what fails.
    m_pane->Player().SetProgram(L"player\\missing.exe");
    m_pane->ShowMedia(CPlayPreView::kModeVideo, s_clip);
    Click(L"BntPlay");
    // The failure arrives some time after the click, as a message in the image window, so the test
    // has to pump until there is one.
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_pane->ImageWindow().GetMessage().empty(); }, kRounds15s));
    // Part of the wording is enough, so the rest of the message can change without breaking the
    // test.
    EXPECT_NE(m_pane->ImageWindow().GetMessage().find(L"could not be started"), std::wstring::npos);
    // After a failed start the pane must be usable again, with Play enabled and the image window
    // back in place of the video host.
    ASSERT_TRUE(testwin::PumpUntil([&] { return ControlEnabled(L"BntPlay"); }, kRounds15s));
    EXPECT_TRUE(IsWindowVisible(m_pane->ImageWindow().m_hWnd));
    EXPECT_TRUE(SaveWindowShot(m_main.m_hWnd, ShotPath(L"preview-player-missing.png")));
}

TEST_F(PreviewPaneTest, ClosingWhileAVideoPlaysLeavesNoPlayer)
{
    ASSERT_TRUE(s_clipMade);
    m_pane->ShowMedia(CPlayPreView::kModeVideo, s_clip);
    Click(L"BntPlay");
    // A slider that has moved shows that the player is really running. Closing earlier could pass
    // without there being any process to end.
    ASSERT_TRUE(testwin::PumpUntil([&] { return SliderPosition() > 0; }, kRounds15s));
    m_pane->Destroy();
    // Keeps TearDown from destroying the pane a second time.
    m_pane = nullptr;
    testwin::PumpFor(300);
    // The clip's name is given along with the program's, so the search is for the player of this
    // clip. Pumping goes on while the process is given time to end.
    EXPECT_TRUE(testwin::PumpUntil([] { return testsupport::HostProcessIds("mplayer", "holiday clip").empty(); }, 300));
}

TEST_F(PreviewPaneTest, GrowingThePaneGrowsThePicture)
{
    m_pane->ShowMedia(CPlayPreView::kModeStill, s_files->File(L"wide.png"));
    const RECT before = m_pane->GetWindowRect();
    // SWP_NOMOVE makes the two zeros meaningless, so the pane grows by 100 x 60 and keeps its
    // place.
    m_pane->SetWindowPos(nullptr, 0, 0, (before.right - before.left) + 100, (before.bottom - before.top) + 60,
                         SWP_NOMOVE | SWP_NOZORDER);
    const RECT image = shelltest::ChildRect(m_pane->ImageWindow().m_hWnd);
    EXPECT_EQ(image.left, 1);
    EXPECT_EQ(image.top, 36);
    // The left and top edges stay where they were and the right and bottom ones move by the full
    // growth, so the margins around the picture are unchanged.
    EXPECT_EQ(image.right, 539 + 100);
    EXPECT_EQ(image.bottom, 336 + 60);
    // The video host is hidden at this point but has to follow as well: 539 + 100 = 639. Otherwise
    // the next video would play at the old size.
    EXPECT_EQ(shelltest::ChildRect(m_pane->VideoHost()).right, 639);
}

} // namespace
