// The template collection the build installs in the program folder: everything it names is
// there, its fonts are usable, and the twelve text styles are all in use.
#include "engine/TemplateStore.h"

#include <gtest/gtest.h>

#include <set>

#include "common/GdiplusSession.h"
#include "tests/support/TestFiles.h"

namespace {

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
