// The template collection the build installs in the program folder: everything it names is
// there, its fonts are usable, the twelve text styles are all in use, and the transition icons
// show their transitions.
#include "engine/titles/TemplateStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"
#include "tests/support/TestFiles.h"

namespace {

struct SPicturePixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels; // 0x00RRGGBB, top row first
};

SPicturePixels ReadPicture(const std::wstring& path)
{
    SPicturePixels result;
    const std::unique_ptr<Gdiplus::Bitmap> picture = LoadPictureFile(path);
    if (!picture)
        return result;
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (picture->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
        return result;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < width; ++x)
            result.pixels.push_back(row[x] & 0xFFFFFF);
    }
    picture->UnlockBits(&data);
    result.width = width;
    result.height = height;
    return result;
}

// The widest range any one colour channel spans over the picture.
int ChannelRange(const std::vector<DWORD>& pixels)
{
    int widest = 0;
    for (int shift : {0, 8, 16}) {
        const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end(), [shift](DWORD a, DWORD b) {
            return ((a >> shift) & 0xFF) < ((b >> shift) & 0xFF);
        });
        widest = std::max(widest, static_cast<int>((*high >> shift) & 0xFF) - static_cast<int>((*low >> shift) & 0xFF));
    }
    return widest;
}

// The mean difference of two pictures of one size, over every channel of every pixel.
double MeanDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    long long sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
    return static_cast<double>(sum) / (3.0 * static_cast<double>(a.size()));
}

class DefaultTemplates : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    SC_Profile_Templates store{testsupport::ProgramFolder() + L"template"};
};

TEST_F(DefaultTemplates, TwentyTransitionsInKindOrder)
{
    ASSERT_EQ(store.transitions.transitions.size(), 20u);
    int id = 1;
    for (const SC_Profile_Transition_Info& transition : store.transitions.transitions) {
        EXPECT_EQ(transition.id, id++);
        EXPECT_FALSE(transition.title.empty());
        EXPECT_FALSE(transition.icon.empty());
    }
    for (int kind = 1; kind <= 20; ++kind)
        EXPECT_NE(store.FindProfile(1, kind), nullptr) << kind;
}

// Each icon is a picture of its own transition's middle frame: it is there, it is not one flat
// colour (a black or failed render), and no two are alike (the same kind rendered twice).
TEST_F(DefaultTemplates, TransitionIconsShowTheirOwnTransition)
{
    std::vector<SPicturePixels> icons;
    for (const SC_Profile_Transition_Info& transition : store.transitions.transitions) {
        SCOPED_TRACE(testing::PrintToString(transition.icon));
        ASSERT_TRUE(testsupport::FileExists(transition.icon));
        icons.push_back(ReadPicture(transition.icon));
        const SPicturePixels& icon = icons.back();
        ASSERT_FALSE(icon.pixels.empty()) << "not a picture";
        EXPECT_EQ(icon.width, icons.front().width);
        EXPECT_EQ(icon.height, icons.front().height);
        EXPECT_EQ(icon.width * 9, icon.height * 16); // the shape of the 16:9 title thumbnails
        EXPECT_GE(ChannelRange(icon.pixels), 64) << "one colour";
    }
    ASSERT_EQ(icons.size(), 20u);
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            if (icons[a].pixels.size() == icons[b].pixels.size()) {
                EXPECT_GT(MeanDifference(icons[a].pixels, icons[b].pixels), 2.0)
                    << "icons " << a + 1 << " and " << b + 1;
            }
        }
}

TEST_F(DefaultTemplates, TitlesInGroupsWithEveryFileAndFont)
{
    ASSERT_GE(store.titles.titles.size(), 6u);
    const std::vector<SC_Title_Group> groups = store.GetTitleGroups();
    std::set<int> groupIds;
    for (const SC_Title_Group& group : groups)
        groupIds.insert(group.id);
    EXPECT_EQ(groupIds.size(), groups.size()); // no group twice
    std::set<int> usedGroups;
    std::set<int> styles;
    std::set<int> titleIds;
    for (const SC_Title_Profile& title : store.titles.titles) {
        EXPECT_TRUE(titleIds.insert(title.id).second) << "title id " << title.id << " twice";
        EXPECT_TRUE(groupIds.count(title.groupId)) << title.id;
        usedGroups.insert(title.groupId);
        EXPECT_GT(title.totalTimeMs, 0) << title.id;
        EXPECT_EQ(title.width, 1280) << title.id;
        EXPECT_EQ(title.height, 720) << title.id;
        EXPECT_TRUE(testsupport::FileExists(title.thumbPath)) << testing::PrintToString(title.thumbPath);
        EXPECT_FALSE(title.images.empty()) << title.id;
        for (const SC_Title_Image& image : title.images) {
            EXPECT_TRUE(testsupport::FileExists(image.path)) << testing::PrintToString(image.path);
            EXPECT_LE(image.start, image.end) << title.id;
        }
        EXPECT_FALSE(title.texts.empty()) << title.id;
        for (const SC_Title_Text& text : title.texts) {
            EXPECT_FALSE(text.font.empty()) << title.id << " " << testing::PrintToString(text.content);
            EXPECT_LE(text.start, text.stop) << title.id;
            EXPECT_LE(text.stop, text.end) << title.id;
            EXPECT_LE(text.end, title.totalTimeMs) << title.id;
            styles.insert(text.style);
        }
    }
    EXPECT_GE(usedGroups.size(), 2u);
    EXPECT_EQ(styles.size(), 12u);
}

// The thumbnail, and the title card that shows it, are the title at TitleThumbnailTime: every
// text drawn then lies whole inside the picture. The production and the previews draw a title at
// its own size and fit the whole picture into the output frame, so no frame size cuts what fits
// here.
TEST_F(DefaultTemplates, EveryTitlesThumbnailShowsItsTextsWhole)
{
    Gdiplus::Bitmap canvas(16, 16, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&canvas);
    ASSERT_FALSE(store.titles.titles.empty());
    for (const SC_Title_Profile& title : store.titles.titles) {
        const int t = TitleThumbnailTime(title.totalTimeMs);
        for (const SC_Title_Text& text : title.texts) {
            SCOPED_TRACE(testing::Message()
                         << "title " << title.id << " at " << t << " ms: " << testing::PrintToString(text.content));
            const Gdiplus::RectF box = TitleTextBoxAt(graphics, text, t, title.width, title.height);
            if (box.Width <= 0 || box.Height <= 0)
                continue; // not shown at that moment
            EXPECT_GE(box.X, 0.0f);
            EXPECT_GE(box.Y, 0.0f);
            EXPECT_LE(box.GetRight(), static_cast<float>(title.width));
            EXPECT_LE(box.GetBottom(), static_cast<float>(title.height));
        }
    }
}

} // namespace

namespace {

TEST(TemplateStoreInstance, OneStoreLoadedFromTheProgramFolder)
{
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(SC_Profile_Templates::GetInstance(), store);
    EXPECT_EQ(store->TemplateFolder(), testsupport::ProgramFolder() + L"template\\");
    EXPECT_EQ(store->transitions.transitions.size(), 20u);
    EXPECT_NE(store->FindTitle(1), nullptr);
}

} // namespace
