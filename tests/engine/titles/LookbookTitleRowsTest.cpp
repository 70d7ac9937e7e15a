// The look tool's title rows: one row per title of a template folder, frames taken on the title's
// own clock, and the four-column sheet they make.
#include "tools/lookbook/LookbookTitleRows.h"

#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "tests/support/TestFiles.h"
#include "tools/lookbook/LookbookSheet.h"

namespace {

constexpr int kRowsWidth = 320;
constexpr int kRowsHeight = 180;

size_t CountDifferentPixels(const CFrameCanvas& a, const CFrameCanvas& b)
{
    GdiFlush();
    size_t count = 0;
    for (size_t i = 0; i < a.PixelCount(); ++i)
        count += (a.Bits()[i] & 0xFFFFFF) != (b.Bits()[i] & 0xFFFFFF);
    return count;
}

class LookbookTitleRows : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    CTitleRows rows{testsupport::ProgramFolder() + L"template"};
};

TEST_F(LookbookTitleRows, OneRowPerTitleOfTheCollectionWithItsGroup)
{
    const SC_Profile_Templates store(testsupport::ProgramFolder() + L"template");
    ASSERT_EQ(rows.RowCount(), static_cast<int>(store.titles.titles.size()));
    ASSERT_GE(rows.RowCount(), 6);
    int row = 0;
    for (const SC_Title_Profile& title : store.titles.titles) {
        EXPECT_EQ(rows.RowLabel(row), std::to_wstring(title.id) + L"  " + title.description);
        std::wstring group;
        for (const SC_Title_Group& candidate : store.titles.groups)
            if (candidate.id == title.groupId)
                group = candidate.description;
        ASSERT_FALSE(group.empty()) << title.id;
        EXPECT_EQ(rows.RowNote(row).rfind(group + L", " + std::to_wstring(title.totalTimeMs) + L" ms", 0), 0u)
            << testing::PrintToString(rows.RowNote(row));
        ++row;
    }
}

// Every default title changes between its first and its last frame; a row that ignored the
// fraction would draw the same frame twice.
TEST_F(LookbookTitleRows, FramesFollowTheFractionOfTheTitle)
{
    CFrameCanvas first(kRowsWidth, kRowsHeight);
    CFrameCanvas last(kRowsWidth, kRowsHeight);
    CFrameCanvas black(kRowsWidth, kRowsHeight);
    for (int row = 0; row < rows.RowCount(); ++row) {
        SCOPED_TRACE(testing::PrintToString(rows.RowLabel(row)));
        ASSERT_TRUE(rows.RenderAt(row, 0.0, first));
        ASSERT_TRUE(rows.RenderAt(row, 1.0, last));
        EXPECT_GT(CountDifferentPixels(first, black), first.PixelCount() / 2); // the background is drawn
        EXPECT_GT(CountDifferentPixels(first, last), first.PixelCount() / 200);
    }
}

TEST_F(LookbookTitleRows, SheetOfFourColumns)
{
    const std::vector<double> expected = {0.0, 0.25, 0.5, 1.0};
    EXPECT_EQ(TitleSheetFractions(), expected);
    testsupport::ScratchFolder scratch(L"lookbook-titles");
    SLookbookLayout layout;
    layout.renderWidth = kRowsWidth;
    layout.renderHeight = kRowsHeight;
    layout.fractions = TitleSheetFractions();
    std::wstring error;
    ASSERT_TRUE(WriteLookbookSheet({&rows}, layout, scratch.File(L"titles.png"), error))
        << testing::PrintToString(error);
    const std::unique_ptr<Gdiplus::Bitmap> sheet = LoadPictureFile(scratch.File(L"titles.png"));
    ASSERT_NE(sheet, nullptr);
    // A row per title; four cells after the label column (as wide as a cell), not five.
    EXPECT_GT(static_cast<int>(sheet->GetHeight()), rows.RowCount() * layout.cellHeight);
    EXPECT_GT(static_cast<int>(sheet->GetWidth()), 5 * layout.cellWidth);
    EXPECT_LT(static_cast<int>(sheet->GetWidth()), 6 * layout.cellWidth);
}

TEST(LookbookTitleRowsOfEmptyFolder, HaveNoRows)
{
    const nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder empty(L"lookbook-empty");
    const CTitleRows rows(empty.Path());
    EXPECT_EQ(rows.RowCount(), 0);
}

} // namespace
