// The viewer's changes by path on real windows: what adding, refreshing and removing paths cost as
// the list grows, the selection that survives a deletion, and a refreshed picture made again from
// its file.
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "common/GdiplusSession.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>

using namespace thumbtest;

namespace {

nsWin::CGdiplusSession pathsGdiplus;

std::vector<std::wstring> EmptyPictures(const testsupport::ScratchFolder& folder, int count)
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder.File(L"photo" + std::to_wstring(i) + L".jpg"));
        testsupport::WriteBytes(paths.back(), "");
    }
    return paths;
}

struct SPathWork {
    long long add = 0;
    long long refresh = 0;
    long long remove = 0;
};

// Each step on a viewer that already shows the paths, except the first.
SPathWork MeasurePathWork(const std::vector<std::wstring>& paths)
{
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer, 640, 420);
    viewer.SetList(new CMediaFileList);
    SPathWork work;
    long long before = viewer.GetPathComparisons();
    viewer.AddPaths(paths, FALSE);
    work.add = viewer.GetPathComparisons() - before;
    EXPECT_EQ(viewer.GetEntryCount(), static_cast<int>(paths.size()));
    viewer.AddPaths(paths, FALSE); // all shown already: nothing more
    EXPECT_EQ(viewer.GetEntryCount(), static_cast<int>(paths.size()));
    before = viewer.GetPathComparisons();
    viewer.RefreshPaths(paths);
    work.refresh = viewer.GetPathComparisons() - before;
    EXPECT_EQ(viewer.GetEntryCount(), static_cast<int>(paths.size()));
    before = viewer.GetPathComparisons();
    viewer.RemovePaths(paths);
    work.remove = viewer.GetPathComparisons() - before;
    EXPECT_EQ(viewer.GetEntryCount(), 0);
    EXPECT_EQ(viewer.GetItemCount(), 0);
    EXPECT_EQ(viewer.GetList()->GetCount(), 0);
    return work;
}

} // namespace

TEST(ThumbnailPaths, AddingRefreshingAndRemovingGrowLinearlyWithThePaths)
{
    testsupport::ScratchFolder folder(L"pathwork");
    const std::vector<std::wstring> paths = EmptyPictures(folder, 4000);
    const SPathWork small = MeasurePathWork(std::vector<std::wstring>(paths.begin(), paths.begin() + 500));
    const SPathWork large = MeasurePathWork(paths);
    // Eight times the paths, at most about eight times the comparisons (a search per path would
    // make it sixty-four).
    const struct {
        const char* step;
        long long small;
        long long large;
    } steps[] = {{"add", small.add, large.add},
                 {"refresh", small.refresh, large.refresh},
                 {"remove", small.remove, large.remove}};
    for (const auto& step : steps) {
        EXPECT_GE(step.small, 0) << step.step;
        EXPECT_LE(step.large, 10 * step.small + 1000) << step.step << ": " << step.small << " then " << step.large;
    }
}

TEST(ThumbnailPaths, RowsThatStayKeepTheirSelectionAndFocusAfterADeletion)
{
    auto log = std::make_shared<SDecodeLog>();
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer, 640, 420);
    std::vector<std::wstring> paths;
    for (int i = 0; i < 10; ++i)
        paths.push_back(L"C:\\p\\" + std::to_wstring(i) + L".jpg");
    viewer.SetList(MakeList(paths, log, true));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    for (const int row : {1, 5, 8})
        viewer.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    viewer.SetItemState(8, LVIS_FOCUSED, LVIS_FOCUSED);
    viewer.DeleteItems({2, 5});
    std::vector<int> selected;
    for (int row = viewer.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = viewer.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    EXPECT_EQ(selected, (std::vector<int>{1, 6}));
    EXPECT_EQ(viewer.GetNextItem(-1, LVNI_FOCUSED), 6);
    CMediaFileList chosen;
    ASSERT_TRUE(viewer.GetSelectedFiles(&chosen));
    ASSERT_EQ(chosen.GetCount(), 2);
    EXPECT_STREQ(chosen.GetAt(0)->GetFileName(), L"C:\\p\\1.jpg");
    EXPECT_STREQ(chosen.GetAt(1)->GetFileName(), L"C:\\p\\8.jpg");
    viewer.SelectAll();
    EXPECT_EQ(viewer.GetSelectedCount(), 8u);
    EXPECT_EQ(viewer.GetNextItem(-1, LVNI_FOCUSED), 6); // the focus stays, as in a Windows list
    viewer.SelectNone();
    EXPECT_EQ(viewer.GetSelectedCount(), 0u);
}

TEST(ThumbnailPaths, ARefreshedPictureIsDecodedAgainFromItsFileNotFromTheCache)
{
    auto log = std::make_shared<SDecodeLog>();
    CCountingCache cache(nullptr);
    CMediaFileThumbnailViewer viewer;
    viewer.SetThumbnailCache(&cache);
    CViewerHost host(viewer, 640, 420);
    viewer.SetList(MakeList({L"C:\\p\\a.jpg", L"C:\\p\\b.jpg"}, log, true));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    ASSERT_EQ(log->decodes.load(), 2);
    const int lookups = cache.lookups;
    viewer.RefreshPaths({L"c:\\P\\A.JPG"}); // the case of the path does not matter
    EXPECT_FALSE(viewer.IsEntryMade(0));
    EXPECT_TRUE(viewer.IsEntryMade(1));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    EXPECT_EQ(log->decodes.load(), 3);
    EXPECT_EQ(cache.lookups.load(), lookups); // its old record was not read
    EXPECT_GE(cache.stores.load(), 3);        // the new picture is stored
    EXPECT_EQ(viewer.GetLoadedCount(), viewer.CountLiveBitmaps());
}
