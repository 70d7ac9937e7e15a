// The storyboard's models: slot and block geometry, transition ids, selection through removals,
// and the export of slide items as production and the project file take them.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/storyboard/Storyboard.h"
#include "shell/views/storyboard/MusicStripModel.h"
#include "shell/views/storyboard/SlideStripModel.h"
#include "shell/views/storyboard/TemplatePageLayout.h"

using namespace nsStoryboard;

namespace {

// "FirstItem" 10,10,100,75 and "SecondItem" 115,30,30,30 on a strip 700 pixels wide, over a
// storyboard of its own.
struct SStrip {
    explicit SStrip(int width = 700)
    {
        strip.Layout(RECT{10, 10, 110, 85}, RECT{115, 30, 145, 60}, width);
        board.SetRandomDraw([] { return 0; });
    }
    CStoryboard board;
    CSlideStripModel strip{board};
};

bool Same(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

// Blocks of 80 x 60 from x = 10 on a page of the given width, over a storyboard of their own.
struct SMusicStrip {
    explicit SMusicStrip(int page)
    {
        music.SetTemplate(RECT{10, 5, 90, 65});
        music.SetPageWidth(page);
    }
    CStoryboard board;
    CMusicStripModel music{board};
};

TEST(SlideStripModel, SkinTemplatesGiveGapPitchAndPrefilledSlots)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    EXPECT_EQ(strip.Gap(), 5);
    EXPECT_EQ(strip.UnitWidth(), 135);
    EXPECT_EQ(strip.Pitch(), 140);
    EXPECT_EQ(strip.Count(), 5u);
    EXPECT_EQ(strip.PrefilledCount(), 5u);
    EXPECT_TRUE(Same(strip.Slots()[2].slideBox, RECT{290, 10, 390, 85}));
    EXPECT_TRUE(Same(strip.Slots()[2].transitionBox, RECT{395, 30, 425, 60}));
    EXPECT_EQ(strip.TotalWidth(), 5 + 5 * 140);
}

TEST(SlideStripModel, FillingTheLastSlotAppendsOneAndScrollsToTheEnd)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    for (int i = 0; i < 5; ++i)
        board.AddSlide({SlotPicture, L"C:\\p" + std::to_wstring(i) + L".jpg", 1});
    ASSERT_EQ(strip.Count(), 6u);
    EXPECT_TRUE(strip.NeedsScrollBar());
    // 5 + 6 × 140 = 845 wide, a page of 700: the bar's limit is 146.
    EXPECT_EQ(strip.ScrollLimit(), 146);
    EXPECT_EQ(strip.ScrollPos(), 146);
    EXPECT_EQ(strip.Slots()[0].slideBox.left, 10 - 146);
    EXPECT_EQ(strip.Slots()[5].slideBox.left, 10 + 5 * 140 - 146);
    EXPECT_FALSE(strip.HoldsSlide(5));
}

// A strip made wider or narrower: slots to its width, the slides and one empty slot after them
// kept, the position brought back inside the new limit.
TEST(SlideStripModel, ANewWidthFillsItWithSlotsAndKeepsTheSlides)
{
    struct SCase {
        int slides;
        int width;
        size_t count;
        int position; // scrolled to the end at 700, then the new width
    };
    const SCase cases[] = {
        {0, 1000, 7, 0},                    // 1000 / 140: two more empty slots, nothing to scroll
        {0, 420, 3, 0},                     // narrower: the empty slots past the end go
        {1, 1000, 7, 0},   {5, 1000, 7, 0}, // the five slides and their empty slot fit now
        {7, 1000, 8, 126},                  // 5 + 8 × 140 = 1125 over a page of 1000
        {7, 420, 8, 426},                   // the slides stay, with one empty slot after them; the position too
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slides << " slides, width " << c.width);
        SStrip fixture;
        CSlideStripModel& strip = fixture.strip;
        CStoryboard& board = fixture.board;
        for (int i = 0; i < c.slides; ++i)
            board.AddSlide({SlotPicture, L"C:\\p" + std::to_wstring(i) + L".jpg", 1});
        strip.FitWidth(c.width);
        EXPECT_EQ(strip.Count(), c.count);
        EXPECT_EQ(strip.SlideCount(), static_cast<size_t>(c.slides));
        EXPECT_EQ(strip.PageWidth(), c.width);
        EXPECT_EQ(strip.ScrollPos(), c.position);
        EXPECT_LE(strip.ScrollPos(), strip.ScrollLimit());
        // Slots stay one pitch apart from the first, which moves with the position.
        for (size_t i = 0; i < strip.Count(); ++i)
            EXPECT_EQ(strip.Slots()[i].slideBox.left, 10 + static_cast<int>(i) * 140 - strip.ScrollPos()) << i;
    }
}

struct ScrollCase {
    int code, thumb, from, to;
};

TEST(SlideStripModel, ScrollCodesMoveWithinTheLimit)
{
    const ScrollCase cases[] = {
        {SB_LINELEFT, 0, 0, 0},    {SB_LINERIGHT, 0, 0, 1},     {SB_LINERIGHT, 0, 146, 146},
        {SB_PAGERIGHT, 0, 0, 146}, {SB_PAGELEFT, 0, 100, 0},    {SB_LEFT, 0, 90, 0},
        {SB_RIGHT, 0, 0, 146},     {SB_THUMBTRACK, 77, 0, 77},  {SB_THUMBPOSITION, 12, 50, 12},
        {SB_ENDSCROLL, 0, 40, 40}, {SB_THUMBTRACK, -5, 40, 40},
    };
    for (const ScrollCase& c : cases) {
        SStrip fixture;
        CSlideStripModel& strip = fixture.strip;
        CStoryboard& board = fixture.board;
        for (int i = 0; i < 5; ++i)
            board.AddSlide({SlotPicture, L"C:\\p.jpg", 1});
        strip.OnHScroll(SB_THUMBPOSITION, c.from);
        ASSERT_EQ(strip.ScrollPos(), c.from);
        const int left = strip.Slots()[0].slideBox.left;
        strip.OnHScroll(c.code, c.thumb);
        EXPECT_EQ(strip.ScrollPos(), c.to) << "code " << c.code << " from " << c.from;
        EXPECT_EQ(strip.Slots()[0].slideBox.left, left - (c.to - c.from));
    }
}

TEST(SlideStripModel, RandomTransitionsAreNeverZero)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    board.SetRandomDraw([] { return 9; }); // 9 + 11: a remainder of 0
    EXPECT_EQ(board.NextPictureTransition(), 20);
    EXPECT_EQ(board.NextPictureTransition(), 1); // 9 + 12
    board.SetRandomDraw([] { return 19; });      // 19 + 101 = 120
    EXPECT_EQ(board.NextVideoTransition(), 20);
    board.SetRandomDraw([] { return 15; }); // 5 slots + 15
    EXPECT_EQ(board.DropTransition(strip.Count()), 20);
}

TEST(SlideStripModel, OneTransitionForAllGivesTheFixedId)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    board.SetOneTransition(true);
    board.SetTransitionForAll(7, true);
    EXPECT_EQ(board.NextPictureTransition(), 7);
    EXPECT_EQ(board.NextVideoTransition(), 7);
    EXPECT_EQ(board.DropTransition(strip.Count()), 7);
    for (int i = 0; i < 3; ++i)
        board.AddSlide({SlotPicture, L"C:\\p.jpg", 7});
    const auto changed = board.SetTransitionForAll(12, true);
    EXPECT_EQ(changed, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(board.FixedTransition(), 12);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(board.Slides()[i].transitionId, 12);
    EXPECT_TRUE(board.SetTransitionForAll(13, false).empty()) << "no such template: nothing changes";
    EXPECT_EQ(board.Slides()[0].transitionId, 12);
}

TEST(SlideStripModel, DroppedFilesGoBeforeTheTargetAndNonMediaIsSkipped)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    board.AddSlide({SlotPicture, L"C:\\a.jpg", 1});
    board.AddSlide({SlotVideo, L"C:\\b.mp4", 2});
    board.AddSlide({SlotPicture, L"C:\\c.jpg", 3});
    const RECT oldTarget = strip.Slots()[1].slideBox;
    strip.SelectAt(POINT{oldTarget.left + 5, oldTarget.top + 5});
    ASSERT_EQ(strip.Selected(), std::optional<size_t>(1));
    // A name the type manager did not make a picture or video of arrives as an empty info.
    const size_t inserted = board.InsertSlides(
        1, {{SlotPicture, L"C:\\y.jpg", 9}, {SlotEmpty, L"C:\\notes.txt", 9}, {SlotPicture, L"C:\\x.jpg", 9}});
    EXPECT_EQ(inserted, 2u);
    ASSERT_EQ(strip.Count(), 7u);
    EXPECT_EQ(board.Slides()[1].path, L"C:\\y.jpg");
    EXPECT_EQ(board.Slides()[2].path, L"C:\\x.jpg");
    EXPECT_EQ(board.Slides()[3].path, L"C:\\b.mp4");
    EXPECT_TRUE(Same(strip.Slots()[1].slideBox, oldTarget));
    EXPECT_EQ(strip.Slots()[3].slideBox.left, oldTarget.left + 2 * 140);
    EXPECT_EQ(strip.Selected(), std::optional<size_t>(3)) << "the selection stays on its slide";
    // Apply to all reaches every slide: no empty slot among them.
    EXPECT_EQ(board.SetTransitionForAll(5, true).size(), 5u);
}

// What a transition preview goes into: the next picture, the next clip itself (the preview shows
// its first frame) or, after the last slide, the skin's video picture.
TEST(SlideStripModel, ATransitionGoesIntoTheNextPictureOrClip)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    board.AddSlide({SlotPicture, L"C:\\a.jpg", 1});
    board.AddSlide({SlotVideo, L"C:\\b.mp4", 2});
    board.AddSlide({SlotPicture, L"C:\\c.jpg", 3});
    EXPECT_EQ(strip.NextPicture(0, L"C:\\Skin"), L"C:\\b.mp4");
    EXPECT_EQ(strip.NextPicture(1, L"C:\\Skin"), L"C:\\c.jpg");
    EXPECT_EQ(strip.NextPicture(2, L"C:\\Skin"), L"C:\\Skin\\VideoNormal.PNG");
}

TEST(SlideStripModel, RemovingTheSelectedSlotClearsTheSelection)
{
    for (const int extra : {0, 3}) {
        SStrip fixture;
        CSlideStripModel& strip = fixture.strip;
        CStoryboard& board = fixture.board;
        for (int i = 0; i < 4 + extra; ++i)
            board.AddSlide({SlotPicture, L"C:\\p" + std::to_wstring(i) + L".jpg", 1});
        const size_t count = strip.Count();
        const RECT box = strip.Slots()[1].slideBox;
        strip.SelectAt(POINT{box.left + 1, box.top + 1});
        ASSERT_TRUE(board.RemoveSlide(1));
        EXPECT_FALSE(strip.Selected()) << "with " << count << " slots";
        EXPECT_EQ(board.Slides()[1].path, L"C:\\p2.jpg");
        EXPECT_EQ(strip.Count(), count == strip.PrefilledCount() ? count : count - 1);
    }
}

TEST(SlideStripModel, RemovingAnEarlierSlotKeepsTheSelectionOnItsSlide)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    for (int i = 0; i < 3; ++i)
        board.AddSlide({SlotPicture, L"C:\\p" + std::to_wstring(i) + L".jpg", 1});
    const RECT box = strip.Slots()[2].slideBox;
    strip.SelectAt(POINT{box.left + 1, box.top + 1});
    ASSERT_TRUE(board.RemoveSlide(0));
    ASSERT_EQ(strip.Selected(), std::optional<size_t>(1));
    EXPECT_EQ(board.Slides()[1].path, L"C:\\p2.jpg");
    EXPECT_FALSE(board.RemoveSlide(4)) << "an empty slot is not removed";
}

TEST(SlideStripModel, ResetKeepsThePrefilledSlotsEmptyAndUnscrolled)
{
    SStrip fixture;
    CSlideStripModel& strip = fixture.strip;
    CStoryboard& board = fixture.board;
    for (int i = 0; i < 8; ++i)
        board.AddSlide({SlotVideo, L"C:\\v.mp4", 1});
    strip.SelectAt(POINT{strip.Slots()[6].slideBox.left + 1, 20});
    board.ClearSlides();
    ASSERT_EQ(strip.Count(), 5u);
    EXPECT_EQ(strip.ScrollPos(), 0);
    EXPECT_FALSE(strip.Selected());
    EXPECT_TRUE(Same(strip.Slots()[0].slideBox, RECT{10, 10, 110, 85}));
    EXPECT_EQ(strip.SlideCount(), 0u);
}

// Slides put on the storyboard by someone else (the project file, another strip) land as the
// strip's own do, and a strip laid out over a filled storyboard shows it as if they came then.
TEST(SlideStripModel, FollowsTheStoryboardWhoeverChangesIt)
{
    SStrip added;
    for (int i = 0; i < 7; ++i)
        added.board.AddSlide({SlotPicture, L"C:\\p" + std::to_wstring(i) + L".jpg", 1});
    CStoryboard filled;
    for (int i = 0; i < 7; ++i)
        filled.AddSlide({SlotPicture, L"C:\\p" + std::to_wstring(i) + L".jpg", 1});
    CSlideStripModel late(filled);
    late.Layout(RECT{10, 10, 110, 85}, RECT{115, 30, 145, 60}, 700);
    ASSERT_EQ(late.Count(), added.strip.Count());
    EXPECT_EQ(late.Count(), 8u) << "the slides and one empty slot";
    EXPECT_EQ(late.ScrollPos(), added.strip.ScrollPos());
    for (size_t i = 0; i < late.Count(); ++i)
        EXPECT_TRUE(Same(late.Slots()[i].slideBox, added.strip.Slots()[i].slideBox)) << i;
    EXPECT_TRUE(late.HoldsSlide(6));
    EXPECT_FALSE(late.HoldsSlide(7));
    EXPECT_EQ(late.SlideIn(7), nullptr);
    EXPECT_EQ(late.SlideIn(2)->path, L"C:\\p2.jpg");
}

// The picture a slot waited for is given up with the slot: the window cancels it.
TEST(SlideStripModel, ASlotThatGoesHandsBackItsPictureTicket)
{
    SStrip fixture;
    for (int i = 0; i < 3; ++i)
        fixture.board.AddSlide({SlotPicture, L"C:\\p.jpg", 1});
    for (unsigned i = 0; i < 3; ++i)
        fixture.strip.Slots()[i].pictureTicket = 40 + i;
    fixture.board.RemoveSlide(1);
    EXPECT_EQ(fixture.strip.TakeDroppedTickets(), (std::vector<unsigned>{41}));
    EXPECT_TRUE(fixture.strip.TakeDroppedTickets().empty()) << "taken once";
    fixture.board.ClearSlides();
    const std::vector<unsigned> dropped = fixture.strip.TakeDroppedTickets();
    EXPECT_EQ(std::count(dropped.begin(), dropped.end(), 40u), 1);
    EXPECT_EQ(std::count(dropped.begin(), dropped.end(), 42u), 1);
}

TEST(MusicStripModel, BlocksFollowTheTemplateWithItsLeftAsTheGap)
{
    SMusicStrip fixture(200);
    CStoryboard& board = fixture.board;
    CMusicStripModel& music = fixture.music;
    board.AddMusic({L"C:\\1.mp3", L"C:\\2.mp3", L"C:\\3.mp3"});
    ASSERT_EQ(music.Count(), 3u);
    EXPECT_TRUE(Same(music.Blocks()[0].rect, RECT{10, 5, 90, 65}));
    EXPECT_TRUE(Same(music.Blocks()[1].rect, RECT{100, 5, 180, 65}));
    EXPECT_TRUE(Same(music.Blocks()[2].rect, RECT{190, 5, 270, 65}));
    EXPECT_EQ(music.GetFiles(), (std::vector<std::wstring>{L"C:\\1.mp3", L"C:\\2.mp3", L"C:\\3.mp3"}));
    EXPECT_TRUE(music.NeedsScrollBar());
    EXPECT_EQ(music.ScrollLimit(), 71);
}

// Widened until every block fits, a scrolled strip comes back to its start.
TEST(MusicStripModel, AWidthThatHoldsEveryBlockScrollsBackToTheStart)
{
    SMusicStrip fixture(200);
    CStoryboard& board = fixture.board;
    CMusicStripModel& music = fixture.music;
    board.AddMusic({L"C:\\1.mp3", L"C:\\2.mp3", L"C:\\3.mp3"});
    ASSERT_TRUE(music.OnHScroll(SB_RIGHT, 0));
    ASSERT_EQ(music.ScrollPos(), 71);
    music.Resize(400);
    EXPECT_EQ(music.PageWidthValue(), 400);
    EXPECT_EQ(music.ScrollPos(), 0);
    EXPECT_FALSE(music.NeedsScrollBar());
    EXPECT_TRUE(Same(music.Blocks()[0].rect, RECT{10, 5, 90, 65}));
}

TEST(MusicStripModel, RemoveAllForgetsTheSelectionAndTheTooltipBlock)
{
    SMusicStrip fixture(700);
    CStoryboard& board = fixture.board;
    CMusicStripModel& music = fixture.music;
    board.AddMusic({L"C:\\1.mp3", L"C:\\2.mp3"});
    EXPECT_EQ(music.SelectAt(POINT{120, 20}), std::optional<size_t>(1));
    EXPECT_TRUE(music.ShowTipFor(music.BlockAt(POINT{120, 20})));
    EXPECT_FALSE(music.ShowTipFor(music.BlockAt(POINT{130, 30}))) << "the same block keeps the tip";
    board.ClearMusic();
    EXPECT_FALSE(music.Selected());
    EXPECT_FALSE(music.TipBlock());
    EXPECT_EQ(music.Count(), 0u);
    board.AddMusic({L"C:\\new.mp3"});
    EXPECT_FALSE(music.Blocks()[0].selected);
    EXPECT_TRUE(Same(music.Blocks()[0].rect, RECT{10, 5, 90, 65}));
}

// A file taken off the storyboard: the blocks left are laid out again from the start, and the
// selection and the tooltip's block go with the old layout.
TEST(MusicStripModel, ARemovedFileLaysTheRestOutAgain)
{
    SMusicStrip fixture(200);
    CStoryboard& board = fixture.board;
    CMusicStripModel& music = fixture.music;
    board.AddMusic({L"C:\\1.mp3", L"C:\\2.mp3", L"C:\\3.mp3"});
    ASSERT_TRUE(music.OnHScroll(SB_RIGHT, 0));
    ASSERT_TRUE(music.SelectAt(POINT{60, 20}));
    ASSERT_TRUE(music.ShowTipFor(music.BlockAt(POINT{60, 20})));
    board.RemoveMusic(1);
    ASSERT_EQ(music.Count(), 2u);
    EXPECT_EQ(music.GetFiles(), (std::vector<std::wstring>{L"C:\\1.mp3", L"C:\\3.mp3"}));
    EXPECT_EQ(music.ScrollPos(), 0);
    EXPECT_FALSE(music.Selected());
    EXPECT_FALSE(music.TipBlock());
    EXPECT_TRUE(Same(music.Blocks()[1].rect, RECT{100, 5, 180, 65}));
    EXPECT_FALSE(music.Blocks()[0].selected);
}

TEST(MusicStripModel, AClickOffEveryBlockClearsTheSelection)
{
    CStoryboard board;
    CMusicStripModel music{board};
    music.SetTemplate(RECT{10, 5, 90, 65});
    board.AddMusic({L"C:\\1.mp3", L"C:\\2.mp3"});
    music.SelectAt(POINT{20, 20});
    EXPECT_FALSE(music.SelectAt(POINT{95, 20}));
    EXPECT_FALSE(music.Blocks()[0].selected);
}

} // namespace

namespace {

TEST(TemplatePageLayout, GrowingMovesTheEdgesShrinkingLeavesThem)
{
    const RECT reference{100, 100, 640, 462};
    const RECT list{1, 34, 151, 362};
    const RECT grid{152, 34, 537, 362};
    const STemplatePageLayout grown = LayOutTemplatePage(reference, RECT{100, 100, 680, 492}, list, grid);
    EXPECT_TRUE(grown.changed);
    EXPECT_TRUE(Same(grown.groupList, RECT{1, 34, 151, 392}));
    EXPECT_TRUE(Same(grown.grid, RECT{152, 34, 577, 392}));
    for (const RECT& smaller : {RECT{100, 100, 600, 492}, RECT{100, 100, 680, 400}}) {
        const STemplatePageLayout same = LayOutTemplatePage(reference, smaller, list, grid);
        EXPECT_FALSE(same.changed);
        EXPECT_TRUE(Same(same.grid, grid));
    }
}

} // namespace
