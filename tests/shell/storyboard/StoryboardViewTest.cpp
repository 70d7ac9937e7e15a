// The slide strip, the music strip and the title card on real windows: drops from outside (the
// shell's dropped-files message and OLE), template drops, clicks and keys by SendInput, and what
// the windows show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "classlib/OleDragDrop.h"
#include "common/Com.h"
#include "common/Gdi.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "engine/titles/TemplateStore.h"
#include "interfaces/MediaEditor.h"
#include "interfaces/SkinScrollBar.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/SkinThumbListCtl.h"
#include "shell/views/storyboard/TitleWnd.h"
#include "tests/classlib/FileDialogTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/DamagedMedia.h"
#include "tests/support/HostTools.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/PictureSamples.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/storyboard/StoryboardViewSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/ScriptedModal.h"

using namespace nsStoryboard;
using namespace storyboard_test;

namespace {

// Runs the slide strip, music strip, title card and template grid on real windows and judges them
// by their models, the commands they raise and the pixels they show. The fixture puts the views on
// one popup host, with a recording executive and settings that lead to a skin folder written for
// the test. Dropped files are judged and slide pictures are made beside the window's thread, so a
// check comes after a wait for that work. Where a view needs an editor, the test calls
// SetInterfaces again with a stub before it edits. The last tests leave the fixture and play a
// user in the system's file dialog.
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 230);

// Compares channel by channel, and the tolerance holds for each one alone. With the default of 24,
// RGB(200, 10, 0) is near kRed because the differences are 20, 10 and 0, while RGB(190, 0, 0) is
// not, since red differs by 30. The channels widen to int before the subtraction, so a negative
// difference does not wrap.
bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// An editor that turns a picture into another file and gives a title new words in one colour.
class CEditorStub final : public IMediaEditor {
public:
    // With no trimmed file set this answers S_FALSE and leaves the path alone, like an edit that
    // changed nothing. Otherwise it writes up to MAX_PATH characters, terminator included, so the
    // caller's buffer must be that long.
    HRESULT EditVideo(wchar_t* path, SIZE) override
    {
        if (trimmedVideo.empty())
            return S_FALSE;
        lstrcpynW(path, trimmedVideo.c_str(), MAX_PATH);
        return S_OK;
    }
    std::wstring trimmedVideo;
    HRESULT EditPicture(wchar_t* path) override
    {
        lstrcpynW(path, editedPicture.c_str(), MAX_PATH);
        return S_OK;
    }
    // Works on a copy, so the caller's title stays as it was. The returned pointer leads into this
    // stub: it holds only while the stub lives, and the next edit overwrites what it points to.
    const SC_Title_Profile* EditTitle(const SC_Title_Profile* title) override
    {
        if (!title)
            return nullptr;
        edited = *title;
        for (SC_Title_Text& text : edited.texts) {
            text.content = L"Our Own Words";
            text.color = kEditedColour;
        }
        return &edited;
    }

    // The title test counts pixels near this colour before and after the edit, so it only needs to
    // be rare in the template's own picture, not absent from it.
    static constexpr COLORREF kEditedColour = RGB(255, 0, 255);
    // Must be set before a picture is edited: EditPicture reports success whatever it holds, and
    // an empty value would empty the slide's path.
    std::wstring editedPicture;
    SC_Title_Profile edited;
};

// How many pixels of a window's box show a colour (read in one piece from the screen).
int PixelsNear(HWND window, const RECT& box, COLORREF colour, int tolerance)
{
    ::UpdateWindow(window);
    // The box is copied into memory in one blit and counted there. Asking the screen for each
    // pixel would be far slower, and the window could change between two reads.
    nsWin::CDibSection copy(box.right - box.left, box.bottom - box.top);
    const nsWin::CWindowDC windowDc(window);
    const nsWin::CMemoryDC memory(windowDc);
    {
        // The selection is confined to this inner block, so it has ended before the bitmap's
        // pixels are read below.
        const nsWin::CScopedSelect selected(memory, copy.Get());
        ::BitBlt(memory, 0, 0, copy.Width(), copy.Height(), windowDc, box.left, box.top, SRCCOPY);
    }
    int count = 0;
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) {
            // The bitmap keeps red in bits 16 to 23 and blue in the lowest byte, the reverse of a
            // COLORREF. The word 0x00DC0000 therefore becomes RGB(220, 0, 0), which is kRed;
            // without the swap, red and blue would trade places in the count.
            const DWORD p = copy.Pixel(x, y);
            count += Near(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), colour, tolerance) ? 1 : 0;
        }
    return count;
}

template <typename View>
struct ViewDeleter {
    // A unique_ptr would call delete by default; the views are ended through their own Destroy
    // instead, so a test can replace or reset one like any other pointer.
    void operator()(View* view) const
    {
        if (view)
            view->Destroy();
    }
};
template <typename View>
using ViewPtr = std::unique_ptr<View, ViewDeleter<View>>;

// GDI+ and OLE run for a whole suite, while the skin, settings, executive, host and views are new
// for each test. The order matters: the skin member writes its pictures during construction, which
// is after SetUpTestSuite but before SetUp. TemplateGrid inherits the suite methods, so they run
// again for it and use the same two static pointers.
class StoryboardViews : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_gdiplus = std::make_unique<nsWin::CGdiplusSession>();
        s_ole = std::make_unique<nsWin::COleInit>();
    }
    static void TearDownTestSuite()
    {
        // Taken down in the reverse order of the start. The reset leaves both pointers empty for
        // the next suite that inherits this fixture.
        s_ole.reset();
        s_gdiplus.reset();
    }

    void SetUp() override
    {
        // The folder and one of the pictures have accents, umlauts, blanks and an ampersand in
        // their names, so a path that passes through a narrow or wrongly quoted string on its way
        // shows up as a failed comparison.
        m_media = std::make_unique<testsupport::ScratchFolder>(L"storyboard m\u00e9dia & co");
        ASSERT_TRUE(WriteColourPicture(Media(L"red.png"), 200, 100, kRed));
        ASSERT_TRUE(WriteColourPicture(Media(L"gr\u00fcn & gelb.png"), 120, 120, kGreen));
        ASSERT_TRUE(WriteColourPicture(Media(L"blue.png"), 100, 150, kBlue));
        // Bigger than the other pictures and of a size of its own, so the title card test can tell
        // that a title made from it took over 1024 by 768.
        ASSERT_TRUE(WriteColourPicture(Media(L"title 1024.png"), 1024, 768, RGB(250, 200, 0)));
        ASSERT_TRUE(m_host.Open(1000, 360));
    }
    void TearDown() override
    {
        // The views go before their host. Destroying the host first would take the child windows
        // away while the view objects still stood for them. The last pump clears messages left
        // over from this test, so the next one does not meet them.
        m_slides.reset();
        m_music.reset();
        m_title.reset();
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        testwin::PumpPending();
    }

    std::wstring Media(const wchar_t* name) const { return m_media->File(name); }

    // Makes a strip 700 pixels wide unless told otherwise; a second call ends the previous strip
    // through the pointer's reset. No editor is passed here, so tests that edit a slide hand one
    // over later with a second SetInterfaces call. The reference stays good until the next call or
    // TearDown.
    CSkinSlideListCtrl& MakeSlides(const RECT& rect = RECT{0, 0, 700, 120})
    {
        m_slides.reset(new CSkinSlideListCtrl());
        m_slides->SetName(L"SlideList");
        m_slides->SetInterfaces(&m_executive, &m_settings, nullptr, nullptr, nullptr);
        EXPECT_TRUE(m_slides->Create(rect, &m_host));
        testwin::PumpPending();
        return *m_slides;
    }
    CSkinMusicListCtrl& MakeMusic(const RECT& rect = RECT{0, 150, 700, 230})
    {
        m_music.reset(new CSkinMusicListCtrl());
        m_music->SetName(L"MusicList");
        m_music->SetInterfaces(&m_executive, &m_settings, nullptr);
        // The three numbers 30,30,60 before the picture's name are the background colour that the
        // pixel checks of the music tests look for; the two must be changed together.
        EXPECT_TRUE(m_music->Create(&m_host, L"10,10,60,50,30,30,60,MusicBlock.png", rect));
        testwin::PumpPending();
        return *m_music;
    }
    CTitleWnd& MakeTitle(const RECT& rect = RECT{720, 0, 900, 120})
    {
        m_title.reset(new CTitleWnd());
        m_title->SetName(L"TitleWnd");
        m_title->SetInterfaces(&m_executive, &m_settings, nullptr, nullptr);
        // The rectangle 10,10,160,100 leaves a border inside the default card of 180 by 120. The
        // card test clicks in that border to give the card focus without selecting the title.
        EXPECT_TRUE(m_title->Create(rect, L"TitleFrame.png,10,10,160,100", &m_host));
        testwin::PumpPending();
        return *m_title;
    }

    // Plays the shell's dropped-files message. The names need not be files: tests also send
    // template names such as Profile::Type:1,ID:12 this way. The message returns before the files
    // are judged, so the method pumps until the judge's count is back at zero, and once more for
    // what that work has posted. A caller can then check the view directly. It must not be used
    // where the state during the judging matters.
    static void Drop(HWND window, const std::vector<std::wstring>& names, POINT point)
    {
        ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileListBlock(names, point)), 0);
        // The dropped files are judged beside the window and land when that is done.
        EXPECT_TRUE(testwin::PumpUntil([] { return nsStoryboard::CMediaJudge::FilesInFlight() == 0; }))
            << "the dropped files were never judged";
        testwin::PumpPending();
    }

    static std::vector<std::wstring> SlidePaths(const CSkinSlideListCtrl& strip)
    {
        std::vector<std::wstring> paths;
        for (const SSlideItemInfo& slide : strip.Storyboard().Slides())
            paths.push_back(slide.path);
        return paths;
    }

    static std::unique_ptr<nsWin::CGdiplusSession> s_gdiplus;
    static std::unique_ptr<nsWin::COleInit> s_ole;
    SSkinFolder m_skin;
    // Built from m_skin.Path(), so m_skin has to stay declared above it; members are constructed
    // in the order of their declaration.
    CTestSettings m_settings{m_skin.Path()};
    CRecordingExecutive m_executive;
    std::unique_ptr<testsupport::ScratchFolder> m_media;
    CHostWindow m_host;
    ViewPtr<CSkinSlideListCtrl> m_slides;
    ViewPtr<CSkinMusicListCtrl> m_music;
    ViewPtr<CTitleWnd> m_title;
};

std::unique_ptr<nsWin::CGdiplusSession> StoryboardViews::s_gdiplus;
std::unique_ptr<nsWin::COleInit> StoryboardViews::s_ole;

TEST_F(StoryboardViews, SlideStripShowsItsSkinAndAddedPictures)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    // Five slots exist although nothing has been added: the strip fills its width with empty ones.
    ASSERT_EQ(strip.Model().Count(), 5u);
    // The skin's BackColor is 255,20,30,40, with alpha first, which gives RGB(20, 30, 40). The
    // first slot begins at x 10 in the skin, so x 5 lies on bare background.
    EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, 5, 100), RGB(20, 30, 40), 2)) << "background from BackColor";
    // The clip.mp4 named here is not written by the fixture. AddFiles takes it as it is, unlike a
    // drop, whose files are judged first.
    strip.AddFiles({Media(L"red.png"), Media(L"clip.mp4")});
    ASSERT_TRUE(WaitForSlidePictures(strip));
    const auto& slots = strip.Model().Slots();
    // The picture is 200 by 100. Fitted to the skin's 100 by 75 slot it is about 100 by 50, which
    // leaves roughly 12 pixels above and below it.
    EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, Centre(slots[0].pictureBox).x, Centre(slots[0].pictureBox).y), kRed));
    // The wide picture is fitted: bars above and below it inside the slide box.
    EXPECT_GT(slots[0].pictureBox.top, slots[0].slideBox.top);
    // No grab function is set, so the executive answers Framegrab with E_FAIL and no frame can
    // come. The colour expected is that of the VideoNormal.PNG written into the skin folder.
    EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, Centre(slots[1].slideBox).x, Centre(slots[1].slideBox).y), RGB(90, 0, 90)))
        << "a video without a thumbnail shows the skin's video picture";
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"OnCmdAddItemRet");
    EXPECT_EQ(m_executive.raised.back().param.words[4], 5);
}

// Phone photos are stored turned with an EXIF note: the strip shows them upright and fitted.
TEST_F(StoryboardViews, SlideStripShowsPhonePhotosUpright)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    // In EXIF, 6 and 8 stand for the two quarter turns and 3 for a half turn, so each way a photo
    // can be stored rotated is covered once.
    const std::vector<int> tags = {6, 3, 8};
    std::vector<std::wstring> photos;
    for (int tag : tags) {
        photos.push_back(Media((L"phone " + std::to_wstring(tag) + L".jpg").c_str()));
        ASSERT_TRUE(testsupport::WriteOrientedJpeg(photos.back(), 200, 300, tag));
    }
    strip.AddFiles(photos);
    ASSERT_TRUE(WaitForSlidePictures(strip));
    SaveWindowShot(strip.m_hWnd, testsupport::ShotPath(L"slide-strip-phone-photos.png"));
    for (size_t i = 0; i < tags.size(); ++i) {
        const RECT box = strip.Model().Slots()[i].pictureBox;
        const RECT slide = strip.Model().Slots()[i].slideBox;
        // A picture of 200 by 300 fitted to a slot of 100 by 75 is about 50 by 75, so there must
        // be a margin at the left. If the stored, sideways shape were used, the picture would fill
        // the slot differently.
        EXPECT_GT(box.left, slide.left) << "tag " << tags[i] << ": a tall photo is fitted, not stretched";
        const int w = box.right - box.left;
        const int h = box.bottom - box.top;
        // Takes percentages of the picture box, so the same three points serve whatever the fitted
        // size is. In a box 50 wide and 75 high, at(25, 70) reads 12 pixels from the left and 52
        // from the top.
        auto at = [&](int fx, int fy) {
            return testsupport::ClassifyColour(
                testsupport::ToRgbWord(PixelAt(strip.m_hWnd, box.left + w * fx / 100, box.top + h * fy / 100)));
        };
        // One point near the top and two lower down settle the orientation: a half turn would
        // bring the green to the bottom, and a mirrored picture would swap red and blue.
        EXPECT_EQ(at(50, 10), testsupport::ESceneColour::Green) << "tag " << tags[i];
        EXPECT_EQ(at(25, 70), testsupport::ESceneColour::Red) << "tag " << tags[i];
        EXPECT_EQ(at(75, 70), testsupport::ESceneColour::Blue) << "tag " << tags[i];
    }
}

TEST_F(StoryboardViews, DropsOnAFilledSlotGoBeforeItAndNameWhatIsNotAPictureOrVideo)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    strip.AddFiles({Media(L"red.png"), Media(L"clip.mp4")});
    ASSERT_TRUE(testsupport::WriteBytes(Media(L"broken.jpg"), "no picture in here"));
    // Copied by value, because the drop rebuilds the slots and the old place is needed afterwards
    // to measure how far the slides moved.
    const RECT target = strip.Model().Slots()[1].slideBox;
    // Forgets the command raised by AddFiles, so that the check for an empty list further down
    // speaks of the drop alone.
    m_executive.raised.clear();
    // Has to exist before the drop: the refusal is a message box, which would hold the test until
    // somebody answered it.
    testsupport::CMessageBoxAnswerer user;
    user.SaveShotsAs(L"slide-strip-refusal");
    Drop(strip.m_hWnd,
         {Media(L"blue.png"), Media(L"gr\u00fcn & gelb.png"), Media(L"song.mp3"), Media(L"notes.txt"),
          Media(L"broken.jpg")},
         Centre(target));
    // What is left out is named, once, with the reason, in the order the names were read.
    EXPECT_EQ(user.Texts(),
              (std::vector<std::wstring>{L"These files were not added:\n"
                                         L"\u2022 song.mp3: it is not a picture or video the program can use\n"
                                         L"\u2022 notes.txt: it is not a picture or video the program can use\n"
                                         L"\u2022 broken.jpg: it is not a picture the program can read"}));
    // In the order the drag carries them.
    EXPECT_EQ(SlidePaths(strip), (std::vector<std::wstring>{Media(L"red.png"), Media(L"blue.png"),
                                                            Media(L"gr\u00fcn & gelb.png"), Media(L"clip.mp4")}));
    const auto& slots = strip.Model().Slots();
    const auto& slides = strip.Storyboard().Slides();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(strip.Model().HoldsSlide(i)) << "no empty slot among the slides at " << i;
    EXPECT_EQ(slots[1].slideBox.left, target.left);
    // Two of the five files are accepted, so the clip that stood in slot 1 moves to slot 3, two
    // pitches to the right of where it was. The first new slide takes the clip's old place.
    EXPECT_EQ(slots[3].slideBox.left, target.left + 2 * strip.Model().Pitch());
    // Slides 1 and 2 are the two that came with this drop; the ids are compared with each other
    // because the transition's number itself is not fixed here.
    EXPECT_EQ(slides[1].transitionId, slides[2].transitionId) << "one transition for the drop";
    EXPECT_TRUE(m_executive.raised.empty()) << "an insertion raises nothing";
    ASSERT_TRUE(WaitForSlidePictures(strip));
    EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, Centre(slots[2].pictureBox).x, Centre(slots[2].pictureBox).y), kGreen));

    // A drop beside the slides adds at the first empty slots, in the drag's order.
    Drop(strip.m_hWnd, {Media(L"blue.png"), Media(L"red.png")}, POINT{690, 110});
    const auto paths = SlidePaths(strip);
    // Four slides plus two make six, more than the five slots the strip began with, so the strip
    // has to grow while it takes a drop.
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_EQ(paths[4], Media(L"blue.png"));
    EXPECT_EQ(paths[5], Media(L"red.png"));
}

// A photo cut short keeps a whole header: its decode refuses it, named as the other refusals
// are, and no slide without a picture is left on the strip.
TEST_F(StoryboardViews, APhotoCutShortIsRefusedWhenDropped)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    const std::wstring whole = Media(L"whole.jpg");
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(whole, 1600, 1200, 1));
    const std::string bytes = testsupport::ReadBytes(whole);
    // Half of the file must still contain the complete header, or the refusal would be about
    // something else. The size check guards against a picture so small that the cut would reach
    // it.
    ASSERT_GT(bytes.size(), 2000u);
    ASSERT_TRUE(testsupport::WriteBytes(Media(L"cut short.jpg"), bytes.substr(0, bytes.size() / 2)));
    testsupport::CMessageBoxAnswerer user;
    // The damaged file comes first, so the test also shows that a refusal does not stop the files
    // behind it.
    Drop(strip.m_hWnd, {Media(L"cut short.jpg"), whole}, POINT{690, 110});
    EXPECT_EQ(user.Texts(), (std::vector<std::wstring>{L"These files were not added:\n"
                                                       L"\u2022 cut short.jpg: the picture is damaged or cut short"}));
    EXPECT_EQ(SlidePaths(strip), (std::vector<std::wstring>{whole}));
}

// The pixels of a box that differ from the pixel at its top-left corner (every third one both ways).
static int MarkedPixels(HWND window, const RECT& box)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The ground is sampled four pixels in from the corner, and the scan keeps the same distance
    // from all four edges, so the slot's frame is not counted. Pixels are compared exactly. For a
    // box of 100 by 75 this gives 31 columns and 23 rows, 713 points in all.
    const COLORREF ground = PixelAt(window, box.left + 4, box.top + 4);
    int marked = 0;
    for (int y = box.top + 4; y < box.bottom - 4; y += 3)
        for (int x = box.left + 4; x < box.right - 4; x += 3)
            marked += PixelAt(window, x, y) != ground;
    return marked;
}

// A clip whose pictures cannot be decoded still shows MediaInfo a video stream and a length; only the
// encoder finds that its picture cannot be read. Dropped with good files it is refused and named
// with that reason, and the drop answers at once: nothing lands until the files are judged beside
// the window, and meanwhile the empty slot says so in place of its prompt.
TEST_F(StoryboardViews, AClipTheEncoderCannotReadIsRefusedAndTheDropAnswersAtOnce)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    const std::wstring broken = Media(L"Seilbahn kaputt.mp4");
    const std::wstring clip = Media(L"Seilbahn.mp4");
    ASSERT_TRUE(testsupport::MakeClipWithDamagedPicture(broken));
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -c:v libx264", clip));
    const RECT firstSlot = strip.Model().Slots()[0].slideBox;
    // Counted before the drop, while the slot still shows its prompt. The later count is only
    // compared for being different, since another text marks another number of points.
    const int prompt = MarkedPixels(strip.m_hWnd, firstSlot);
    testsupport::CMessageBoxAnswerer user;
    user.SaveShotsAs(L"slide-strip-unreadable-clip");
    ::SendMessageW(strip.m_hWnd, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeFileListBlock({clip, broken, Media(L"red.png")}, POINT{690, 110})), 0);
    // The message was sent by hand and not through Drop(), which pumps until the judging is over
    // and would hide the state checked here. The next checks must stay ahead of the pump for the
    // same reason.
    EXPECT_TRUE(strip.DropsPending()) << "the drop came back before its files were judged";
    EXPECT_TRUE(SlidePaths(strip).empty()) << "nothing lands before it is judged";
    const int checking = MarkedPixels(strip.m_hWnd, firstSlot);
    EXPECT_NE(prompt, checking) << "the empty slot shows the judging in place of its prompt";
    SaveWindowShot(strip.m_hWnd, testsupport::ShotPath(L"slide-strip-checking.png"));
    ASSERT_TRUE(testwin::PumpUntil([] { return nsStoryboard::CMediaJudge::FilesInFlight() == 0; }))
        << "the dropped files were never judged";
    // The judge's count can reach zero before the strip has handled the result, so pending
    // messages are worked off before the slides and the message box texts are compared.
    testwin::PumpPending();
    EXPECT_EQ(user.Texts(),
              (std::vector<std::wstring>{L"These files were not added:\n\u2022 Seilbahn kaputt.mp4: the video "
                                         L"cannot be read: it is damaged or in a format the encoder does "
                                         L"not know"}));
    EXPECT_EQ(SlidePaths(strip), (std::vector<std::wstring>{clip, Media(L"red.png")}));
    EXPECT_FALSE(strip.DropsPending());
}

// The music strip takes every format the one list of music names, a song of digital silence
// among them, dropped together in the drag's order.
TEST_F(StoryboardViews, TheMusicStripTakesSongsInFiveFormatsAndDigitalSilence)
{
    CSkinMusicListCtrl& music = MakeMusic();
    std::vector<std::wstring> songs;
    for (const wchar_t* name : {L"Lied.ogg", L"Lied.flac", L"Lied.wav", L"Lied.m4a", L"Lied.mp3"}) {
        songs.push_back(Media(name));
        const std::wstring extension = PathFindExtensionW(name);
        // Picks the encoder's codec from the extension, which PathFindExtensionW returns with its
        // dot: Lied.ogg gets libvorbis and Lied.wav plain 16-bit samples. The last branch has no
        // test of its own and serves the .mp3; a format added to the list without a branch here
        // would be encoded as MP3 too.
        const std::wstring codec = extension == L".ogg"    ? L"libvorbis"
                                   : extension == L".flac" ? L"flac"
                                   : extension == L".wav"  ? L"pcm_s16le"
                                   : extension == L".m4a"  ? L"aac"
                                                           : L"libmp3lame";
        ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i sine=frequency=440:duration=1 -c:a " + codec, songs.back()));
    }
    songs.push_back(Media(L"Stille.wav"));
    // One second of samples that are all zero. The song has a proper length, so judging by
    // loudness would refuse it, while judging by the sound data present takes it.
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i anullsrc=r=44100:cl=stereo -t 1 -c:a pcm_s16le", songs.back()));
    testsupport::CMessageBoxAnswerer user;
    Drop(music.m_hWnd, songs, POINT{5, 5});
    EXPECT_TRUE(user.Texts().empty()) << testing::PrintToString(user.Texts());
    // The comparison covers the order as well as the names, with the silent song last as it was
    // dropped.
    EXPECT_EQ(music.GetFiles(), songs);
}

// Files of a few kilobytes whose tables claim billions of entries or a gigabyte of text: each is
// refused with its reason before a library trusts the claim; the good clip beside them is taken.
TEST_F(StoryboardViews, ClipsAndPicturesThatClaimMoreThanTheyHoldAreRefusedWhenDropped)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    const std::wstring good = Media(L"good clip.mp4");
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -c:v libx264", good));
    // The edit list claims 4,294,967,295 entries, the largest number a 32-bit count can hold, so
    // multiplying it by any entry size overflows 32 bits.
    ASSERT_TRUE(testsupport::MakeClipWithEntryCount(Media(L"edit list.mp4"), "elst", 0xFFFFFFFFu));
    // 0x80000000 is 2,147,483,648, the first count that turns negative when read as a signed
    // 32-bit number. It catches a check that only compares against an upper limit in signed
    // arithmetic.
    ASSERT_TRUE(testsupport::MakeClipWithEntryCount(Media(L"sample table.mov"), "stts", 0x80000000u));
    // The text is said to be 1,560,281,151 bytes long, about one and a half gigabytes, in a
    // picture file that holds nothing of the kind.
    ASSERT_TRUE(testsupport::WriteBytes(Media(L"software.tif"), testsupport::TiffClaimingText(1560281151u)));
    testsupport::CMessageBoxAnswerer user;
    user.SaveShotsAs(L"slide-strip-damaged-refusal");
    Drop(strip.m_hWnd, {Media(L"edit list.mp4"), Media(L"sample table.mov"), Media(L"software.tif"), good},
         POINT{690, 110});
    EXPECT_EQ(user.Texts(), (std::vector<std::wstring>{
                                L"These files were not added:\n"
                                L"\u2022 edit list.mp4: it is damaged: its index claims more than the file holds\n"
                                L"\u2022 sample table.mov: it is damaged: its index claims more than the file holds\n"
                                L"\u2022 software.tif: the picture is damaged or cut short"}));
    // The good clip is last in the drop, so it lands only if all three refusals before it left the
    // batch running.
    EXPECT_EQ(SlidePaths(strip), (std::vector<std::wstring>{good}));
}

TEST_F(StoryboardViews, TemplatesDroppedOnTransitionBoxesAndApplyToAll)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    strip.AddFiles({Media(L"red.png"), Media(L"blue.png"), Media(L"red.png")});
    const auto& slots = strip.Model().Slots();
    // Both are references to the strip's live lists, so the checks below see each change without
    // asking again.
    const auto& slides = strip.Storyboard().Slides();
    // Kept to show that a drop on the first slide's transition box leaves its neighbour alone.
    const int second = slides[1].transitionId;
    // The template's name travels as if it were a file name. Type 1 marks a transition and the ID
    // picks it, so the first slide should take transition 12.
    Drop(strip.m_hWnd, {L"Profile::Type:1,ID:12"}, Centre(slots[0].transitionBox));
    EXPECT_EQ(slides[0].transitionId, 12);
    EXPECT_EQ(slides[1].transitionId, second);
    ASSERT_TRUE(WaitForSlidePictures(strip));
    EXPECT_TRUE(slots[0].transitionPicture) << "the transition's icon is shown";
    Drop(strip.m_hWnd, {L"Profile::Type:1,ID:99"}, Centre(slots[0].transitionBox));
    EXPECT_EQ(slides[0].transitionId, 12) << "no such template: nothing changes";
    // With three slides, slot 4 is empty. Its transition box exists and can be hit, but there is
    // no slide behind it to take the template.
    Drop(strip.m_hWnd, {L"Profile::Type:1,ID:5"}, Centre(slots[4].transitionBox));
    EXPECT_EQ(strip.Storyboard().SlideCount(), 3u) << "an empty slot takes no transition";
    EXPECT_FALSE(slots[4].transitionPicture);

    strip.ApplyTransitionToAll();
    // Before this call only the first slide was known to hold 12, so equal ids on all three show
    // that it was spread.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(slides[i].transitionId, 12) << i;
    strip.SetOneTransition(true);
    // Aimed at a slide box and not at a transition box: once one transition holds for all, a drop
    // on a single slide changes every slide.
    Drop(strip.m_hWnd, {L"Profile::Type:1,ID:7"}, Centre(slots[2].slideBox));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(slides[i].transitionId, 7) << i;
    strip.AddFile(Media(L"blue.png"));
    EXPECT_EQ(slides[3].transitionId, 7) << "new slides take the transition for all";
    // The one item put in beforehand stands for the title, which comes ahead of the slides in a
    // project. The strip has to set the transition on it as well as on the items it fills for its
    // own slides.
    std::vector<SC_Slide_Item> items(1);
    strip.Storyboard().FillProjectItems(items);
    EXPECT_EQ(items[0].transitionKind, 7) << "and so does the title";
}

TEST_F(StoryboardViews, AClickSelectsASlideAndDeleteRemovesIt)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    strip.AddFiles({Media(L"red.png"), Media(L"blue.png"), Media(L"gr\u00fcn & gelb.png")});
    const RECT box = strip.Model().Slots()[1].slideBox;
    m_executive.raised.clear();
    // Clicks a little inside the corner of the slide box. The input is only queued by the system,
    // so the result is awaited on the next line and not checked directly.
    ClickAt(strip.m_hWnd, POINT{box.left + 8, box.top + 8});
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_executive.raised.empty(); }));
    EXPECT_EQ(m_executive.raised.back().name, L"ChangeSelectItem");
    EXPECT_EQ(m_executive.lastSelectedPath, Media(L"blue.png"));
    ASSERT_EQ(strip.Model().Selected(), std::optional<size_t>(1));
    // Read on the left edge of the slide box at half height, where the frame of a selected slide
    // runs.
    EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, box.left, Centre(box).y), RGB(0x18, 0xC0, 0xFF), 8)) << "lit frame";
    std::wstring path, next;
    int id = 0;
    ASSERT_TRUE(strip.GetSelectedInfo(path, next, id));
    EXPECT_EQ(next, Media(L"gr\u00fcn & gelb.png"));

    // The click must have moved the focus to the strip, or the Delete key below would go to
    // another window and the wait for two slides would run out.
    ASSERT_EQ(GetFocus(), strip.m_hWnd);
    PressKey(VK_DELETE);
    ASSERT_TRUE(testwin::PumpUntil([&] { return strip.Model().SlideCount() == 2; }));
    EXPECT_FALSE(strip.Model().Selected());
    EXPECT_EQ(SlidePaths(strip), (std::vector<std::wstring>{Media(L"red.png"), Media(L"gr\u00fcn & gelb.png")}));
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"ChangeSelectItem") << "the preview is told the slide went";
    // The executive updates this path only when word 5 is not null. An empty value therefore shows
    // that the strip sent a pointer to an empty text; a null would have left the path of blue.png
    // standing.
    EXPECT_EQ(m_executive.lastSelectedPath, L"");
    // PressKey pumps for a tenth of a second itself, so a wrong deletion would have happened by
    // the time the count is read.
    PressKey(VK_DELETE);
    EXPECT_EQ(strip.Model().SlideCount(), 2u) << "Delete without a selection does nothing";
}

TEST_F(StoryboardViews, OleDropsFromOutsideReachTheStrips)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    CSkinMusicListCtrl& music = MakeMusic();
    ASSERT_TRUE(MakeTone(Media(L"t\u00f6ne & mehr.mp3"), 1.0));
    struct {
        HWND window;
        std::vector<std::wstring> names;
    } drags[] = {
        {strip.m_hWnd, {Media(L"red.png"), Media(L"blue.png")}},
        {music.m_hWnd, {Media(L"t\u00f6ne & mehr.mp3"), Media(L"red.png")}},
    };
    // One answerer serves both drags. The text expected at the end comes from the second, where
    // red.png goes to the music strip.
    testsupport::CMessageBoxAnswerer user;
    for (auto& drag : drags) {
        POINT screen{600, 60};
        ClientToScreen(drag.window, &screen);
        CScriptedDropSource script(drag.window, screen);
        // The pointer is brought onto the target first, with no button held. The press then falls
        // on the target, and the drag starts with the button already down, as OLE expects of a
        // drag in progress.
        script.Send(0);
        INPUT down{};
        down.type = INPUT_MOUSE;
        down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &down, sizeof(down));
        testwin::PumpPending();
        auto* source = new COleDataSource();
        // CF_HDROP is the only format offered, the one the shell uses for dragged files. The block
        // is made without a drop point, since in an OLE drag the position comes with the drag
        // itself.
        source->CacheGlobalData(CF_HDROP, MakeFileListBlock(drag.names));
        // Blocks in OLE's own loop until the script lets the button go or the drag ends. Copy and
        // link are both offered, and the strips have to answer copy.
        const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_LINK, &script);
        source->Release();
        // A drag that ended early leaves the button down, which would disturb the second round and
        // the tests that follow.
        if (!script.Released())
            script.Send(MOUSEEVENTF_LEFTUP);
        EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
        EXPECT_TRUE(testwin::PumpUntil([] { return nsStoryboard::CMediaJudge::FilesInFlight() == 0; }))
            << "the dropped files were never judged";
        testwin::PumpFor(200);
    }
    EXPECT_EQ(SlidePaths(strip), (std::vector<std::wstring>{Media(L"red.png"), Media(L"blue.png")}));
    EXPECT_EQ(music.GetFiles(), (std::vector<std::wstring>{Media(L"t\u00f6ne & mehr.mp3")}));
    EXPECT_EQ(user.Texts(), (std::vector<std::wstring>{L"These files were not added:\n"
                                                       L"\u2022 red.png: it is not music the program can use"}));
}

TEST_F(StoryboardViews, MusicStripTakesAudioWithALengthInTheDragsOrder)
{
    CSkinMusicListCtrl& music = MakeMusic();
    const RECT client{0, 0, 700, 80};
    // Empty: the prompt is drawn in the middle.
    int promptPixels = 0;
    // Looks along the middle row of the empty strip, at height 40 of 80, and counts what differs
    // from the background. A hundred columns around the centre are enough to meet some strokes of
    // the prompt, wherever its letters fall.
    for (int x = 300; x < 400; ++x)
        promptPixels += Near(PixelAt(music.m_hWnd, x, client.bottom / 2), RGB(30, 30, 60), 10) ? 0 : 1;
    EXPECT_GT(promptPixels, 3);

    ASSERT_TRUE(MakeTone(Media(L"one.mp3"), 1.0));
    ASSERT_TRUE(MakeTone(Media(L"zw\u00f6lf & zwei.mp3"), 1.0));
    // Two hundred zero bytes under a music name: the extension passes, so the refusal has to come
    // from looking into the file. The last name of the drop, missing.mp3, is not created at all
    // and gets a reason of its own.
    ASSERT_TRUE(testsupport::WriteBytes(Media(L"empty.mp3"), std::string(200, '\0')));
    testsupport::CMessageBoxAnswerer user;
    Drop(music.m_hWnd,
         {Media(L"red.png"), Media(L"one.mp3"), Media(L"zw\u00f6lf & zwei.mp3"), Media(L"empty.mp3"),
          Media(L"missing.mp3")},
         POINT{5, 5});
    EXPECT_EQ(music.GetFiles(), (std::vector<std::wstring>{Media(L"one.mp3"), Media(L"zw\u00f6lf & zwei.mp3")}));
    EXPECT_EQ(user.Texts(), (std::vector<std::wstring>{L"These files were not added:\n"
                                                       L"\u2022 red.png: it is not music the program can use\n"
                                                       L"\u2022 empty.mp3: there is no sound in this file\n"
                                                       L"\u2022 missing.mp3: it does not exist"}));
    const auto& blocks = music.Model().Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    // The block's centre shows the colour of MusicBlock.png, so the skin's picture is drawn for
    // the second song as well.
    EXPECT_TRUE(Near(PixelAt(music.m_hWnd, Centre(blocks[1].rect).x, Centre(blocks[1].rect).y), RGB(0, 160, 160)));

    m_executive.raised.clear();
    ClickAt(music.m_hWnd, Centre(blocks[1].rect));
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_executive.raised.empty(); }));
    EXPECT_EQ(m_executive.lastSelectedPath, Media(L"zw\u00f6lf & zwei.mp3"));
    EXPECT_TRUE(Near(PixelAt(music.m_hWnd, blocks[1].rect.left, Centre(blocks[1].rect).y), RGB(0x18, 0xC0, 0xFF), 8));

    // Called while block 1 is selected. The selection and the tip refer to blocks that are gone
    // after this, so both must be empty, and the song added next must not come up selected.
    music.RemoveAll();
    EXPECT_FALSE(music.Model().Selected());
    EXPECT_FALSE(music.Model().TipBlock());
    music.AddFile(Media(L"one.mp3"));
    EXPECT_FALSE(music.Model().Blocks()[0].selected);
}

// A song cut short whose header still gives its whole length: its few milliseconds of sound are
// refused with the reason, the whole song beside it is taken.
TEST_F(StoryboardViews, MusicStripRefusesASongWhoseSoundIsCutShort)
{
    CSkinMusicListCtrl& music = MakeMusic();
    ASSERT_TRUE(MakeTone(Media(L"whole.mp3"), 3.0));
    // The whole song of three seconds goes in beside the damaged one, so the length rule is tried
    // from both sides in one drop.
    ASSERT_TRUE(testsupport::MakeMusicCutShort(Media(L"cut.mp3")));
    testsupport::CMessageBoxAnswerer user;
    Drop(music.m_hWnd, {Media(L"whole.mp3"), Media(L"cut.mp3")}, POINT{5, 5});
    EXPECT_EQ(music.GetFiles(), (std::vector<std::wstring>{Media(L"whole.mp3")}));
    ASSERT_EQ(user.Texts().size(), 1u);
    // Asks for the match at position 0 only, which makes this a test for how the text begins. What
    // follows the bracket is left open.
    EXPECT_EQ(user.Texts()[0].rfind(L"These files were not added:\n\u2022 cut.mp3: it plays for almost no time (", 0),
              0u)
        << testing::PrintToString(user.Texts()[0]);
}

// The card shows the title as it is: the user's words in the user's colour after an edit and
// after the saved title is opened again, not the template's thumbnail; and the preview is told.
TEST_F(StoryboardViews, TheTitleCardShowsTheTitleAsEdited)
{
    CTitleWnd& card = MakeTitle();
    CEditorStub editor;
    // Replaces the interfaces given by MakeTitle, so that the double click below reaches the stub.
    card.SetInterfaces(&m_executive, &m_settings, nullptr, &editor);
    // For a title card, word 5 of the command points to a title profile. Without this flag the
    // executive would read that structure as a path.
    m_executive.selectedText = true;
    card.DropItem(L"Profile::Type:2,ID:1");
    ASSERT_TRUE(card.Card().HasTitle());
    // A tolerance of 60 lets the soft edges of the letters count, but also some colours of the
    // template. The edit is therefore measured against this number and not against zero.
    const int before = PixelsNear(card.m_hWnd, card.FittedBox(), CEditorStub::kEditedColour, 60);

    m_executive.raised.clear();
    ::SendMessageW(card.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM(Centre(card.PictureBox()).x, Centre(card.PictureBox()).y));
    testwin::PumpPending();
    ASSERT_EQ(card.Card().Title()->texts.at(0).content, L"Our Own Words");
    const int edited = PixelsNear(card.m_hWnd, card.FittedBox(), CEditorStub::kEditedColour, 60);
    EXPECT_GT(edited, before + 10) << "the edited words in their colour: " << before << " before, " << edited;
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"ChangeSelectItem") << "the preview is told of the edit";
    // The record copies the command's words and not what they point to. The title is read here,
    // before ClearTitle below ends the one it belongs to.
    const auto* told = reinterpret_cast<const SC_Title_Profile*>(m_executive.raised.back().param.words[5]);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->texts.at(0).content, L"Our Own Words");

    // Opened again from a project: the same title (with the template's thumbnail file) on a new card.
    const SC_Title_Profile saved = *card.Card().Title();
    // The copy was taken by value just above; a pointer into the card would be left without a
    // title by this call.
    card.ClearTitle();
    EXPECT_EQ(PixelsNear(card.m_hWnd, card.FittedBox(), CEditorStub::kEditedColour, 60), 0);
    card.SetTitleProfile(saved);
    // The same title in the same box has to give exactly the same number of pixels, so the card
    // redraws the words from the profile and does not fall back on the template's thumbnail.
    EXPECT_EQ(PixelsNear(card.m_hWnd, card.FittedBox(), CEditorStub::kEditedColour, 60), edited);
    SaveWindowShot(card.m_hWnd, testsupport::ShotPath(L"title-card-edited.png"));
}

// An edited slide is shown anew at once: the preview hears of the edited file as of a click.
TEST_F(StoryboardViews, AnEditedSlideIsSelectedAgainWithItsNewFile)
{
    CSkinSlideListCtrl& strip = MakeSlides();
    CEditorStub editor;
    editor.editedPicture = Media(L"blue.png");
    // Hands over the editor before the slides come. The executive and settings are passed again
    // because the call sets all interfaces at once.
    strip.SetInterfaces(&m_executive, &m_settings, nullptr, &editor, nullptr);
    strip.AddFiles({Media(L"red.png"), Media(L"gr\u00fcn & gelb.png")});
    const RECT box = strip.Model().Slots()[0].slideBox;
    ClickAt(strip.m_hWnd, POINT{box.left + 8, box.top + 8});
    ASSERT_TRUE(testwin::PumpUntil([&] { return strip.Model().Selected().has_value(); }));

    m_executive.raised.clear();
    // Called directly and checked without a pump, so the command has to be raised before the call
    // returns.
    strip.EditSelected(SIZE{640, 360});
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"ChangeSelectItem");
    EXPECT_EQ(m_executive.lastSelectedPath, Media(L"blue.png"));
    std::wstring path, next;
    int id = 0;
    ASSERT_TRUE(strip.GetSelectedInfo(path, next, id));
    EXPECT_EQ(path, Media(L"blue.png"));

    // The same by a double click on the picture.
    editor.editedPicture = Media(L"red.png");
    m_executive.raised.clear();
    ::SendMessageW(strip.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(Centre(box).x, Centre(box).y));
    testwin::PumpPending();
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"ChangeSelectItem");
    EXPECT_EQ(m_executive.lastSelectedPath, Media(L"red.png"));
}

// A clip's slide shows the clip's first frame however it came (added here, without a snapshot of
// the media pane), and after a trim the first frame of the trimmed clip.
TEST_F(StoryboardViews, AClipShowsItsFirstFrameAsAddedAndAfterATrim)
{
    // Both files hold four bytes of text that no decoder can read. Whatever the slide shows must
    // therefore come from the grab function below or from the skin.
    ASSERT_TRUE(testsupport::WriteBytes(Media(L"party.mp4"), "clip"));
    ASSERT_TRUE(testsupport::WriteBytes(Media(L"party-trimmed.mp4"), "clip"));
    // Set before the strip exists, because the strip's loaders call it from their own threads. It
    // keeps no state and decides by the file's name alone: red stands for the added clip and blue
    // for the trimmed one.
    m_executive.grab = [this](const wchar_t* video, const wchar_t* jpeg) {
        const bool trimmed = std::wstring(video).find(L"trimmed") != std::wstring::npos;
        return WriteColourPicture(jpeg, 160, 90, trimmed ? kBlue : kRed) ? S_OK : E_FAIL;
    };
    CSkinSlideListCtrl& strip = MakeSlides();
    CEditorStub editor;
    editor.trimmedVideo = Media(L"party-trimmed.mp4");
    strip.SetInterfaces(&m_executive, &m_settings, nullptr, &editor, nullptr);
    strip.AddFiles({Media(L"party.mp4")});
    const RECT box = strip.Model().Slots()[0].slideBox;
    const int area = (box.right - box.left) * (box.bottom - box.top);
    // The frame is 160 by 90, so in a slot of 100 by 75 it covers about 100 by 56, three quarters
    // of the area. Asking for a third leaves room for the frame and marks drawn over it, yet is
    // far more than a stray patch of red.
    EXPECT_TRUE(testwin::PumpUntil([&] { return PixelsNear(strip.m_hWnd, box, kRed, 30) > area / 3; }))
        << "the added clip shows its first frame, not the camera picture";
    ClickAt(strip.m_hWnd, POINT{box.left + 8, box.top + 8});
    ASSERT_TRUE(testwin::PumpUntil([&] { return strip.Model().Selected().has_value(); }));
    strip.EditSelected(SIZE{640, 360});
    EXPECT_EQ(SlidePaths(strip), std::vector<std::wstring>{Media(L"party-trimmed.mp4")});
    EXPECT_TRUE(testwin::PumpUntil([&] { return PixelsNear(strip.m_hWnd, box, kBlue, 30) > area / 3; }))
        << "the trimmed clip's slide shows the trimmed clip's first frame";
    testsupport::SaveWindowShot(m_host.m_hWnd, testsupport::ShotPath(L"strip-trimmed-clip.png"));
}

TEST_F(StoryboardViews, TitleCardTakesTemplatesAndPictures)
{
    CTitleWnd& card = MakeTitle();
    const SC_Title_Profile* golden = SC_Profile_Templates::GetInstance()->FindTitle(1);
    ASSERT_NE(golden, nullptr) << "the shipped template collection";
    card.DropItem(L"Profile::Type:2,ID:1");
    ASSERT_TRUE(card.Card().HasTitle());
    EXPECT_EQ(card.Card().Title()->description, golden->description);
    // Compares addresses: an edit on the card must not reach into the shared template store.
    EXPECT_NE(card.Card().Title(), golden) << "the card keeps its own copy";
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"OnCmdAddItemRet");
    EXPECT_EQ(m_executive.raised.back().param.words[4], 1);

    m_executive.raised.clear();
    card.DropItem(L"Profile::Type:1,ID:5");
    EXPECT_EQ(card.Card().Title()->description, golden->description) << "a transition is no title";
    // The refused transition still raises one command, so whoever sent the item gets an answer in
    // either case.
    EXPECT_EQ(m_executive.raised.size(), 1u);

    Drop(card.m_hWnd, {Media(L"title 1024.png")}, POINT{20, 20});
    const SC_Title_Profile& made = *card.Card().Title();
    EXPECT_EQ(made.width, 1024);
    EXPECT_EQ(made.height, 768);
    EXPECT_EQ(made.totalTimeMs, 4000);
    ASSERT_EQ(made.images.size(), 1u);
    EXPECT_TRUE(Near(PixelAt(card.m_hWnd, Centre(card.FittedBox()).x, Centre(card.FittedBox()).y), RGB(250, 200, 0)));

    m_executive.raised.clear();
    // The card holds a single title, so a drop of two pictures is turned down whole and the
    // earlier title stays.
    Drop(card.m_hWnd, {Media(L"red.png"), Media(L"blue.png")}, POINT{20, 20});
    EXPECT_EQ(card.Card().Title()->thumbPath, Media(L"title 1024.png")) << "two names change nothing";
    EXPECT_TRUE(m_executive.raised.empty());

    std::vector<SC_Slide_Item> items;
    card.Storyboard().FillProjectItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, SlideTypeTitle);

    // Delete on the focused card empties it, selected or not.
    ClickAt(card.m_hWnd, POINT{175, 115});
    ASSERT_TRUE(testwin::PumpUntil([&] { return GetFocus() == card.m_hWnd; }));
    EXPECT_FALSE(card.Card().Selected());
    PressKey(VK_DELETE);
    ASSERT_TRUE(testwin::PumpUntil([&] { return !card.Card().HasTitle(); }));
    // Emptied first, so that whatever is found afterwards was put there by the second call.
    items.clear();
    card.Storyboard().FillProjectItems(items);
    EXPECT_TRUE(items.empty());
}

// A maximised main window widens the strips: the slide strip offers empty slots to its new
// right end, and the music strip paints all of its new width.
TEST_F(StoryboardViews, WidenedStripsFillTheirNewWidth)
{
    CSkinSlideListCtrl& strip = MakeSlides(RECT{0, 0, 700, 120});
    CSkinMusicListCtrl& music = MakeMusic(RECT{0, 130, 700, 210});
    strip.AddFiles({Media(L"red.png")});
    ASSERT_EQ(strip.Model().Count(), 5u);
    testwin::PumpPending();
    // The main window moves the other panes first, and they paint over the strip's old place:
    // what the move carries along is then not what the strip drew.
    for (HWND window : {strip.m_hWnd, music.m_hWnd}) {
        // Paints the windows black behind the views' backs. Windows may carry old pixels along
        // when a window is resized, so any part that the strips fail to paint again stays black
        // and is found by the checks below.
        HDC dc = GetDC(window);
        RECT all{0, 0, 1000, 200};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(window, dc);
    }
    ::MoveWindow(strip.m_hWnd, 0, 0, 1000, 120, TRUE);
    ::MoveWindow(music.m_hWnd, 0, 250, 1000, 80, TRUE);
    testwin::PumpPending();

    const int pitch = strip.Model().Pitch();
    // Whole pitches only: the division drops the rest, so a slot that would not fit completely is
    // not offered.
    ASSERT_EQ(strip.Model().Count(), static_cast<size_t>(1000 / pitch));
    EXPECT_EQ(strip.Model().SlideCount(), 1u);
    EXPECT_FALSE(GetWindowLongPtrW(strip.m_hWnd, GWL_STYLE) & WS_HSCROLL) << "everything fits: no bar";
    for (int x : {5, 400, 990})
        EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, x, 112), RGB(20, 30, 40), 4)) << x;
    const RECT last = strip.Model().Slots().back().slideBox;
    // The last slot starts beyond the old width of 700, so it can only be there because the strip
    // was laid out anew.
    EXPECT_GT(last.left, 700);
    EXPECT_TRUE(Near(PixelAt(strip.m_hWnd, last.left + 1, Centre(last).y), RGB(0x11, 0x12, 0x14), 8))
        << "the last empty slot's frame is drawn";

    // The music strip's background reaches its new right end, and the prompt is in its middle.
    for (int x : {5, 300, 650, 720, 900, 995})
        EXPECT_TRUE(Near(PixelAt(music.m_hWnd, x, 10), RGB(30, 30, 60), 4)) << x;
    // Finds the first and the last column that differ from the background at half height; -1 means
    // that none was found. Their middle should be near 500 in a strip of 1000, while a prompt
    // still placed for the old width would sit near 350.
    int promptLeft = -1, promptRight = -1;
    for (int x = 0; x < 1000; ++x) {
        if (!Near(PixelAt(music.m_hWnd, x, 40), RGB(30, 30, 60), 10)) {
            promptLeft = promptLeft < 0 ? x : promptLeft;
            promptRight = x;
        }
    }
    ASSERT_GE(promptLeft, 0);
    EXPECT_NEAR((promptLeft + promptRight) / 2, 500, 12);

    // Narrowed again, the strip keeps its slides and drops only empty slots it no longer shows.
    ::MoveWindow(strip.m_hWnd, 0, 0, 420, 120, TRUE);
    testwin::PumpPending();
    EXPECT_EQ(strip.Model().SlideCount(), 1u);
    // The number of slots follows the width downwards too, by the same whole division as above,
    // and the one filled slot survives.
    EXPECT_EQ(strip.Model().Count(), static_cast<size_t>(420 / pitch));
}

// Counts the calls this program makes to two functions of the system's window library, by
// pointing its import table at counters while it lives.
class CScrollCallCounter {
public:
    // The static pointer is set first: once a slot is patched, the counting functions use it on
    // the next call. There is one such pointer, so only one counter may live at a time.
    CScrollCallCounter()
    {
        s_counter = this;
        m_setInfo = Patch("SetScrollInfo", reinterpret_cast<void*>(&CountedSetScrollInfo));
        m_show = Patch("ShowScrollBar", reinterpret_cast<void*>(&CountedShowScrollBar));
    }
    // The slots get their old addresses back before the pointer is cleared; in the other order a
    // call in between would reach a counting function with no counter behind it.
    ~CScrollCallCounter()
    {
        Patch("SetScrollInfo", m_setInfo);
        Patch("ShowScrollBar", m_show);
        s_counter = nullptr;
    }
    // A copy would restore the slots and clear the static pointer in its own destructor, while the
    // first counter was still counting.
    CScrollCallCounter(const CScrollCallCounter&) = delete;
    CScrollCallCounter& operator=(const CScrollCallCounter&) = delete;

    // False when a function was not found in the import table. A test has to ask first, because
    // the counts would then stay at zero and look like a result.
    bool IsCounting() const { return m_setInfo && m_show; }
    int setInfo = 0;
    int show = 0;

private:
    using SetScrollInfoProc = int(WINAPI*)(HWND, int, LPCSCROLLINFO, BOOL);
    using ShowScrollBarProc = BOOL(WINAPI*)(HWND, int, BOOL);

    // Static, because an import slot needs the address of a plain function. The count goes to the
    // living counter, and the call goes on to the system, so the bar behaves as usual.
    static int WINAPI CountedSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
    {
        ++s_counter->setInfo;
        return reinterpret_cast<SetScrollInfoProc>(s_counter->m_setInfo)(window, bar, info, redraw);
    }
    static BOOL WINAPI CountedShowScrollBar(HWND window, int bar, BOOL show)
    {
        ++s_counter->show;
        return reinterpret_cast<ShowScrollBarProc>(s_counter->m_show)(window, bar, show);
    }
    // Puts `target` in the import slot of the function; returns what the slot held.
    static void* Patch(const char* function, void* target)
    {
        // A null name gives the program's own module, so only calls made through its import table
        // are counted. Calls from other libraries, or from the system itself, pass by unseen.
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // The list of imported libraries ends with an entry whose name is zero. A module without
        // imports has a zero address here, and the condition tests that before it reads an entry.
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             imports.VirtualAddress && entry->Name; ++entry) {
            if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), "user32.dll") != 0)
                continue;
            // Two lists of equal length are walked in step: this one keeps the names as they were
            // linked, while the other holds the addresses that the loader filled in. The name
            // finds the place and the second list is changed there.
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                // A function imported by number has no name to compare, and its value must not be
                // taken for an address.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (strcmp(reinterpret_cast<const char*>(named->Name), function) != 0)
                    continue;
                DWORD old = 0;
                // The table may lie in read-only memory, so the slot is opened for the write and
                // its former protection is put back afterwards.
                if (!VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old))
                    return nullptr;
                void* held = reinterpret_cast<void*>(slots->u1.Function);
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(target);
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
                return held;
            }
        }
        return nullptr;
    }

    static CScrollCallCounter* s_counter;
    void* m_setInfo = nullptr;
    void* m_show = nullptr;
};
CScrollCallCounter* CScrollCallCounter::s_counter = nullptr;

// A batch of slides that brings the bar sets its range once and shows it once; a batch that
// keeps it leaves it shown. Set twice and shown again, the bar held the window as a hundred
// dropped pictures landed.
TEST_F(StoryboardViews, TheSlideStripsBarIsShownAndSetOncePerBatch)
{
    CSkinSlideListCtrl& strip = MakeSlides(RECT{0, 0, 700, 130});
    const std::vector<std::wstring> many(12, Media(L"red.png"));
    struct SBatch {
        const char* what;
        // The expected calls per batch: the first one shows the bar once and sets its range once,
        // the second finds it shown and only sets the range.
        int shows;
        int sets;
    } batches[] = {{"the batch that brings the bar", 1, 1}, {"a batch while it shows", 0, 1}};
    for (const SBatch& batch : batches) {
        // A new counter in each round starts at zero, and the import table is restored at the end
        // of the round.
        CScrollCallCounter counter;
        ASSERT_TRUE(counter.IsCounting());
        strip.AddFiles(many);
        EXPECT_TRUE(GetWindowLongPtrW(strip.m_hWnd, GWL_STYLE) & WS_HSCROLL) << batch.what;
        // Read before the pump below, so the counts cover what AddFiles does during the call
        // itself.
        EXPECT_EQ(batch.shows, counter.show) << batch.what;
        EXPECT_EQ(batch.sets, counter.setInfo) << batch.what;
        testwin::PumpPending();
    }
    SCROLLINFO info{sizeof(info), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(strip.m_hWnd, SB_HORZ, &info));
    // The system's bar is asked back, to make sure that the single call carried the full width and
    // the page of both batches together.
    EXPECT_EQ(strip.Model().TotalWidth(), info.nMax);
    EXPECT_EQ(static_cast<UINT>(strip.Model().PageWidth()), info.nPage);
}

// A thumb dragged by the mouse: the system's own bar must not stay in place of the skin's.
TEST_F(StoryboardViews, TheSlideStripsBarKeepsTheSkinsLookAfterAThumbDrag)
{
    const std::wstring barSkin = Media(L"bars.ini");
    // Track and thumb get strong colours that the system's bar does not use, so single pixels can
    // tell the two apart. The hover colour equals the thumb's, so it does not matter where the
    // pointer rests.
    ASSERT_TRUE(testsupport::WriteBytes(barSkin, "[SCROLLBAR]\r\nTrackColor=10,200,30\r\nThumbColor=200,20,180\r\n"
                                                 "ThumbHoverColor=200,20,180\r\nArrowColor=255,255,255\r\n"));
    ASSERT_TRUE(SkinSB_LoadSkin(nsWin::WideToAnsi(barSkin).c_str(), "SCROLLBAR"));
    CSkinSlideListCtrl& strip = MakeSlides(RECT{0, 0, 700, 130});
    for (int i = 0; i < 10; ++i)
        strip.AddFiles({Media(L"red.png")});
    // By now the strip may have scrolled to its newest slides. It is sent back to the left end
    // next, because the thumb needs room to be dragged to the right.
    testwin::PumpPending();
    ASSERT_TRUE(GetWindowLongPtrW(strip.m_hWnd, GWL_STYLE) & WS_HSCROLL);
    ::SendMessageW(strip.m_hWnd, WM_HSCROLL, SB_LEFT, 0);
    testwin::PumpPending();
    SCROLLBARINFO bar{sizeof(bar)};
    ASSERT_TRUE(GetScrollBarInfo(strip.m_hWnd, OBJID_HSCROLL, &bar));
    const int y = (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2;
    // The thumb's two values are distances from the start of the bar, not screen positions; their
    // middle plus the bar's left edge is a point on the thumb.
    const POINT grab{bar.rcScrollBar.left + (bar.xyThumbTop + bar.xyThumbBottom) / 2, y};
    SendMouseAt(grab, {0, MOUSEEVENTF_LEFTDOWN});
    // Moves in four steps of 30 pixels, so the bar sees a drag and not a jump. The button is let
    // go 120 pixels from the start, where the last step ended.
    for (int step = 1; step <= 4; ++step)
        testwin::SendMouse(0, POINT{grab.x + step * 30, y});
    testwin::SendMouse(MOUSEEVENTF_LEFTUP, POINT{grab.x + 120, y});
    // The scroll position alone would be met in the middle of the drag, so the test also waits
    // until this thread has seen the button come up.
    ASSERT_TRUE(
        testwin::PumpUntil([&] { return strip.Model().ScrollPos() > 0 && !(GetKeyState(VK_LBUTTON) & 0x8000); }));
    // The cursor leaves the bar for the strip, as a user's hand goes on.
    RECT window{};
    GetWindowRect(strip.m_hWnd, &window);
    testwin::SendMouse(0, POINT{window.left + 20, window.top + 20});
    // Waits until the window no longer tracks the pointer leaving its bar. Leaving is a moment at
    // which the bar may be drawn again, and the look that matters is the one after it.
    ASSERT_TRUE(testwin::PumpUntil([&] { return !testwin::TracksNonClientLeave(strip.m_hWnd); }));
    testwin::PumpPending();

    // Asked again, since the drag has moved the thumb from where it was.
    ASSERT_TRUE(GetScrollBarInfo(strip.m_hWnd, OBJID_HSCROLL, &bar));
    HDC dc = GetWindowDC(strip.m_hWnd);
    // The bar's rectangle is in screen coordinates, while the window's device context starts at
    // the window's corner, so the corner is subtracted.
    const int barTop = bar.rcScrollBar.top - window.top;
    const int barLeft = bar.rcScrollBar.left - window.left;
    const int middle = barTop + (bar.rcScrollBar.bottom - bar.rcScrollBar.top) / 2;
    const COLORREF thumb = GetPixel(dc, barLeft + (bar.xyThumbTop + bar.xyThumbBottom) / 2, middle);
    // Two pixels past the arrow button and one below the bar's top edge: track, as long as the
    // thumb is not at that end. Its counterpart on the right is read in the same way, so both
    // sides of the thumb are covered.
    const COLORREF trackBefore = GetPixel(dc, barLeft + bar.dxyLineButton + 2, barTop + 1);
    const COLORREF trackAfter = GetPixel(dc, bar.rcScrollBar.right - window.left - bar.dxyLineButton - 2, barTop + 1);
    ReleaseDC(strip.m_hWnd, dc);
    EXPECT_EQ(thumb, RGB(200, 20, 180)) << "the skin's thumb";
    EXPECT_EQ(trackBefore, RGB(10, 200, 30)) << "the skin's track";
    EXPECT_EQ(trackAfter, RGB(10, 200, 30)) << "the skin's track";
}

TEST_F(StoryboardViews, AFilledStoryboardAsTheUserSeesIt)
{
    CTitleWnd& card = MakeTitle(RECT{10, 10, 190, 130});
    CSkinSlideListCtrl& strip = MakeSlides(RECT{200, 10, 990, 130});
    CSkinMusicListCtrl& music = MakeMusic(RECT{200, 140, 990, 220});
    card.DropItem(L"Profile::Type:2,ID:2");
    strip.AddFiles({Media(L"red.png"), Media(L"gr\u00fcn & gelb.png"), Media(L"clip.mp4"), Media(L"blue.png")});
    // A transition is dropped on the first slide only, so the saved picture shows a chosen
    // transition beside the ones the slides came with.
    Drop(strip.m_hWnd, {L"Profile::Type:1,ID:3"}, Centre(strip.Model().Slots()[0].transitionBox));
    ASSERT_TRUE(MakeTone(Media(L"one.mp3"), 1.0));
    music.AddFiles({Media(L"one.mp3"), Media(L"one.mp3"), Media(L"one.mp3")});
    ClickAt(strip.m_hWnd, Centre(strip.Model().Slots()[1].slideBox));
    // Waits after the click, so the picture saved below has the slides' pictures and the selection
    // in it. The window and its children are then painted afresh, because the file is what a
    // person looks at.
    ASSERT_TRUE(WaitForSlidePictures(strip));
    ::RedrawWindow(m_host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SaveWindowShot(m_host.m_hWnd, testsupport::ShotPath(L"storyboard-views.png")));
}

class TemplateGrid : public StoryboardViews {
protected:
    // The parameters are colours and measures in one list. The part 10,10,80,45,10,30 places the
    // first cell at 10,10, makes cells 80 by 45 and leaves gaps of 10 across and 30 down. The
    // strides used in the tests below, 90 and 75, come from these numbers.
    CSkinThumbListCtl&
    MakeGrid(const RECT& rect, const wchar_t* params = L"255,40,40,40,255,24,192,255,10,10,80,45,10,30,255,230,230,230")
    {
        m_grid.reset(new CSkinThumbListCtl());
        m_grid->SetName(L"ThumblistCtrl");
        m_grid->SetExecutive(&m_executive);
        EXPECT_TRUE(m_grid->Create(rect, &m_host, params));
        testwin::PumpPending();
        return *m_grid;
    }
    void TearDown() override
    {
        // The grid goes first, while its host still stands; the base class then ends the other
        // views and the host.
        m_grid.reset();
        StoryboardViews::TearDown();
    }
    ViewPtr<CSkinThumbListCtl> m_grid;
};

TEST_F(TemplateGrid, CellsFillRowsOfTheWidth)
{
    CSkinThumbListCtl& grid = MakeGrid(RECT{0, 0, 300, 200});
    // Three cells end at 10 + 2 * 90 + 80 = 270, within the width of 300. A fourth would end at
    // 360.
    EXPECT_EQ(grid.Columns(), 3);
    // With three columns, cell 4 is the second one in the second row, so it is one stride of 90 to
    // the right and one of 75 down.
    const RECT cell = grid.GetCellRect(4);
    EXPECT_EQ(cell.left, 10 + 90);
    EXPECT_EQ(cell.top, 10 + 75);
    EXPECT_EQ(cell.right - cell.left, 80);
    CSkinThumbListCtl narrow;
    ASSERT_TRUE(narrow.Create(RECT{300, 0, 350, 100}, &m_host, L"255,0,0,0,255,0,0,0,10,10,80,45,10,30,255,0,0,0"));
    // A width of 50 does not hold even one cell of 80, yet the grid keeps one column; zero columns
    // would leave no way to place a cell.
    EXPECT_EQ(narrow.Columns(), 1);
    // This grid is a local object outside the fixture's pointers, so its window is closed by hand
    // before the object goes.
    narrow.DestroyWindow();
}

TEST_F(TemplateGrid, TransitionsAndTitlesOfTheStore)
{
    CSkinThumbListCtl& grid = MakeGrid(RECT{0, 0, 300, 200});
    grid.FillProfiles(1);
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    ASSERT_EQ(grid.Cells().size(), store->transitions.transitions.size());
    EXPECT_EQ(grid.Cells()[0]->type, 1);
    EXPECT_EQ(grid.Cells()[0]->caption, store->transitions.transitions.front().title);
    EXPECT_TRUE(grid.Cells()[0]->picture) << "the transition's icon";
    grid.FillProfiles(2);
    ASSERT_EQ(grid.Cells().size(), store->titles.titles.size());
    EXPECT_EQ(grid.Cells()[1]->id, std::next(store->titles.titles.begin())->id);
    // A kind that does not exist empties the grid, so the titles from the call before do not stay
    // on show.
    grid.FillProfiles(7);
    EXPECT_TRUE(grid.Cells().empty());
}

TEST_F(TemplateGrid, TheWheelScrollsWithinTheRange)
{
    CSkinThumbListCtl& grid = MakeGrid(RECT{0, 0, 300, 200});
    grid.FillProfiles(1); // 20 transitions in 7 rows: taller than the grid
    ASSERT_GT(grid.ScrollLimit(), 50);
    ::SendMessageW(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    ASSERT_EQ(grid.ScrollPos(), 50);
    // Read while the grid is scrolled by 50, so that the way the cells move back can be measured.
    const LONG top = grid.Cells()[0]->rect.top;
    // The wheel message carries its position in screen coordinates, unlike the mouse button
    // messages.
    POINT screen{50, 50};
    ClientToScreen(grid.m_hWnd, &screen);
    ::SendMessageW(grid.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
    // One notch of 120 would go further than the 50 pixels left, so the position stops at 0. The
    // cells then move down by exactly 50, and the second notch changes nothing.
    EXPECT_EQ(grid.ScrollPos(), 0);
    EXPECT_EQ(grid.Cells()[0]->rect.top, top + 50);
    ::SendMessageW(grid.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(grid.ScrollPos(), 0);
}

TEST_F(TemplateGrid, APressBetweenCellsSelectsNothing)
{
    CSkinThumbListCtl& grid = MakeGrid(RECT{0, 0, 300, 200});
    grid.FillProfiles(1);
    // The first cell ends at x 90 and the second begins at 100, so 95 is in the gap; y 30 is
    // within the first row, which spans 10 to 55.
    ClickAt(grid.m_hWnd, POINT{95, 30}); // in the gap between the first two cells
    testwin::PumpPending();
    EXPECT_TRUE(m_executive.raised.empty());
    for (const auto& cell : grid.Cells())
        EXPECT_EQ(cell->selected, 0);
}

TEST_F(TemplateGrid, TemplatesAreDraggedOntoTransitionBoxesAndTheTitleCard)
{
    CSkinThumbListCtl& grid = MakeGrid(RECT{0, 140, 300, 350});
    CSkinSlideListCtrl& strip = MakeSlides(RECT{310, 0, 1000, 120});
    CTitleWnd& card = MakeTitle(RECT{310, 160, 490, 280});
    strip.AddFiles({Media(L"red.png"), Media(L"blue.png")});
    grid.FillProfiles(1);
    const auto& slots = strip.Model().Slots();
    const auto& slides = strip.Storyboard().Slides();
    const size_t cell = 3; // transition 4, in the second row
    ASSERT_EQ(grid.Cells()[cell]->id, 4);
    m_executive.raised.clear();
    DragCell(grid, cell, strip.m_hWnd, Centre(slots[1].transitionBox));
    // The first command comes from the press itself: the preview is asked for before the drag
    // begins. Words 3 and 4 carry the template's kind and id, here 1 and 4.
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.front().name, L"ProViewProfile");
    EXPECT_EQ(m_executive.raised.front().param.words[3], 1);
    EXPECT_EQ(m_executive.raised.front().param.words[4], 4);
    EXPECT_EQ(grid.Cells()[cell]->selected, 1);
    EXPECT_EQ(slides[1].transitionId, 4);
    EXPECT_TRUE(slots[1].transitionPicture);

    grid.FillProfiles(2);
    // Noted before the drag, so the card is compared with what the cell held when it was pressed.
    const int titleId = grid.Cells()[2]->id;
    DragCell(grid, 2, card.m_hWnd, POINT{60, 60});
    ASSERT_TRUE(card.Card().HasTitle());
    EXPECT_EQ(card.Card().Title()->id, titleId);
    ASSERT_TRUE(WaitForSlidePictures(strip));
    ::RedrawWindow(m_host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SaveWindowShot(m_host.m_hWnd, testsupport::ShotPath(L"storyboard-grid.png")));
}

// "Add Audio" with the system's dialog: a selection longer than any fixed name buffer comes whole.
class CAudioChooser final : public CSkinMusicListCtrl {
public:
    using CSkinMusicListCtrl::ChooseAudioFiles;
};

TEST(MusicStripDialog, AddAudioTakesALongMultiSelectionWhole)
{
    testsupport::ScratchFolder folder{L"add-audio-dialog"};
    // 100 songs with long names: about 12,500 characters of names.
    std::vector<std::wstring> expected;
    // Numbering from 1000 keeps four digits in each name, so the list is already in sorted order
    // as it is built and can be compared with the sorted choice.
    for (int i = 0; i < 100; ++i) {
        std::wstring name = L"song " + std::to_wstring(1000 + i) + L" ";
        // Fills the name up to 120 characters. The beginning "song 1000 " has 10, so 110 letters
        // follow, and .mp3 makes 124.
        name += std::wstring(120 - name.size(), L's') + L".mp3";
        const std::wstring path = folder.File(name);
        ASSERT_TRUE(testsupport::WriteBytes(path, "x"));
        expected.push_back(name);
    }
    // The current directory belongs to the whole process. It is put back at the end, because later
    // tests would otherwise start from here and a folder in use as current directory cannot be
    // deleted.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str())); // the dialog opens here
    CAudioChooser music;
    // The dialog holds this thread until it is closed, so the user is played beside it and has to
    // be started before ChooseAudioFiles.
    testsupport::CScriptedUser user([] { testwin::SelectAllAndAccept(L"Select Files"); });
    std::vector<std::wstring> chosen;
    for (const std::wstring& path : music.ChooseAudioFiles())
        chosen.push_back(path.substr(path.find_last_of(L'\\') + 1));
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    SetCurrentDirectoryW(previous);
    // The dialog may return the names in an order of its own. Only completeness is tested, so the
    // choice is sorted before the comparison.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(expected, chosen);
}

// Its title is the interface language's, as the main window's dialogs are.
TEST(MusicStripDialog, ItsTitleIsInTheInterfaceLanguage)
{
    shelltest::CWordsLanguage german;
    // Translates this one text and returns any other unchanged, so a dialog found under the German
    // title must have asked the language for it.
    german.words = [](const std::wstring& text, const std::wstring&) {
        return text == L"Select Files" ? std::wstring(L"Dateien auswählen") : text;
    };
    CAudioChooser music;
    // The executive and the settings stay null: choosing files needs only the language here.
    music.SetInterfaces(nullptr, nullptr, &german);
    bool shown = false;
    testsupport::CScriptedUser user([&shown] {
        if (HWND box = testwin::WaitForFileDialog(L"Dateien auswählen")) {
            shown = true;
            // Cancels the dialog by a posted message, so the script does not wait for it to close,
            // and the choice comes back empty.
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        }
    });
    EXPECT_TRUE(music.ChooseAudioFiles().empty());
    // Joining the script also orders the two sides: the flag is written by the script and may be
    // read only after it has ended.
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    EXPECT_TRUE(shown) << "no dialog titled in German";
}

} // namespace
