// The shipped profile collection, read the way the program reads it: the encoded Profile.xml of
// the program folder through Filedeck.dll, found by ordinal 1 and asked for IFileReader.
#include <gtest/gtest.h>

#include <cwctype>
#include <set>

#include "common/CaseFold.h"
#include "common/Handle.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "common/Helpers.h"
#include "interfaces/FileReader.h"
#include "interfaces/MorviModule.h"
#include "tests/support/TestFiles.h"

namespace {

// Names the conversion command builder knows.
const std::set<std::wstring> kVideoCodecs = {L"h264", L"x264",    L"libx264", L"hevc", L"mpeg4",      L"xvid",
                                             L"divx", L"msmpeg4", L"wmv1",    L"wmv2", L"mpeg1video", L"mpeg2video",
                                             L"flv",  L"h263",    L"vp8",     L"vp9",  L"theora",     L"mjpeg"};
const std::set<std::wstring> kAudioCodecs = {L"aac",     L"mp3",    L"libmp3lame", L"mp2",       L"ac3",
                                             L"wmav1",   L"wmav2",  L"vorbis",     L"libvorbis", L"opus",
                                             L"libopus", L"amr_nb", L"amrnb",      L"pcm_s16le", L"flac"};
const std::set<std::wstring> kContainers = {L"mp4", L"m4v", L"mov", L"avi",  L"wmv", L"asf", L"mkv",  L"webm", L"flv",
                                            L"3gp", L"3g2", L"mpg", L"mpeg", L"vob", L"ts",  L"m2ts", L"ogv"};

std::vector<std::wstring> Tokens(std::wstring list)
{
    std::vector<std::wstring> tokens;
    while (!list.empty()) {
        std::wstring token = ReadSkinToken(list);
        if (!token.empty() && !nsWin::EqualsNoCase(token, L"default"))
            tokens.push_back(token);
    }
    return tokens;
}

bool Contains(const std::vector<std::wstring>& items, const std::wstring& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A number followed by the unit the export dialog reads back ("%dkbps", "%dHz").
bool IsNumberWithUnit(const std::wstring& text, const std::wstring& unit)
{
    if (text.size() <= unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0)
        return false;
    for (size_t i = 0; i < text.size() - unit.size(); ++i)
        if (!std::iswdigit(text[i]))
            return false;
    return text[0] != L'0';
}

void CheckProfile(const CConvertProfile& profile)
{
    SCOPED_TRACE(testing::Message() << "profile " << profile.GetId());
    EXPECT_FALSE(profile.GetValue(L"name").empty());
    EXPECT_FALSE(profile.GetValue(L"desc").empty());
    EXPECT_FALSE(profile.GetIcon().empty());
    EXPECT_EQ(1u, kVideoCodecs.count(profile.GetVideoCodec())) << profile.GetVideoCodec();
    EXPECT_EQ(1u, kAudioCodecs.count(profile.GetAudioCodec())) << profile.GetAudioCodec();
    EXPECT_EQ(1u, kContainers.count(profile.GetFormat())) << profile.GetFormat();

    const std::vector<std::wstring> sizes = Tokens(profile.GetValue(L"resolution"));
    ASSERT_FALSE(sizes.empty());
    for (const std::wstring& size : sizes) {
        int width = 0, height = 0;
        ASSERT_EQ(2, swscanf(size.c_str(), L"%dx%d", &width, &height)) << size;
        EXPECT_TRUE(width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0) << size;
        EXPECT_EQ(size, std::to_wstring(width) + L"x" + std::to_wstring(height));
    }
    const struct {
        const wchar_t* key;
        const wchar_t* unit;
    } lists[] = {{L"vbr", L"kbps"}, {L"abr", L"kbps"}, {L"sr", L"Hz"}, {L"fps", L""}, {L"channel", L""}};
    for (const auto& list : lists) {
        const std::vector<std::wstring> items = Tokens(profile.GetValue(list.key));
        ASSERT_FALSE(items.empty()) << list.key;
        for (const std::wstring& item : items)
            EXPECT_TRUE(IsNumberWithUnit(item, list.unit)) << list.key << ": " << item;
    }
    for (const wchar_t* key : {L"resolution", L"vbr", L"abr", L"sr", L"fps", L"channel"})
        EXPECT_TRUE(Contains(Tokens(profile.GetValue(key)), profile.GetDefault(key)))
            << key << " default " << profile.GetDefault(key);
    // The export dialog keeps the default frame rate as a whole number.
    const float fps = GetProfileFps(profile.Defaults());
    EXPECT_EQ(fps, static_cast<float>(static_cast<int>(fps)));
    EXPECT_GE(GetProfileChannels(profile.Defaults()), 1);
}

TEST(DefaultProfilesTest, TheProgramFolderCollectionLoadsThroughFiledeckAndIsComplete)
{
    const std::wstring program = testsupport::ProgramFolder();
    const std::string encoded = testsupport::ReadBytes(program + L"Profile\\Profile.xml");
    ASSERT_GT(encoded.size(), 12u);
    EXPECT_EQ("VXE1", encoded.substr(0, 4));

    nsWin::CLibrary library;
    ASSERT_TRUE(library.Load((program + L"Filedeck.dll").c_str()));
    auto create = library.Proc<CreateAppModuleFunction>(MAKEINTRESOURCEA(1));
    ASSERT_NE(nullptr, create);
    IMorviAppModule* module = create();
    ASSERT_NE(nullptr, module);
    void* answer = nullptr;
    ASSERT_EQ(S_OK, module->QueryInterface(IID_IFileReader, &answer));
    SetProfileFileReader(static_cast<IFileReader*>(answer));

    CConvertProfileStore* store = GetConvertProfileStore();
    SetProfileFileReader(nullptr);
    ASSERT_NE(nullptr, store);
    EXPECT_EQ(store, GetConvertProfileStore());
    EXPECT_EQ(-1, store->GetSelectedProfileId());

    EXPECT_GE(store->Profiles().size(), 15u);
    ASSERT_NE(nullptr, store->FindProfile(203)); // the export dialog opens on it
    EXPECT_EQ(L"mp4", store->FindProfile(203)->GetFormat());
    EXPECT_NE(nullptr, store->FindProfile(501)); // the start-up choice when nothing was chosen yet
    for (const auto& [id, profile] : store->Profiles())
        CheckProfile(profile);

    std::set<std::wstring> formats;
    for (const auto& [id, profile] : store->Profiles())
        formats.insert(profile.GetFormat());
    for (const wchar_t* format : {L"mp4", L"avi", L"wmv", L"mov", L"mkv", L"webm", L"flv", L"mpg", L"3gp"})
        EXPECT_EQ(1u, formats.count(format)) << format;

    const std::vector<SProfileGroup> device = store->GetGroups(L"Device");
    const std::vector<SProfileGroup> format = store->GetGroups(L"Format");
    EXPECT_EQ(4u, device.size());
    EXPECT_EQ(2u, format.size());
    std::set<uint32_t> grouped;
    for (const SProfileGroup& group : store->GetGroups(nullptr)) {
        EXPECT_FALSE(group.items.empty()) << group.title;
        EXPECT_FALSE(group.icon.empty()) << group.title;
        for (const SProfileItem& item : group.items)
            grouped.insert(item.profileId);
    }
    EXPECT_EQ(store->Profiles().size(), grouped.size()); // every profile can be picked
    EXPECT_EQ(203u, format.at(0).items.at(0).profileId);

    module->Release();
}

} // namespace
