// Slide pictures made off the user-interface thread: the loader's tickets, cancelling and shutdown
// with decodes held at a gate, and the strip on a real window: slides in order with their own
// pictures after the load, deleting, inserting and clearing while pictures are being made, and a
// picture that cannot be read.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "classlib/OleDragDrop.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/SlidePictureLoader.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/storyboard/StoryboardViewSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

using namespace nsStoryboard;
using namespace storyboard_test;

namespace {

nsWin::CGdiplusSession gdiplus;

// Decodes wait at the gate until it opens; each makes a 4 x 4 picture and notes its path.
class CGate {
public:
    std::unique_ptr<Gdiplus::Bitmap> Decode(const std::wstring& path, int)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        ++m_waiting;
        m_changed.notify_all();
        // Bounded: a test that never opens the gate fails on its checks instead of hanging here.
        m_changed.wait_for(hold, std::chrono::milliseconds(testsupport::kPatientWaitMs), [this] { return m_open; });
        --m_waiting;
        decoded.insert(path);
        return std::make_unique<Gdiplus::Bitmap>(4, 4, PixelFormat32bppARGB);
    }
    void Open()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool WaitForWaiting(int count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::milliseconds(testsupport::kPatientWaitMs),
                                  [&] { return m_waiting >= count; });
    }
    std::set<std::wstring> Decoded()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return decoded;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
    std::set<std::wstring> decoded;
};

std::vector<CSlidePictureLoader::SReady> TakeAll(CSlidePictureLoader& loader)
{
    std::vector<CSlidePictureLoader::SReady> all;
    testwin::PumpUntil([&] {
        for (auto& ready : loader.Take())
            all.push_back(std::move(ready));
        return loader.Pending() == 0;
    });
    return all;
}

} // namespace

TEST(SlidePictureLoader, CancelledRequestsNeverComeAndTheRestDoOnceEach)
{
    CGate gate;
    CSlidePictureLoader loader(1, [&](const std::wstring& path, int side) { return gate.Decode(path, side); });
    const unsigned running = loader.Request(L"a", 10);
    ASSERT_TRUE(gate.WaitForWaiting(1)); // "a" is being decoded, the rest wait in the queue
    const unsigned queued = loader.Request(L"b", 10);
    const unsigned kept = loader.Request(L"c", 10);
    EXPECT_NE(running, 0u);
    EXPECT_NE(queued, running);
    EXPECT_EQ(loader.Pending(), 3u);
    loader.Cancel(running);
    loader.Cancel(queued);
    loader.Cancel(0); // no request: nothing
    gate.Open();
    const auto ready = TakeAll(loader);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].ticket, kept);
    EXPECT_TRUE(ready[0].picture);
    EXPECT_EQ(gate.Decoded(), (std::set<std::wstring>{L"a", L"c"}))
        << "a queued request that was cancelled is not decoded";
}

TEST(SlidePictureLoader, ReadyPicturesAreAnnouncedToTheWindowAndShutdownWaitsForDecodes)
{
    CGate gate;
    int announced = 0; // notices run on this thread
    auto loader = std::make_unique<CSlidePictureLoader>(
        3, [&](const std::wstring& path, int side) { return gate.Decode(path, side); });
    loader->SetReadyNotice([&] { ++announced; });
    for (const wchar_t* path : {L"1", L"2", L"3", L"4"})
        loader->Request(path, 10);
    ASSERT_TRUE(gate.WaitForWaiting(3)); // three lanes
    gate.Open();
    ASSERT_TRUE(testwin::PumpUntil([&] { return announced > 0; }));
    EXPECT_EQ(TakeAll(*loader).size(), 4u);

    // Destroyed with decodes held at a gate of their own: they finish, nothing is announced.
    CGate second;
    auto slow = std::make_unique<CSlidePictureLoader>(
        2, [&](const std::wstring& path, int side) { return second.Decode(path, side); });
    slow->SetReadyNotice([&] { ++announced; });
    for (const wchar_t* path : {L"5", L"6", L"7"})
        slow->Request(path, 10);
    ASSERT_TRUE(second.WaitForWaiting(2));
    const int announcedBefore = announced;
    // The gate opens once the loader's end has dropped the queued request (two decodes are left).
    const CSlidePictureLoader* ending = slow.get();
    std::thread opener([&] {
        testsupport::WaitUntil([&] { return ending->Pending() < 3; });
        second.Open();
    });
    slow.reset();
    opener.join();
    testwin::PumpPending();
    EXPECT_EQ(announced, announcedBefore);
    EXPECT_EQ(second.Decoded().count(L"7"), 0u) << "the queued one is dropped";
}

namespace {

bool NearColour(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

struct SColouredPicture {
    const wchar_t* name;
    COLORREF colour;
};

// Large enough that their pictures are still being made when the strip is changed right after
// adding them.
const SColouredPicture kPictures[] = {{L"1 red.png", RGB(220, 0, 0)},      {L"2 green.png", RGB(0, 200, 0)},
                                      {L"3 blue.png", RGB(0, 0, 230)},     {L"4 yellow.png", RGB(230, 220, 0)},
                                      {L"5 cyan.png", RGB(0, 210, 210)},   {L"6 magenta.png", RGB(210, 0, 210)},
                                      {L"7 orange.png", RGB(240, 130, 0)}, {L"8 white.png", RGB(250, 250, 250)}};

class SlideStripLoading : public testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& picture : kPictures) {
            ASSERT_TRUE(WriteColourPicture(m_media.File(picture.name), 1600, 1200, picture.colour));
            m_colours[m_media.File(picture.name)] = picture.colour;
        }
        ASSERT_TRUE(m_host.Open(1000, 200));
        m_strip = new CSkinSlideListCtrl();
        m_strip->SetName(L"SlideList");
        m_strip->SetInterfaces(&m_executive, &m_settings, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_strip->Create(RECT{0, 0, 1000, 120}, &m_host));
        testwin::PumpPending();
    }
    void TearDown() override
    {
        if (m_strip)
            m_strip->Destroy();
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        testwin::PumpPending();
    }
    std::vector<std::wstring> Paths(std::initializer_list<int> indexes) const
    {
        std::vector<std::wstring> paths;
        for (int index : indexes)
            paths.push_back(m_media.File(kPictures[index].name));
        return paths;
    }
    // Every slide shows the picture of its own path, drawn in its slide box.
    void ExpectOwnPictures(const std::vector<std::wstring>& expected)
    {
        std::vector<std::wstring> shown;
        for (size_t i = 0; i < m_strip->Model().SlideCount(); ++i) {
            const SSlideListItem& slot = m_strip->Model().Slots()[i];
            const std::wstring& path = m_strip->Storyboard().Slides()[i].path;
            shown.push_back(path);
            ASSERT_TRUE(slot.slidePicture) << nsWin::WideToUtf8(path);
            EXPECT_LE(std::max(slot.slidePicture->GetWidth(), slot.slidePicture->GetHeight()), 400u) << "kept small";
            if (slot.slideBox.left < 0 || slot.slideBox.right > 1000)
                continue; // scrolled out of view
            const POINT centre = Centre(slot.pictureBox);
            EXPECT_TRUE(NearColour(PixelAt(m_strip->m_hWnd, centre.x, centre.y), m_colours[path]))
                << nsWin::WideToUtf8(path);
        }
        EXPECT_EQ(shown, expected);
    }

    testsupport::ScratchFolder m_media{L"strip loading"};
    std::map<std::wstring, COLORREF> m_colours;
    SSkinFolder m_skin;
    CTestSettings m_settings{m_skin.Path()};
    CRecordingExecutive m_executive;
    CHostWindow m_host;
    CSkinSlideListCtrl* m_strip = nullptr;
};

} // namespace

TEST_F(SlideStripLoading, SlidesComeInOrderWithTheirOwnPictures)
{
    const std::vector<std::wstring> paths = Paths({0, 1, 2, 3, 4, 5, 6, 7});
    m_strip->AddFiles(paths);
    // The slides are there at once; their pictures follow.
    EXPECT_EQ(m_strip->Model().SlideCount(), paths.size());
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.back().name, L"OnCmdAddItemRet");
    ASSERT_TRUE(WaitForSlidePictures(*m_strip));
    ExpectOwnPictures(paths);
}

TEST_F(SlideStripLoading, DeletingInsertingAndClearingWhilePicturesAreMadeLeavesEachSlideItsOwn)
{
    m_strip->AddFiles(Paths({0, 1, 2, 3, 4}));
    // While they load: the second goes, two are dropped before the first, one more is added.
    m_strip->RemoveItem(1);
    ::SendMessageW(
        m_strip->m_hWnd, WM_DROPFILES,
        reinterpret_cast<WPARAM>(MakeFileListBlock(Paths({6, 5}), Centre(m_strip->Model().Slots()[0].slideBox))), 0);
    m_strip->AddFiles(Paths({7}));
    ASSERT_TRUE(WaitForSlidePictures(*m_strip));
    // Dropped names land in the drag's order.
    ExpectOwnPictures(Paths({6, 5, 0, 2, 3, 4, 7}));

    // Cleared while loading, then filled again: nothing of the first load lands.
    m_strip->AddFiles(Paths({0, 1, 2}));
    m_strip->ResetAll();
    m_strip->AddFiles(Paths({3}));
    ASSERT_TRUE(WaitForSlidePictures(*m_strip));
    ExpectOwnPictures(Paths({3}));
    for (size_t i = m_strip->Model().SlideCount(); i < m_strip->Model().Count(); ++i)
        EXPECT_FALSE(m_strip->Model().Slots()[i].slidePicture) << "an empty slot shows no picture";
}

TEST_F(SlideStripLoading, APictureThatCannotBeReadStaysASlideWithoutAPicture)
{
    const std::wstring broken = m_media.File(L"broken.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(broken, std::string("\xFF\xD8\xFF\xE0 not a picture", 20)));
    m_strip->AddFiles({broken, m_media.File(kPictures[2].name)});
    ASSERT_TRUE(WaitForSlidePictures(*m_strip));
    const auto& slots = m_strip->Model().Slots();
    ASSERT_TRUE(m_strip->Model().HoldsSlide(0));
    EXPECT_EQ(m_strip->Storyboard().Slides()[0].path, broken) << "kept: the production names it when it cannot read it";
    EXPECT_FALSE(slots[0].slidePicture);
    EXPECT_TRUE(slots[1].slidePicture);
}
