// The storyboard on its own: what it holds, the items it gives production and the project
// file, and the notices that tell the windows what changed.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/storyboard/Storyboard.h"

using namespace nsStoryboard;

namespace {

// Exercises CStoryboard directly, without a project file or a window. Each notice case makes one
// change to a storyboard prepared by Fill and compares the notice with the expected part, kind,
// index and count. CRecordingObserver keeps a copy of each notice, so the tests can look at them
// after the call has returned. The other tests cover refused changes, clearing, observers that
// leave while they are told, the items made for production with their transitions, and how a title
// is made and kept.
bool Same(const RECT& a, const RECT& b)
{
    // RECT has no comparison of its own, so the Windows call compares the four edges.
    return EqualRect(&a, &b) != FALSE;
}

class CRecordingObserver final : public IStoryboardObserver {
public:
    void OnStoryboardChanged(const SStoryboardChange& change) override { changes.push_back(change); }
    std::vector<SStoryboardChange> changes;
};

using EPart = EStoryboardPart;
using EKind = EStoryboardChange;

// One change to the storyboard that Fill makes, and the notice it must cause. The expected
// positions are counted against the three slides and two songs that are there beforehand.
struct SNoticeCase {
    const char* name;
    void (*act)(CStoryboard&);
    EPart part;
    EKind kind;
    // The first position touched; for an insertion it is where the first new entry lands. A Reset
    // carries 0 here and in count.
    size_t index;
    size_t count;
};

// A storyboard of a title, three slides and two music files.
void Fill(CStoryboard& board)
{
    // The slides get positions 0 to 2 and the songs 0 and 1. The notice cases rely on these
    // numbers, so another entry here would shift the expected indexes.
    board.SetPictureTitle(L"C:\\t.jpg", 640, 480);
    board.AddSlide({SlotPicture, L"C:\\a.jpg", 1});
    board.AddSlide({SlotVideo, L"C:\\b.mp4", 2});
    board.AddSlide({SlotPicture, L"C:\\c.jpg", 3});
    board.AddMusic({L"C:\\1.mp3", L"C:\\2.mp3"});
}

class StoryboardNotices : public testing::TestWithParam<SNoticeCase> {};

TEST_P(StoryboardNotices, TellWhatChangedAfterTheChange)
{
    const SNoticeCase& c = GetParam();
    CStoryboard board;
    // Filled before the observers are added, so the notices of filling are not counted.
    Fill(board);
    CRecordingObserver first;
    CRecordingObserver second;
    board.AddObserver(&first);
    board.AddObserver(&second);
    board.AddObserver(&first); // once is enough
    c.act(board);
    // A change that touches several entries still gives one notice, and the observer added twice
    // hears it once.
    ASSERT_EQ(first.changes.size(), 1u);
    ASSERT_EQ(second.changes.size(), 1u);
    const SStoryboardChange& change = first.changes[0];
    EXPECT_EQ(change.part, c.part);
    EXPECT_EQ(change.kind, c.kind);
    EXPECT_EQ(change.index, c.index);
    EXPECT_EQ(change.count, c.count);
    board.RemoveObserver(&first);
    // Serves as a second change after each case; the cases all leave at least one song to clear.
    board.ClearMusic();
    EXPECT_EQ(first.changes.size(), 1u) << "a removed observer hears no more";
    EXPECT_EQ(second.changes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StoryboardNotices,
    testing::Values(
        SNoticeCase{"Title", [](CStoryboard& b) { b.SetTitleProfile(SC_Title_Profile{}); }, EPart::Title, EKind::Reset,
                    0, 0},
        SNoticeCase{"TitleCleared", [](CStoryboard& b) { b.ClearTitle(); }, EPart::Title, EKind::Reset, 0, 0},
        SNoticeCase{"Appended",
                    [](CStoryboard& b) {
                        // Three slides are there, so the new one lands at index 3.
                        b.AddSlide({SlotVideo, L"C:\\d.mp4", 4});
                    },
                    EPart::Slides, EKind::Inserted, 3, 1},
        SNoticeCase{"InsertedWithoutTheNonMedia",
                    [](CStoryboard& b) {
                        // The empty slot in the middle is dropped and the two media close up, so
                        // the notice says 2 slides from index 1, not 3.
                        b.InsertSlides(1, {{SlotPicture, L"C:\\x.jpg", 5},
                                           {SlotEmpty, L"C:\\n.txt", 5},
                                           {SlotVideo, L"C:\\y.mp4", 5}});
                    },
                    EPart::Slides, EKind::Inserted, 1, 2},
        SNoticeCase{"InsertedPastTheEnd",
                    [](CStoryboard& b) {
                        // Position 9 lies beyond the three slides, so the slide goes to the end,
                        // and the notice gives the real index 3 instead of the 9 asked for.
                        b.InsertSlides(9, {{SlotPicture, L"C:\\x.jpg", 5}});
                    },
                    EPart::Slides, EKind::Inserted, 3, 1},
        SNoticeCase{"Removed", [](CStoryboard& b) { b.RemoveSlide(1); }, EPart::Slides, EKind::Removed, 1, 1},
        SNoticeCase{"Edited", [](CStoryboard& b) { b.SetSlidePath(2, L"C:\\turned.jpg"); }, EPart::Slides, EKind::Path,
                    2, 1},
        SNoticeCase{"Transition", [](CStoryboard& b) { b.SetTransition(0, 9); }, EPart::Slides, EKind::Transition, 0,
                    1},
        SNoticeCase{"SlidesCleared", [](CStoryboard& b) { b.ClearSlides(); }, EPart::Slides, EKind::Reset, 0, 0},
        SNoticeCase{"MusicAdded",
                    [](CStoryboard& b) {
                        // Two songs are there already, so the new pair starts at index 2 and is
                        // told in one notice.
                        b.AddMusic({L"C:\\3.mp3", L"C:\\4.mp3"});
                    },
                    EPart::Music, EKind::Inserted, 2, 2},
        SNoticeCase{"MusicRemoved", [](CStoryboard& b) { b.RemoveMusic(0); }, EPart::Music, EKind::Removed, 0, 1}),
    [](const testing::TestParamInfo<SNoticeCase>& info) { return info.param.name; });

// What changes nothing says nothing: the windows would repaint and move for no change.
TEST(Storyboard, ARefusedChangeTellsNothing)
{
    CStoryboard board;
    Fill(board);
    CRecordingObserver observer;
    board.AddObserver(&observer);
    // A refused slide is answered with SIZE_MAX, because 0 would be a valid position.
    EXPECT_EQ(board.AddSlide({SlotEmpty, L"C:\\n.txt", 1}), SIZE_MAX);
    EXPECT_EQ(board.InsertSlides(0, {{SlotEmpty, L"C:\\n.txt", 1}}), 0u);
    // Three slides have the indexes 0 to 2 and two songs 0 and 1, so 3 and 2 are the first values
    // out of range.
    EXPECT_FALSE(board.RemoveSlide(3));
    EXPECT_FALSE(board.RemoveMusic(2));
    // An index out of range is ignored by the setters as well, without a notice.
    board.SetSlidePath(3, L"C:\\x.jpg");
    board.SetTransition(7, 1);
    board.AddMusic({});
    EXPECT_TRUE(observer.changes.empty());
    EXPECT_EQ(board.SlideCount(), 3u);
    EXPECT_EQ(board.Music().size(), 2u);
}

TEST(Storyboard, ClearEmptiesEachPartAndTellsEach)
{
    CStoryboard board;
    Fill(board);
    CRecordingObserver observer;
    board.AddObserver(&observer);
    // Gives one Reset for each part, in the order title, slides, music, which the checks below
    // pin.
    board.Clear();
    EXPECT_FALSE(board.HasTitle());
    EXPECT_EQ(board.SlideCount(), 0u);
    EXPECT_TRUE(board.Music().empty());
    ASSERT_EQ(observer.changes.size(), 3u);
    EXPECT_EQ(observer.changes[0].part, EPart::Title);
    EXPECT_EQ(observer.changes[1].part, EPart::Slides);
    EXPECT_EQ(observer.changes[2].part, EPart::Music);
    for (const SStoryboardChange& change : observer.changes)
        EXPECT_EQ(change.kind, EKind::Reset);
}

// An observer that goes while it is told (a window destroyed by what it shows) is told no more,
// and the others still are.
TEST(Storyboard, AnObserverMayGoWhileItIsTold)
{
    CStoryboard board;
    CRecordingObserver last;
    // Takes itself and the observer after it off the list while the storyboard is still telling
    // its observers. The storyboard must cope with the list changing under it, neither telling a
    // removed observer nor passing over a remaining one.
    struct CLeaving final : IStoryboardObserver {
        CStoryboard* board = nullptr;
        IStoryboardObserver* other = nullptr;
        int told = 0;
        void OnStoryboardChanged(const SStoryboardChange&) override
        {
            ++told;
            board->RemoveObserver(this);
            board->RemoveObserver(other);
        }
    } leaving;
    CRecordingObserver removed;
    leaving.board = &board;
    leaving.other = &removed;
    // The order matters: leaving is told first, so removed is gone before its turn, and last
    // stands behind both to show that the round goes on.
    board.AddObserver(&leaving);
    board.AddObserver(&removed);
    board.AddObserver(&last);
    board.AddSlide({SlotPicture, L"C:\\a.jpg", 1});
    board.AddSlide({SlotPicture, L"C:\\b.jpg", 1});
    // Two slides are added. The leaving observer hears the first, the removed one neither and the
    // last one both.
    EXPECT_EQ(leaving.told, 1);
    EXPECT_TRUE(removed.changes.empty());
    EXPECT_EQ(last.changes.size(), 2u);
}

TEST(Storyboard, SlidesAndTransitionsAsProductionTakesThem)
{
    CStoryboard board;
    board.AddSlide({SlotPicture, L"C:\\a.jpg", 4});
    board.AddSlide({SlotVideo, L"C:\\b.mp4", 17});
    std::vector<SC_Slide_Item> items;
    board.FillProjectItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, SlideTypePicture);
    // A picture gets a fixed length of 2000 ms and serves as its own first and last frame. A
    // video's item below carries a length of 0 and no first frame.
    EXPECT_EQ(items[0].durationMs, 2000);
    EXPECT_EQ(items[0].sourcePath, L"C:\\a.jpg");
    EXPECT_EQ(items[0].firstFramePath, L"C:\\a.jpg");
    EXPECT_EQ(items[0].lastFramePath, L"C:\\a.jpg");
    EXPECT_EQ(items[0].transitionKind, 4);
    EXPECT_EQ(items[1].type, SlideTypeVideo);
    EXPECT_EQ(items[1].durationMs, 0);
    EXPECT_EQ(items[1].sourcePath, L"C:\\b.mp4");
    EXPECT_TRUE(items[1].firstFramePath.empty());
    EXPECT_EQ(items[1].transitionKind, 17);

    // The transition for all: new slides take it once it is fixed and "one for all" is on.
    board.SetRandomDraw([] { return 0; });
    EXPECT_EQ(board.NextPictureTransition(), 11) << "a draw; the first fixes the id for all";
    board.SetOneTransition(true);
    // The answer lists the slides that were changed, here both.
    EXPECT_EQ(board.SetTransitionForAll(8, true), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(board.NextVideoTransition(), 8);
    // Dropping transition 5 gives 8, because the transition for all takes precedence while "one
    // for all" is on.
    EXPECT_EQ(board.DropTransition(5), 8);
    EXPECT_TRUE(board.SetTransitionForAll(9, false).empty()) << "no such template: no slide changes";
    // The id is fixed for later slides even though the existing ones were left alone: the fixed id
    // is 9 while slide 0 keeps 8.
    EXPECT_EQ(board.FixedTransition(), 9);
    EXPECT_EQ(board.Slides()[0].transitionId, 8);
}

TEST(Storyboard, TitleComesFirstWithTheTransitionForAllOrTen)
{
    CStoryboard board;
    std::vector<SC_Slide_Item> none;
    board.FillProjectItems(none);
    EXPECT_TRUE(none.empty()) << "an empty storyboard gives no item";

    board.SetPictureTitle(L"C:\\t.jpg", 1024, 768);
    board.AddSlide({SlotPicture, L"C:\\a.jpg", 4});
    std::vector<SC_Slide_Item> items;
    board.FillProjectItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, SlideTypeTitle);
    // The item refers to the storyboard's own title and does not hold a copy.
    EXPECT_EQ(items[0].titleProfile, board.Title());
    // Without a transition for all the title takes 10, whatever the first slide has; that slide's
    // own is 4.
    EXPECT_EQ(items[0].transitionKind, 10);
    board.SetOneTransition(true);
    board.SetTransitionForAll(6, true);
    // Emptied so that the indexes below belong to the second call.
    items.clear();
    board.FillProjectItems(items);
    EXPECT_EQ(items[0].transitionKind, 6);
    EXPECT_EQ(items[1].transitionKind, 6);
}

TEST(Storyboard, APictureMakesAWholeFrameTitleOfFourSeconds)
{
    CStoryboard board;
    board.SetPictureTitle(L"C:\\p.jpg", 1024, 768);
    const SC_Title_Profile& title = *board.Title();
    EXPECT_EQ(title.id, -1);
    EXPECT_EQ(title.width, 1024);
    EXPECT_EQ(title.height, 768);
    EXPECT_EQ(title.totalTimeMs, 4000);
    EXPECT_EQ(title.thumbPath, L"C:\\p.jpg");
    EXPECT_TRUE(title.texts.empty());
    ASSERT_EQ(title.images.size(), 1u);
    // The picture covers the frame from corner to corner, so its edges are the width and height
    // passed in.
    EXPECT_TRUE(Same(title.images[0].location, RECT{0, 0, 1024, 768}));
    // Stop and end both equal the total time, so the picture is there until the title is over.
    EXPECT_EQ(title.images[0].stop, 4000);
    EXPECT_EQ(title.images[0].end, 4000);
}

TEST(Storyboard, KeepsItsOwnCopyOfTheTitle)
{
    CStoryboard board;
    {
        // The profile is destroyed at the end of this block, so the title read afterwards must be
        // the storyboard's own copy.
        SC_Title_Profile title;
        title.thumbPath = L"C:\\t.jpg";
        board.SetTitleProfile(title);
    }
    ASSERT_TRUE(board.HasTitle());
    EXPECT_EQ(board.Title()->thumbPath, L"C:\\t.jpg");
    SC_Title_Profile edited;
    // Two texts are made but just the second is filled, which shows that the number of texts and
    // their places are kept.
    edited.texts.resize(2);
    edited.texts[1].content = L"zwei";
    edited.thumbPath = L"C:\\other.jpg";
    // Takes over the texts alone: the thumb of the edited profile is ignored, and the old path
    // C:\t.jpg stays.
    board.TakeEditedTexts(edited);
    ASSERT_EQ(board.Title()->texts.size(), 2u);
    EXPECT_EQ(board.Title()->texts[1].content, L"zwei");
    EXPECT_EQ(board.Title()->thumbPath, L"C:\\t.jpg");
    board.ClearTitle();
    EXPECT_FALSE(board.HasTitle());
}

} // namespace
