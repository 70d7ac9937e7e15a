// The profile file grammar (forward-only search among siblings), duplicate and invalid ids, the
// group file, the device and format lists, and the profile accessors and map helpers.
#include <gtest/gtest.h>

#include "tests/engine/profiles/ProfileTestSupport.h"

using profiletest::Format;
using profiletest::GroupFile;
using profiletest::ProfileFile;
using profiletest::SStoreBench;

namespace {

const std::string kFullProfile =
    Format("203",
           "<name>MP4</name><desc>Common video</desc><resolution>1280x720,640x360</resolution><fps>25,29.97,30</fps>"
           "<vbr>1500kbps,2500kbps</vbr><abr>128kbps</abr><sr>44100Hz</sr><channel>1,2</channel><vquality>5</vquality>"
           "<aquality>3</aquality><vcodec>H.264</vcodec><acodec>AAC</acodec>"
           "<default><resolution>1280x720</resolution><fps>29.97</fps><vbr>2500kbps</vbr><abr>128kbps</abr>"
           "<sr>44100Hz</sr><channel>2</channel></default>",
           " icon=\"mp4\" FourCC=\"H264\" FormatType=\"video\" ovc=\"h264\" oac=\"aac\" fmt=\".mp4\"");

TEST(ProfileStoreTest, ReadsEveryAttributeChildAndDefaultInTheOrderOfTheGrammar)
{
    SStoreBench bench(L"profiles-full");
    ASSERT_TRUE(bench.Write(ProfileFile(kFullProfile), GroupFile("")));
    ASSERT_TRUE(bench.Load());
    const CConvertProfile* profile = bench.store.FindProfile(203);
    ASSERT_NE(nullptr, profile);
    const ProfileStringMap expectedValues = {{L"icon", L"mp4"},
                                             {L"FourCC", L"H264"},
                                             {L"FormatType", L"video"},
                                             {L"ovc", L"h264"},
                                             {L"oac", L"aac"},
                                             {L"fmt", L".mp4"},
                                             {L"name", L"MP4"},
                                             {L"desc", L"Common video"},
                                             {L"resolution", L"1280x720,640x360"},
                                             {L"fps", L"25,29.97,30"},
                                             {L"vbr", L"1500kbps,2500kbps"},
                                             {L"abr", L"128kbps"},
                                             {L"sr", L"44100Hz"},
                                             {L"channel", L"1,2"},
                                             {L"vquality", L"5"},
                                             {L"aquality", L"3"},
                                             {L"vcodec", L"H.264"},
                                             {L"acodec", L"AAC"}};
    EXPECT_EQ(expectedValues, profile->Values());
    const ProfileStringMap expectedDefaults = {{L"resolution", L"1280x720"}, {L"fps", L"29.97"},  {L"vbr", L"2500kbps"},
                                               {L"abr", L"128kbps"},         {L"sr", L"44100Hz"}, {L"channel", L"2"}};
    EXPECT_EQ(expectedDefaults, profile->Defaults());
    EXPECT_EQ(L"h264", profile->GetVideoCodec());
    EXPECT_EQ(L"aac", profile->GetAudioCodec());
    EXPECT_EQ(L"mp4", profile->GetIcon());
    EXPECT_EQ(L"mp4", profile->GetFormat());
    EXPECT_TRUE(bench.problems.empty());
}

struct SOrderCase {
    const char* inner;
    std::vector<std::wstring> values;   // child keys expected among the values
    std::vector<std::wstring> missing;  // child keys expected to be absent
    std::vector<std::wstring> defaults; // default keys expected
};

TEST(ProfileStoreTest, ChildrenOutOfOrderAreNotSeen)
{
    const SOrderCase cases[] = {
        // desc stands before name: the search for desc starts after name
        {"<desc>d</desc><name>n</name>", {L"name"}, {L"desc"}, {}},
        // a default that stands before the last child found is not seen
        {"<name>n</name><default><fps>25</fps></default><acodec>AAC</acodec>", {L"name", L"acodec"}, {}, {}},
        // inside default, sr before resolution: only the later one is read
        {"<name>n</name><default><sr>48000Hz</sr><resolution>640x360</resolution></default>",
         {L"name"},
         {},
         {L"resolution"}},
        // no children at all: attributes only
        {"", {}, {L"name", L"desc"}, {}},
        // unknown elements between known ones are passed over
        {"<name>n</name><note>x</note><fps>30</fps><default><channel>2</channel></default>",
         {L"name", L"fps"},
         {L"note"},
         {L"channel"}},
    };
    for (const SOrderCase& test : cases) {
        SCOPED_TRACE(test.inner);
        SStoreBench bench(L"profiles-order");
        ASSERT_TRUE(bench.Write(ProfileFile(Format("9", test.inner)), GroupFile("")));
        ASSERT_TRUE(bench.Load());
        const CConvertProfile* profile = bench.store.FindProfile(9);
        ASSERT_NE(nullptr, profile);
        for (const std::wstring& key : test.values)
            EXPECT_EQ(1u, profile->Values().count(key)) << key;
        for (const std::wstring& key : test.missing)
            EXPECT_EQ(0u, profile->Values().count(key)) << key;
        std::vector<std::wstring> defaults;
        for (const auto& [key, value] : profile->Defaults())
            defaults.push_back(key);
        EXPECT_EQ(test.defaults, defaults);
        // The six attributes are always stored, empty when absent.
        EXPECT_EQ(1u, profile->Values().count(L"FourCC"));
        EXPECT_EQ(L"", profile->GetValue(L"FourCC"));
    }
}

TEST(ProfileStoreTest, ADuplicateIdIsReportedOnceAndTheFirstProfileStays)
{
    SStoreBench bench(L"profiles-duplicate");
    ASSERT_TRUE(bench.Write(ProfileFile(Format("7", "<name>first</name>") + Format("8", "<name>other</name>") +
                                        Format("7", "<name>second</name>")),
                            GroupFile("")));
    ASSERT_TRUE(bench.Load());
    ASSERT_EQ(1u, bench.problems.size());
    EXPECT_NE(std::wstring::npos, bench.problems[0].find(L"7"));
    EXPECT_NE(std::wstring::npos, bench.problems[0].find(L"Profile.xml"));
    EXPECT_EQ(2u, bench.store.Profiles().size());
    EXPECT_EQ(L"first", bench.store.FindProfile(7)->GetValue(L"name"));
}

TEST(ProfileStoreTest, ProfilesThatCannotProduceAreReportedOnceAndLeftOut)
{
    const struct {
        const char* attributes;
        const char* inner;
        const wchar_t* reason;
    } cases[] = {
        {" ovc=\"xvid\" oac=\"mp3\"", "", L"container"},
        {" ovc=\"xvid\" oac=\"mp3\" fmt=\".\"", "", L"container"},
        {" ovc=\"\" oac=\"mp3\" fmt=\".avi\"", "", L"codec"},
        {" ovc=\"xvid\" fmt=\".avi\"", "", L"codec"},
        {"", "<resolution>640x480,1280*720</resolution>", L"\"1280*720\" is not W x H"},
        {"", "<resolution>640x480,x720</resolution>", L"\"x720\" is not W x H"},
        {"", "<resolution>640x480,0x720</resolution>", L"\"0x720\" is not W x H"},
        {"", "<default><resolution>big</resolution></default>", L"default frame size \"big\""},
        {"", "<resolution>640x480</resolution><default><resolution>320x240</resolution></default>",
         L"default resolution \"320x240\" is not in its list"},
        {"", "<fps>25,30</fps><default><fps>60</fps></default>", L"default fps \"60\" is not in its list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        SCOPED_TRACE(c.attributes);
        SStoreBench bench(L"profiles-unusable");
        ASSERT_TRUE(
            bench.Write(ProfileFile(Format("41", c.inner, c.attributes) +
                                    Format("42", "<resolution>640x480</resolution><fps>25,30</fps>"
                                                 "<default><resolution>640x480</resolution><fps>30</fps></default>")),
                        GroupFile("")));
        ASSERT_TRUE(bench.Load());
        EXPECT_EQ(nullptr, bench.store.FindProfile(41));
        EXPECT_NE(nullptr, bench.store.FindProfile(42));
        ASSERT_EQ(1u, bench.problems.size());
        EXPECT_NE(std::wstring::npos, bench.problems[0].find(L"profile id 41 is left out"))
            << bench.problems[0].c_str();
        EXPECT_NE(std::wstring::npos, bench.problems[0].find(c.reason)) << bench.problems[0].c_str();
    }
}

TEST(ProfileStoreTest, ElementsWithoutAUsableIdAreDropped)
{
    SStoreBench bench(L"profiles-ids");
    ASSERT_TRUE(bench.Write(ProfileFile("<format><name>no id</name></format>" + Format("0", "") + Format("abc", "") +
                                        Format("-4", "") + Format("12", "<name>kept</name>") + "<other id=\"13\"/>"),
                            GroupFile("")));
    ASSERT_TRUE(bench.Load());
    ASSERT_EQ(1u, bench.store.Profiles().size());
    EXPECT_EQ(L"kept", bench.store.FindProfile(12)->GetValue(L"name"));
    EXPECT_TRUE(bench.problems.empty());
}

TEST(ProfileStoreTest, GroupsListKnownIdsInTheirOrderAndSkipUnknownAndEmptyOnes)
{
    SStoreBench bench(L"profiles-groups");
    ASSERT_TRUE(bench.Write(ProfileFile(Format("3", "<name>Three</name><desc>third</desc>", " icon=\"i3\"") +
                                        Format("4", "<name>Four</name>", " icon=\"i4\"")),
                            GroupFile("<Group icon=\"g1\" title=\"Phones\" subitems=\"4, 3, ,99,x,\"/>"
                                      "<Group icon=\"g2\" title=\"Empty\" subitems=\"\"/>"
                                      "<Group title=\"Unknown only\" subitems=\"98,99\"/>")));
    ASSERT_TRUE(bench.Load());
    const std::vector<SProfileGroup>& groups = bench.store.GetGroups(nullptr);
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ(L"g1", groups[0].icon);
    EXPECT_EQ(L"Phones", groups[0].title);
    ASSERT_EQ(2u, groups[0].items.size());
    EXPECT_EQ(4u, groups[0].items[0].profileId);
    EXPECT_EQ(L"i4", groups[0].items[0].icon);
    EXPECT_EQ(L"Four", groups[0].items[0].name);
    EXPECT_EQ(L"", groups[0].items[0].desc);
    EXPECT_EQ(3u, groups[0].items[1].profileId);
    EXPECT_EQ(L"third", groups[0].items[1].desc);
    EXPECT_TRUE(groups[1].items.empty());
    EXPECT_TRUE(groups[2].items.empty());
    EXPECT_TRUE(bench.problems.empty());
}

TEST(ProfileStoreTest, DeviceAndFormatListsSplitOnTheFormatGroupTitles)
{
    SStoreBench bench(L"profiles-categories");
    ASSERT_TRUE(
        bench.Write(ProfileFile(Format("1", "")),
                    GroupFile("<Group title=\"Phones\" subitems=\"1\"/><Group title=\"hd video\" subitems=\"1\"/>"
                              "<Group title=\"TV\" subitems=\"1\"/><Group title=\"COMMON VIDEO\" subitems=\"1\"/>"
                              "<Group title=\"HD Videos\" subitems=\"1\"/>")));
    ASSERT_TRUE(bench.Load());
    auto titles = [](const std::vector<SProfileGroup>& groups) {
        std::vector<std::wstring> result;
        for (const SProfileGroup& group : groups)
            result.push_back(group.title);
        return result;
    };
    EXPECT_EQ((std::vector<std::wstring>{L"Phones", L"TV", L"HD Videos"}), titles(bench.store.GetGroups(L"device")));
    EXPECT_EQ((std::vector<std::wstring>{L"hd video", L"COMMON VIDEO"}), titles(bench.store.GetGroups(L"FORMAT")));
    EXPECT_EQ(5u, bench.store.GetGroups(nullptr).size());
    // Another category returns all groups and leaves the last filtered list as it was.
    const std::vector<SProfileGroup>& filtered = bench.store.GetGroups(L"Format");
    EXPECT_EQ(5u, bench.store.GetGroups(L"Other").size());
    EXPECT_EQ(2u, filtered.size());
}

TEST(ProfileStoreTest, LoadFailsWithoutEitherFileOrWithoutProfiles)
{
    {
        SStoreBench bench(L"profiles-nogroups");
        ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Profile.xml"), ProfileFile(Format("1", ""))));
        EXPECT_FALSE(bench.Load());
    }
    {
        SStoreBench bench(L"profiles-noprofiles");
        ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Group.xml"), GroupFile("")));
        EXPECT_FALSE(bench.Load());
        EXPECT_TRUE(bench.store.GetGroups(nullptr).empty()); // the group file is not read at all
    }
    {
        SStoreBench bench(L"profiles-empty");
        ASSERT_TRUE(bench.Write(ProfileFile(""), GroupFile("")));
        EXPECT_FALSE(bench.Load());
    }
    {
        SStoreBench bench(L"profiles-noroot");
        ASSERT_TRUE(bench.Write("<profiles>" + Format("1", "") + "</profiles>", GroupFile("")));
        EXPECT_FALSE(bench.Load());
    }
}

TEST(ProfileStoreTest, MalformedFilesReadAsEmptyDocuments)
{
    SStoreBench bench(L"profiles-malformed");
    ASSERT_TRUE(bench.Write(ProfileFile(Format("1", "<name>x</nam>")), "<Groups><Group title=\"a\"></Groups>"));
    EXPECT_FALSE(bench.Load());
    EXPECT_TRUE(bench.store.Profiles().empty());

    ProfileMap profiles;
    std::vector<SProfileGroup> groups;
    ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Good.xml"), ProfileFile(Format("5", ""))));
    EXPECT_EQ(1, ReadProfileFile(bench.folder.File(L"Good.xml"), profiles, nullptr, {}));
    EXPECT_EQ(1, ReadGroupFile(bench.folder.File(L"Group.xml"), profiles, groups));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(0, ReadGroupFile(bench.folder.File(L"Missing.xml"), profiles, groups));
    EXPECT_EQ(0, ReadProfileFile(bench.folder.File(L"Missing.xml"), profiles, nullptr, {}));
}

TEST(ConvertProfileTest, FirstValueWinsAndFormatLosesEveryDot)
{
    CConvertProfile profile(1);
    profile.AddValue(L"fmt", L"m.p4");
    profile.AddValue(L"fmt", L"avi");
    profile.AddDefault(L"fps", L"25");
    profile.AddDefault(L"fps", L"30");
    EXPECT_EQ(L"mp4", profile.GetFormat());
    EXPECT_EQ(L"25", profile.GetDefault(L"fps"));
    EXPECT_EQ(L"", profile.GetVideoCodec());
    EXPECT_EQ(L"", CConvertProfile(2).GetFormat());
}

TEST(ConvertProfileTest, MapHelpersCopyAndReadNumbers)
{
    ProfileStringMap target = {{L"fps", L"25"}, {L"keep", L"k"}};
    CopyStringMap({{L"fps", L"29.97"}, {L"channel", L"2.9"}}, target);
    EXPECT_EQ((ProfileStringMap{{L"fps", L"29.97"}, {L"keep", L"k"}, {L"channel", L"2.9"}}), target);
    EXPECT_FLOAT_EQ(29.97f, GetProfileFps(target));
    EXPECT_EQ(2, GetProfileChannels(target));
    EXPECT_EQ(0, GetProfileChannels({}));
    EXPECT_EQ(0.0f, GetProfileFps({}));
    EXPECT_EQ(0, GetProfileChannels({{L"channel", L"stereo"}}));
    EXPECT_EQ(0, GetProfileChannels({{L"channel", L"1e20"}}));
}

} // namespace
