// The export's output settings from a profile: every shipped profile with its defaults, and the
// cases of lists, defaults and texts that do not fit.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "shell/views/export/ExportCodecInfo.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"

namespace {

using nsExport::EExportProblem;

// The leading decimal number of a text ("1500kbps" gives 1500).
int Leading(const std::wstring& text)
{
    // Reading stops at the first character that is no digit, so "29.97" gives 29; an empty text
    // gives 0.
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// Each shipped profile id becomes a test of its own, so one failing profile does not hide the
// others.
class EveryShippedProfile : public testing::TestWithParam<uint32_t> {};

TEST_P(EveryShippedProfile, FillsTheRecordFromItsDefaults)
{
    std::string problem;
    CConvertProfileStore* store = profile_runs::ShippedProfileStore(&problem);
    ASSERT_NE(nullptr, store) << problem;
    const CConvertProfile* profile = store->FindProfile(GetParam());
    ASSERT_NE(nullptr, profile);

    SCodecInfo codec;
    // The profile supplies codecs and format, the selection supplies the choices a user would
    // make; here these are the profile's defaults, with 1 as the quality that is checked below.
    ASSERT_EQ(EExportProblem::None,
              nsExport::FillCodecInfo(nsExport::ReadExportProfile(*profile),
                                      nsExport::DefaultSelection(*profile, L"C:\\Videos\\", L"My Video", 1), codec));

    EXPECT_EQ(profile->GetValue(L"ovc"), codec.videoCodec);
    EXPECT_EQ(profile->GetValue(L"oac"), codec.audioCodec);
    // The format may be stored with a leading dot, while the record's extension has none.
    std::wstring format = profile->GetValue(L"fmt");
    if (!format.empty() && format[0] == L'.')
        format.erase(0, 1);
    EXPECT_EQ(format, codec.extension);
    EXPECT_EQ(L"C:\\Videos\\My Video." + format, std::wstring(codec.outputPath));

    // The text is width, x, height: for "1280x720" the x is at index 4, and reading goes on behind
    // it for the height.
    const std::wstring size = profile->GetDefault(L"resolution");
    const size_t x = size.find(L'x');
    ASSERT_NE(std::wstring::npos, x) << size;
    EXPECT_EQ(Leading(size), codec.width);
    EXPECT_EQ(Leading(size.substr(x + 1)), codec.height);
    // Equality alone would not be enough: a missing default reads as 0 on both sides, so the
    // values must also be positive.
    EXPECT_GT(codec.width, 0);
    EXPECT_GT(codec.height, 0);
    EXPECT_EQ(Leading(profile->GetDefault(L"vbr")), codec.videoBitrate);
    EXPECT_EQ(static_cast<float>(Leading(profile->GetDefault(L"abr"))), codec.audioBitrate);
    EXPECT_EQ(Leading(profile->GetDefault(L"sr")), codec.sampleRate);
    EXPECT_EQ(static_cast<float>(Leading(profile->GetDefault(L"fps"))), codec.frameRate);
    EXPECT_EQ(Leading(profile->GetDefault(L"channel")), codec.channels);
    EXPECT_GT(codec.videoBitrate, 0);
    EXPECT_GT(codec.audioBitrate, 0.0f);
    EXPECT_GT(codec.sampleRate, 0);
    EXPECT_GT(codec.frameRate, 0.0f);
    EXPECT_EQ(1, codec.quality);
    EXPECT_EQ(0, codec.uploadFlag);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryShippedProfile, testing::ValuesIn(profile_runs::ShippedProfileIds()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             // Google Test allows only letters, digits and underscores in these
                             // names, so the id gets a plain prefix.
                             return "id" + std::to_string(info.param);
                         });

// Builds a small profile in memory, in which only the resolution list, its default and the frame
// rate vary. The remaining values are valid, so a test that changes one of the three sees the
// effect of that one alone.
CConvertProfile MakeProfile(const std::wstring& resolution, const std::wstring& defaultResolution,
                            const std::wstring& fps = L"29.97")
{
    CConvertProfile profile(7);
    profile.AddValue(L"ovc", L"x264");
    profile.AddValue(L"oac", L"aac");
    // The second dot is deliberate: the expected extension is "mp4", so dots inside the format go
    // as well as the leading one.
    profile.AddValue(L"fmt", L".m.p4");
    profile.AddValue(L"resolution", resolution);
    profile.AddValue(L"vbr", L"800kbps,1500kbps");
    profile.AddValue(L"abr", L"128kbps");
    profile.AddValue(L"sr", L"44100Hz,48000Hz");
    profile.AddDefault(L"resolution", defaultResolution);
    profile.AddDefault(L"vbr", L"1500kbps");
    profile.AddDefault(L"abr", L"128kbps");
    profile.AddDefault(L"sr", L"48000Hz");
    profile.AddDefault(L"fps", fps);
    profile.AddDefault(L"channel", L"2");
    return profile;
}

TEST(ExportCodecInfo, ListsLeaveOutDefaultAndFindTheDefaultExactly)
{
    // The index counts in the cleaned list, not in the text. In the first row "1280x720" is the
    // third entry, but "default" is left out, so two items remain and the index is 1. The second
    // row also loses a blank entry and an upper-case DEFAULT. A default that is empty or not in
    // the list gives -1.
    const struct {
        const wchar_t* list;
        const wchar_t* defaultValue;
        size_t items;
        int index;
    } cases[] = {
        {L"default,640x480,1280x720", L"1280x720", 2, 1},
        {L"640x480, ,DEFAULT,1280x720", L"640x480", 2, 0},
        {L"640x480,1280x720", L"1280X720", 2, -1}, // the comparison keeps the case
        {L"640x480,1280x720", L"", 2, -1},
        {L"", L"640x480", 0, -1},
    };
    for (const auto& c : cases) {
        // The narrow copy takes one char for each wchar_t, which works because the lists are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << "list " << std::string(c.list, c.list + wcslen(c.list)));
        const CConvertProfile profile = MakeProfile(c.list, c.defaultValue);
        const std::vector<std::wstring> items = nsExport::ProfileListItems(profile, L"resolution");
        EXPECT_EQ(c.items, items.size());
        EXPECT_EQ(c.index, nsExport::DefaultItemIndex(items, c.defaultValue));
    }
}

TEST(ExportCodecInfo, ADefaultOutsideTheListGivesNoFrameSize)
{
    // 720x576 is not among the listed sizes, so nothing is selected for the resolution. That is no
    // export problem: the call succeeds, the size stays 0 x 0 and the other defaults are still
    // read.
    const CConvertProfile profile = MakeProfile(L"640x480,1280x720", L"720x576");
    SCodecInfo codec;
    ASSERT_EQ(EExportProblem::None,
              nsExport::FillCodecInfo(nsExport::ReadExportProfile(profile),
                                      nsExport::DefaultSelection(profile, L"D:\\out", L"a", 0), codec));
    EXPECT_EQ(0, codec.width);
    EXPECT_EQ(0, codec.height);
    EXPECT_EQ(1500, codec.videoBitrate);
    EXPECT_EQ(48000, codec.sampleRate);
    EXPECT_EQ(29.0f, codec.frameRate); // the whole part of 29.97
    EXPECT_STREQ(L"mp4", codec.extension);
    EXPECT_STREQ(L"D:\\out\\a.mp4", codec.outputPath);
}

TEST(ExportCodecInfo, ChosenTextsAreReadWithTheCombosFormats)
{
    const CConvertProfile profile = MakeProfile(L"640x480", L"640x480");
    // A number needs no unit, so "300" is read as 300, but a size needs both parts: "640" alone
    // leaves the width at 0 too. Texts without a number give 0 and not an error.
    const struct {
        const wchar_t* resolution;
        const wchar_t* videoRate;
        const wchar_t* sampleRate;
        int width, height, videoBitrate, sampleRateValue;
    } cases[] = {
        {L"1920x1080", L"6000kbps", L"22050Hz", 1920, 1080, 6000, 22050},
        {L"", L"", L"", 0, 0, 0, 0},
        {L"wide", L"fast", L"Hz", 0, 0, 0, 0},
        {L"640", L"300", L"8000", 0, 0, 300, 8000},
    };
    for (const auto& c : cases) {
        // Only three texts are replaced; the rest of the selection stays valid. The profile lists
        // just 640x480, yet 1920x1080 is accepted, so a chosen text is not compared with the list.
        nsExport::SExportSelection selection = nsExport::DefaultSelection(profile, L"C:\\v", L"v", 2);
        selection.resolution = c.resolution;
        selection.videoRate = c.videoRate;
        selection.sampleRate = c.sampleRate;
        SCodecInfo codec;
        ASSERT_EQ(EExportProblem::None,
                  nsExport::FillCodecInfo(nsExport::ReadExportProfile(profile), selection, codec));
        EXPECT_EQ(c.width, codec.width);
        EXPECT_EQ(c.height, codec.height);
        EXPECT_EQ(c.videoBitrate, codec.videoBitrate);
        EXPECT_EQ(c.sampleRateValue, codec.sampleRate);
        EXPECT_EQ(2, codec.quality);
    }
}

TEST(ExportCodecInfo, TextsThatDoNotFitOrNamesThatAreNoFileNamesAreRefusedUntouched)
{
    const CConvertProfile profile = MakeProfile(L"640x480", L"640x480");
    nsExport::SExportProfile longCodec = nsExport::ReadExportProfile(profile);
    // The name has 20 characters, enough to be refused; it is replaced in a copy, so the other
    // rows keep the short codec.
    longCodec.videoCodec = L"a-codec-name-of-20ch";
    // The folder has 3 + 250 = 253 characters and "\a.mp4" adds 6, which makes 259. With the
    // closing null that is 260, the value of MAX_PATH. The name "abcd" adds three more and no
    // longer fits.
    const std::wstring folder = L"C:\\" + std::wstring(250, L'f'); // with "\a.mp4": 259 characters
    const struct {
        nsExport::SExportProfile chosen;
        std::wstring folder, name;
        EExportProblem problem;
    } cases[] = {
        {nsExport::ReadExportProfile(profile), folder, L"a", EExportProblem::None},
        {nsExport::ReadExportProfile(profile), folder, L"abcd", EExportProblem::PathTooLong},
        {nsExport::ReadExportProfile(profile), L"C:\\v", L"", EExportProblem::EmptyName},
        {nsExport::ReadExportProfile(profile), L"C:\\v", L"..\\..\\Windows\\x", EExportProblem::NameNotAFile},
        {nsExport::ReadExportProfile(profile), L"C:\\v", L"a/b", EExportProblem::NameNotAFile},
        {nsExport::ReadExportProfile(profile), L"C:\\v", L"what?", EExportProblem::NameNotAFile},
        {nsExport::ReadExportProfile(profile), L"C:\\v", L"..", EExportProblem::NameNotAFile},
        {longCodec, L"C:\\v", L"a", EExportProblem::CodecTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << std::string(c.name.begin(), c.name.end()));
        SCodecInfo codec;
        // A value that no successful call would leave: if it is still there after a refusal, the
        // record was not partly filled.
        codec.width = -5;
        nsExport::SExportSelection selection = nsExport::DefaultSelection(profile, c.folder, c.name, 0);
        EXPECT_EQ(c.problem, nsExport::FillCodecInfo(c.chosen, selection, codec));
        if (c.problem == EExportProblem::None) {
            EXPECT_EQ(259u, wcslen(codec.outputPath));
        } else {
            EXPECT_EQ(-5, codec.width);
            EXPECT_STREQ(L"", codec.outputPath);
            // Each refusal needs a text, since the dialog shows one to the user.
            EXPECT_NE(L'\0', nsExport::DescribeExportProblem(c.problem)[0]);
        }
    }
}

TEST(ExportCodecInfo, TheOutputPathHasOneBackslashBeforeTheName)
{
    // The folder may come with or without its closing backslash; a drive root such as "C:\" has
    // one and must not get a second.
    EXPECT_EQ(L"C:\\v\\a.mp4", nsExport::ExportOutputPath(L"C:\\v\\", L"a", L"mp4"));
    EXPECT_EQ(L"C:\\v\\a.mp4", nsExport::ExportOutputPath(L"C:\\v", L"a", L"mp4"));
    EXPECT_EQ(L"C:\\a.mkv", nsExport::ExportOutputPath(L"C:\\", L"a", L"mkv"));
}

} // namespace
