// The preview image window on a real window: pictures fitted, transitions played frame by frame
// with their positions reported, titles animated, stops, loads and resizes.
#include <gtest/gtest.h>

#include <memory>

#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvas.h"
#include "engine/titles/TitleRender.h"
#include "engine/transitions/TransitionDispatch.h"
#include "shell/views/preview/PreViewImageWnd.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/preview/PreviewTestSupport.h"
#include "tests/support/TestFiles.h"

using namespace previewtest;

namespace {

// In each of these colours one channel is 200 or more and the other two are 60 or less, so within
// the tolerance of Near none can pass for another, or for the black around a picture.
constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kBlue = RGB(30, 60, 220);
constexpr COLORREF kGreen = RGB(30, 200, 60);

// The channels arrive as bytes but are subtracted as int, so a negative difference does not wrap
// before std::abs. With the default tolerance a red of 208 still counts as kRed's 220, and 207
// does not.
bool Near(COLORREF a, COLORREF b, int tolerance = 12)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class ImageWindowTest : public testing::Test {
protected:
    // The order matters: GDI+ must run before pictures are written or loaded, and the host must
    // exist before it can be the parent. A failed ASSERT here skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_gdiplus.IsStarted());
        // The host is larger than the 640 x 360 child, so no part of the child is clipped away
        // from the pixel checks.
        ASSERT_TRUE(m_host.CreateEx(0, L"", L"preview host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 420}, nullptr, 0));
        ASSERT_TRUE(m_image.Create(RECT{0, 0, 640, 360}, &m_host));
        m_image.SetSink(&m_sink);
        ASSERT_TRUE(WriteHalvesPicture(m_files.File(L"wide.png"), 1280, 720, kRed, kBlue));
        ASSERT_TRUE(WriteColourPicture(m_files.File(L"from.png"), 320, 180, kRed));
        ASSERT_TRUE(WriteColourPicture(m_files.File(L"to.png"), 320, 180, kBlue));
        ASSERT_TRUE(WriteColourPicture(m_files.File(L"thumb.png"), 320, 180, kGreen));
    }
    void TearDown() override
    {
        // SetUp may have failed before this window was made, hence the check. The child goes
        // before its parent.
        if (m_image.m_hWnd)
            m_image.DestroyWindow();
        m_host.DestroyWindow();
        // The preview clock is reached through free functions and not through the window, so a
        // value left by a play that was cut short would carry over into the next test.
        SetTitlePreviewClock(0);
    }

    // SendMessageW returns after the window has handled the tick, so the sink and the window can
    // be checked on the next line without pumping messages or waiting for real time.
    void Tick() { ::SendMessageW(m_image.m_hWnd, WM_TIMER, CPreViewImageWnd::kTimerId, 0); }
    // Ticks until the window reports its stop; the number of ticks, or -1 when it never stopped.
    int TickToStop(int limit = 400)
    {
        // Stops are compared with the count at entry, not with zero, so an earlier stop in the
        // same test does not end the loop at once.
        const int stopsBefore = m_sink.stops;
        for (int i = 1; i <= limit; ++i) {
            Tick();
            // The tick that brings the stop is included in the result: a stop during the fourth
            // tick returns 4.
            if (m_sink.stops != stopsBefore)
                return i;
        }
        return -1;
    }
    // The whole window is invalidated and painted before RedrawWindow returns, so the pixel
    // belongs to the present state and not to an earlier paint.
    COLORREF Shown(int x, int y)
    {
        ::RedrawWindow(m_image.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return testwin::WindowPixel(m_image.m_hWnd, x, y);
    }
    // Builds a title whose thumbnail is plain green, which lets the tests tell the thumbnail from
    // a rendered frame by colour alone. Its one text ends together with the title.
    SC_Title_Profile Title(int totalMs)
    {
        SC_Title_Profile title;
        title.width = 320;
        title.height = 180;
        title.totalTimeMs = totalMs;
        title.thumbPath = m_files.File(L"thumb.png");
        SC_Title_Text text;
        text.content = L"Summer";
        text.font = L"DejaVu Sans,28,1";
        text.color = RGB(255, 255, 255);
        text.start = 0;
        text.stop = 0;
        text.end = totalMs;
        title.texts.push_back(text);
        return title;
    }

    // Members are destroyed in reverse order, so the GDI+ session, declared first, outlives the
    // window object and whatever pictures it still holds.
    nsWin::CGdiplusSession m_gdiplus;
    testsupport::ScratchFolder m_files{L"preview image"};
    CWnd m_host;
    CPreViewImageWnd m_image;
    CRecordingSink m_sink;
};

TEST_F(ImageWindowTest, AStillPictureIsFittedIntoTheClientArea)
{
    m_image.LoadImage(m_files.File(L"wide.png"));
    EXPECT_EQ(m_image.GetMode(), CPreViewImageWnd::kModeStill);
    // The expected fit is one row lower than the client area: 359 rows at 16:9 give 638 columns,
    // and centring those in 640 leaves one column on the left.
    const RECT fitted = m_image.FirstRect();
    EXPECT_EQ(fitted.left, 1);
    EXPECT_EQ(fitted.top, 0);
    EXPECT_EQ(fitted.right - fitted.left, 638);
    EXPECT_EQ(fitted.bottom - fitted.top, 359);
    // The picture covers columns 1 to 638 and rows 0 to 358, so column 0 and row 359 are the
    // nearest places where the background must show.
    EXPECT_EQ(Shown(0, 180), RGB(0, 0, 0)) << "the column left of the picture";
    EXPECT_TRUE(Near(Shown(3, 180), kRed));
    EXPECT_TRUE(Near(Shown(636, 180), kBlue));
    EXPECT_EQ(Shown(320, 359), RGB(0, 0, 0)) << "the row under the picture";
}

TEST_F(ImageWindowTest, AMissingPictureShowsBlackAndABrokenOneToo)
{
    testsupport::WriteBytes(m_files.File(L"broken.png"), "not a picture");
    // One file does not exist and the other exists but cannot be decoded, so both ways of failing
    // are covered, the second in a window where a load has already failed.
    for (const wchar_t* name : {L"missing.png", L"broken.png"}) {
        m_image.LoadImage(m_files.File(name));
        EXPECT_FALSE(m_image.HasFirstPicture()) << name;
        EXPECT_EQ(Shown(320, 180), RGB(0, 0, 0)) << name;
    }
}

TEST_F(ImageWindowTest, ABitmapIsCopied)
{
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(160, 90, PixelFormat32bppARGB);
    {
        // The inner scope ends the Graphics before the bitmap is handed over, so no drawing object
        // is still attached to it.
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.Clear(Gdiplus::Color(255, 30, 200, 60));
    }
    m_image.SetBitmap(*bitmap);
    bitmap.reset(); // the window holds its own copy
    EXPECT_TRUE(Near(Shown(320, 180), kGreen));
}

// One parameter of the suite below: a transition kind and the number of frames it must build for
// two seconds.
struct SKindCount {
    int kind;
    int frames;
};

class TransitionFrames : public ImageWindowTest, public testing::WithParamInterface<SKindCount> {};

// Two seconds at 25 frames: 48 frames for the kinds that draw on the surface, 50 for the others,
// each reported at (k + 1) x 40 ms, then the from picture again and one stop.
TEST_P(TransitionFrames, PlayToTheirEndWithTheirPositions)
{
    m_image.MoveWindow(RECT{0, 0, 320, 180});
    const int kind = GetParam().kind;
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), kind);
    m_image.SetLengthSeconds(2);
    m_image.StartAnimation();
    m_image.KillTimer(CPreViewImageWnd::kTimerId); // the test drives the clock itself
    const int ticks = TickToStop();
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(static_cast<int>(m_image.FrameCount()), GetParam().frames);
    // For a kind with 48 frames that is 50 ticks: the first builds, ticks 2 to 49 show frames, and
    // the fiftieth ends the play.
    EXPECT_EQ(ticks, GetParam().frames + 2) << "one tick builds, one tick per frame, one tick ends";
    ASSERT_EQ(static_cast<int>(m_sink.positions.size()), GetParam().frames);
    for (size_t k = 0; k < m_sink.positions.size(); ++k)
        EXPECT_DOUBLE_EQ(m_sink.positions[k].seconds, (k + 1) * 0.04) << "frame " << k;
    EXPECT_EQ(m_sink.stops, 1);
    EXPECT_TRUE(m_image.ShowsFirstPicture());
    EXPECT_TRUE(Near(Shown(160, 90), kRed)) << "the from picture again";
    // With 50 frames the last report falls exactly on 50 x 0.04 = 2.0 seconds and so on 100
    // percent. A kind with 48 frames ends its reports at 1.92.
    if (kind == 13) {
        EXPECT_DOUBLE_EQ(m_sink.positions.back().seconds, 2.0);
        EXPECT_EQ(m_sink.positions.back().percent, 100);
    }
}

// Kind 3 is left out because its count is no fixed entry here:
// RandomBlocksShowAsManyFramesAsTheProductionWrites compares it with the production's own count.
INSTANTIATE_TEST_SUITE_P(Kinds, TransitionFrames,
                         testing::Values(SKindCount{1, 48}, SKindCount{2, 48}, SKindCount{4, 48}, SKindCount{5, 48},
                                         SKindCount{6, 48}, SKindCount{7, 48}, SKindCount{8, 48}, SKindCount{9, 48},
                                         SKindCount{10, 48}, SKindCount{11, 50}, SKindCount{12, 50}, SKindCount{13, 50},
                                         SKindCount{14, 50}, SKindCount{15, 50}, SKindCount{16, 50}, SKindCount{17, 50},
                                         SKindCount{18, 50}, SKindCount{19, 50}, SKindCount{20, 50}));

TEST_F(ImageWindowTest, RandomBlocksShowAsManyFramesAsTheProductionWrites)
{
    m_image.MoveWindow(RECT{0, 0, 320, 180});
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), 3);
    m_image.SetLengthSeconds(2);
    ASSERT_GT(TickToStop(), 0);
    // The canvases stay without pictures, since the production is asked for its frame count and
    // for nothing else. The 50 passed below is two seconds at 25 frames.
    CFrameCanvas from(320, 180);
    CFrameCanvas to(320, 180);
    const auto production = CreateTransitionKind(3, from, to, 50, 1);
    ASSERT_TRUE(production);
    EXPECT_EQ(static_cast<int>(m_image.FrameCount()), production->FrameCount());
    EXPECT_EQ(m_sink.positions.size(), m_image.FrameCount());
}

TEST_F(ImageWindowTest, ACrossFadeMidwayMixesBothPictures)
{
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), 10);
    m_image.SetLengthSeconds(2);
    Tick(); // builds
    // These ticks show frames 1 to 24 of the 48 that kind 10 has, which is the middle of the fade.
    for (int i = 0; i < 24; ++i)
        Tick();
    const COLORREF middle = Shown(320, 180);
    // The red picture has 30 in blue and the blue one has 30 in red, so more than 60 in both
    // channels needs a share of each picture. An even mix would be about 125, 45, 125.
    EXPECT_GT(GetRValue(middle), 60) << std::hex << middle;
    EXPECT_GT(GetBValue(middle), 60) << std::hex << middle;
    EXPECT_FALSE(Near(middle, kRed));
    EXPECT_FALSE(Near(middle, kBlue));
}

TEST_F(ImageWindowTest, ATransitionPlaysOnItsOwnTimer)
{
    m_image.MoveWindow(RECT{0, 0, 320, 180});
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), 17);
    m_image.SetLengthSeconds(2);
    m_image.StartAnimation();
    // Nothing calls Tick here: the frames come from the WM_TIMER messages that pumping delivers,
    // so this covers the timer the other tests replace.
    EXPECT_TRUE(testwin::PumpUntil([&] { return m_sink.stops == 1; }, 1500));
    EXPECT_EQ(m_sink.positions.size(), 50u);
    EXPECT_FALSE(m_image.IsPlaying());
}

TEST_F(ImageWindowTest, LoadingAPictureStopsATransitionAndTheNextPlayStartsAtItsFirstFrame)
{
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), 4);
    m_image.SetLengthSeconds(2);
    m_image.StartAnimation();
    // This tick builds the frames, and the ten after it show frames 1 to 10.
    Tick();
    for (int i = 0; i < 10; ++i)
        Tick();
    m_image.LoadImage(m_files.File(L"thumb.png"));
    EXPECT_FALSE(m_image.IsPlaying());
    EXPECT_EQ(m_image.FrameCount(), 0u);
    EXPECT_EQ(GetTitlePreviewClock(), 0);
    EXPECT_TRUE(Near(Shown(320, 180), kGreen));
    // The sink keeps reports from the whole test, so later checks count from this number.
    const size_t reports = m_sink.positions.size();
    Tick(); // a still picture does not play
    EXPECT_EQ(m_sink.positions.size(), reports);

    // New pictures need a new build, so two ticks give one report. It must be 0.04 seconds;
    // continuing the stopped play would give 0.44.
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), 4);
    Tick();
    Tick();
    ASSERT_EQ(m_sink.positions.size(), reports + 1);
    EXPECT_DOUBLE_EQ(m_sink.positions.back().seconds, 0.04);
}

TEST_F(ImageWindowTest, AnUnknownKindBuildsNothingAndReportsNothing)
{
    m_image.SetTransition(m_files.File(L"from.png"), m_files.File(L"to.png"), 25);
    for (int i = 0; i < 5; ++i)
        Tick();
    // Built means that the build was attempted, not that frames exist, so IsBuilt alone does not
    // show that there is anything to play.
    EXPECT_TRUE(m_image.IsBuilt());
    EXPECT_EQ(m_image.FrameCount(), 0u);
    EXPECT_TRUE(m_sink.positions.empty());
    EXPECT_EQ(m_sink.stops, 0);
}

TEST_F(ImageWindowTest, ATitleOfFourSecondsShowsOneHundredAndOneFrames)
{
    const SC_Title_Profile title = Title(4000);
    m_image.SetTitle(title.thumbPath, title);
    m_image.SetLengthSeconds(4);
    EXPECT_TRUE(Near(Shown(320, 180), kGreen)) << "the thumbnail before playing";
    // Unlike a transition, a title shows its first frame on the first tick, with no separate tick
    // for building.
    Tick();
    EXPECT_FALSE(m_image.ShowsFirstPicture());
    EXPECT_FALSE(Near(Shown(5, 5), kGreen)) << "a rendered frame, on black";
    const int ticks = TickToStop();
    ASSERT_EQ(static_cast<int>(m_sink.positions.size()), 101);
    EXPECT_EQ(ticks, 101) << "100 more frames, then the stop";
    EXPECT_DOUBLE_EQ(m_sink.positions.front().seconds, 0.04);
    // Frames lie at both ends of the four seconds, 4000 / 40 + 1 = 101, and the last is reported
    // at 101 x 0.04. Uncapped, that would be 101 percent, which is why the limit is checked below.
    EXPECT_DOUBLE_EQ(m_sink.positions.back().seconds, 4.04);
    EXPECT_EQ(m_sink.positions[49].percent, 50);
    EXPECT_LE(m_sink.positions.back().percent, 100) << "within the slider's range";
    EXPECT_TRUE(m_image.ShowsFirstPicture());
    EXPECT_TRUE(Near(Shown(320, 180), kGreen)) << "the thumbnail again";
}

TEST_F(ImageWindowTest, ATitleWithoutItsThumbnailStillShowsItsFrames)
{
    SC_Title_Profile title = Title(1000);
    title.thumbPath = m_files.File(L"missing.png");
    SC_Title_Image backdrop;
    backdrop.path = m_files.File(L"to.png");
    backdrop.location = RECT{0, 0, 320, 180};
    backdrop.end = 1000;
    title.images.push_back(backdrop);
    m_image.SetTitle(title.thumbPath, title);
    m_image.SetLengthSeconds(1);
    // This point is about (300, 165) in the title's own 320 x 180, inside the backdrop. It is
    // black while the thumbnail is missing and must turn blue with the first frame.
    EXPECT_EQ(Shown(600, 330), RGB(0, 0, 0));
    Tick();
    const COLORREF shown = Shown(600, 330);
    EXPECT_TRUE(Near(shown, kBlue)) << std::hex << shown;
}

TEST_F(ImageWindowTest, StoppingATitleMidwayAndPlayingAgainStartsAtZero)
{
    const SC_Title_Profile title = Title(3000);
    m_image.SetTitle(title.thumbPath, title);
    m_image.SetLengthSeconds(3);
    m_image.StartAnimation();
    // Twenty frames reach 0.80 seconds, so a play that resumed instead of starting over would
    // report 0.84 next.
    for (int i = 0; i < 20; ++i)
        Tick();
    m_image.StopAnimation();
    EXPECT_EQ(m_sink.stops, 1);
    EXPECT_FALSE(m_image.IsPlaying());
    EXPECT_EQ(GetTitlePreviewClock(), 0);
    EXPECT_TRUE(Near(Shown(320, 180), kGreen));
    m_image.StartAnimation();
    Tick();
    EXPECT_DOUBLE_EQ(m_sink.positions.back().seconds, 0.04);
}

TEST_F(ImageWindowTest, TheTitleIsTheWindowsOwnCopy)
{
    auto card = std::make_unique<SC_Title_Profile>(Title(1000));
    m_image.SetTitle(card->thumbPath, *card);
    card.reset(); // the card the title came from is deleted
    m_image.SetLengthSeconds(1);
    const int ticks = TickToStop();
    // A title of 1000 ms has 1000 / 40 + 1 = 26 frames, and one more tick ends the play.
    EXPECT_EQ(ticks, 27);
    ASSERT_TRUE(m_image.GetTitle());
    EXPECT_EQ(m_image.GetTitle()->texts.at(0).content, L"Summer");
}

TEST_F(ImageWindowTest, ATitleShorterThanASecondKeepsItsPercentAtZero)
{
    const SC_Title_Profile title = Title(400);
    m_image.SetTitle(title.thumbPath, title);
    // A length of 400 ms is zero in whole seconds, so the percentage has no length to be divided
    // by and must stay at 0.
    m_image.SetLengthSeconds(0);
    ASSERT_GT(TickToStop(), 0);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(m_sink.positions.empty());
    for (const SPosition& p : m_sink.positions)
        EXPECT_EQ(p.percent, 0);
}

TEST_F(ImageWindowTest, ResizingRefitsThePicturesAndKeepsBuiltFrames)
{
    m_image.SetTransition(m_files.File(L"wide.png"), m_files.File(L"to.png"), 13);
    m_image.SetLengthSeconds(2);
    Tick();
    Tick();
    const size_t frames = m_image.FrameCount();
    ASSERT_EQ(frames, 50u);
    m_image.MoveWindow(RECT{0, 0, 320, 360});
    const RECT fitted = m_image.FirstRect();
    EXPECT_GT(fitted.right - fitted.left, 310);
    EXPECT_LT(fitted.right, 320);
    EXPECT_EQ(m_image.FrameCount(), frames);
    // The play goes on with the frames built for the old size. Scaled to 320 wide, such a frame is
    // about 180 high and lies roughly between rows 90 and 270.
    Tick();
    // A 640 x 360 frame fitted into 320 x 360: a band in the middle, black above.
    EXPECT_EQ(Shown(160, 20), RGB(0, 0, 0));
    m_image.MoveWindow(RECT{0, 0, 0, 0});
    EXPECT_EQ(m_image.FirstRect().right, fitted.right) << "a zero size keeps the old fit";
}

} // namespace
