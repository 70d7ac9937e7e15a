// Profile.xml encoded and plain: the encoding itself, the file-management module's reader, and
// the store's use of the decoded buffer (exactly its size, then released) and its fallback.
#include <gtest/gtest.h>

#include "modules/Filedeck/FileReader.h"
#include "tests/engine/profiles/ProfileTestSupport.h"
#include "tests/framework/ModuleEventLog.h"

using profiletest::EncodeText;
using profiletest::Format;
using profiletest::GroupFile;
using profiletest::ProfileFile;
using profiletest::SStoreBench;

namespace {

const std::string kTwoProfiles = ProfileFile(Format("203", "<name>MP4</name>") + Format("501", "<name>TV</name>"));

nsFiledeck::EDecodeResult Decode(const std::string& encoded, std::string& plain, const std::string& key = "k9pqte")
{
    std::vector<unsigned char> out;
    const auto result =
        nsFiledeck::DecodeBytes(reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), key, out);
    if (result == nsFiledeck::EDecodeResult::Ok || !out.empty())
        plain.assign(out.begin(), out.end());
    return result;
}

TEST(FileCipherTest, RoundTripsAndRefusesWhatItDidNotMake)
{
    using nsFiledeck::EDecodeResult;
    const std::string plain = kTwoProfiles;
    const std::string encoded = EncodeText(plain);
    ASSERT_EQ(plain.size() + nsFiledeck::kEncodedHeaderSize, encoded.size());
    EXPECT_EQ(std::string::npos, encoded.find("<profile>")); // not readable as it stands

    std::string flipped = encoded;
    flipped[nsFiledeck::kEncodedHeaderSize + 5] ^= 0x01;
    struct SCase {
        const char* what;
        std::string bytes;
        std::string key;
        EDecodeResult result;
    } cases[] = {
        {"the file as made", encoded, "k9pqte", EDecodeResult::Ok},
        {"an empty text", EncodeText(""), "k9pqte", EDecodeResult::Ok},
        {"a plain file", plain, "k9pqte", EDecodeResult::NotEncoded},
        {"an empty file", "", "k9pqte", EDecodeResult::NotEncoded},
        {"the magic only", encoded.substr(0, 4), "k9pqte", EDecodeResult::Truncated},
        {"half the file", encoded.substr(0, encoded.size() / 2), "k9pqte", EDecodeResult::Truncated},
        {"one byte short", encoded.substr(0, encoded.size() - 1), "k9pqte", EDecodeResult::Truncated},
        {"one byte more", encoded + "x", "k9pqte", EDecodeResult::Damaged},
        {"a changed byte", flipped, "k9pqte", EDecodeResult::Damaged},
        {"another key", encoded, "other", EDecodeResult::Damaged},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::string decoded = "untouched";
        EXPECT_EQ(test.result, Decode(test.bytes, decoded, test.key));
        if (test.result != EDecodeResult::Ok) {
            EXPECT_EQ("untouched", decoded);
        }
    }
    std::string decoded;
    ASSERT_EQ(EDecodeResult::Ok, Decode(encoded, decoded));
    EXPECT_EQ(plain, decoded);
    EXPECT_EQ(0xCBF43926u, nsFiledeck::Crc32(reinterpret_cast<const unsigned char*>("123456789"), 9));
}

TEST(FileReaderTest, HandsOutTheDecodedBytesOfAnEncodedFileOnly)
{
    testsupport::ScratchFolder folder(L"filedeck");
    moduletest::CRecordingOutput output;
    CFileReader reader(output);
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"encoded.xml"), EncodeText(kTwoProfiles)));
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"plain.xml"), kTwoProfiles));
    const std::string encoded = EncodeText(kTwoProfiles);
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"cut.xml"), encoded.substr(0, encoded.size() - 10)));

    IFileBuffer* buffer = reader.LoadFile(folder.File(L"encoded.xml").c_str(), L"k9pqte", 0);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(static_cast<int>(kTwoProfiles.size()), buffer->GetSize());
    EXPECT_EQ(kTwoProfiles, std::string(static_cast<const char*>(buffer->GetData()), buffer->GetSize()));
    buffer->Release();
    EXPECT_TRUE(output.lines.empty());

    EXPECT_EQ(nullptr, reader.LoadFile(folder.File(L"plain.xml").c_str(), L"k9pqte", 0));
    EXPECT_EQ(nullptr, reader.LoadFile(folder.File(L"missing.xml").c_str(), L"k9pqte", 0));
    EXPECT_EQ(nullptr, reader.LoadFile(L"", L"k9pqte", 0));
    EXPECT_EQ(nullptr, reader.LoadFile(nullptr, L"k9pqte", 0));
    EXPECT_TRUE(output.lines.empty()); // plain and missing files are normal

    EXPECT_EQ(nullptr, reader.LoadFile(folder.File(L"encoded.xml").c_str(), L"wrong", 0));
    EXPECT_EQ(nullptr, reader.LoadFile(folder.File(L"cut.xml").c_str(), L"k9pqte", 0));
    ASSERT_EQ(2u, output.lines.size());
    EXPECT_NE(std::wstring::npos, output.lines[1].find(L"cut short"));
}

TEST(ProfileEncodingTest, AnEncodedAndAPlainFileGiveTheSameStore)
{
    moduletest::CRecordingOutput output;
    CFileReader reader(output);
    SStoreBench encoded(L"profiles-encoded");
    ASSERT_TRUE(encoded.Write(EncodeText(kTwoProfiles), GroupFile("<Group title=\"All\" subitems=\"501,203\"/>")));
    encoded.store.SetFileReader(&reader);
    ASSERT_TRUE(encoded.Load());

    SStoreBench plain(L"profiles-plain");
    ASSERT_TRUE(plain.Write(kTwoProfiles, GroupFile("<Group title=\"All\" subitems=\"501,203\"/>")));
    plain.store.SetFileReader(&reader);
    ASSERT_TRUE(plain.Load());

    for (CConvertProfileStore* store : {&encoded.store, &plain.store}) {
        ASSERT_EQ(2u, store->Profiles().size());
        EXPECT_EQ(L"MP4", store->FindProfile(203)->GetValue(L"name"));
        EXPECT_EQ(L"TV", store->FindProfile(501)->GetValue(L"name"));
        ASSERT_EQ(2u, store->GetGroups(nullptr).at(0).items.size());
        EXPECT_EQ(501u, store->GetGroups(nullptr).at(0).items[0].profileId);
    }
}

TEST(ProfileEncodingTest, DamagedEncodedFilesGiveAnEmptyStore)
{
    moduletest::CRecordingOutput output;
    CFileReader reader(output);
    const std::string encoded = EncodeText(kTwoProfiles);
    const std::string damaged[] = {encoded.substr(0, encoded.size() / 2), encoded.substr(0, 11),
                                   EncodeText(kTwoProfiles, "other")};
    for (const std::string& bytes : damaged) {
        SStoreBench bench(L"profiles-damaged");
        ASSERT_TRUE(bench.Write(bytes, GroupFile("<Group title=\"All\" subitems=\"203\"/>")));
        bench.store.SetFileReader(&reader);
        EXPECT_FALSE(bench.Load());
        EXPECT_TRUE(bench.store.Profiles().empty());
        EXPECT_TRUE(bench.problems.empty());
    }
}

TEST(ProfileEncodingTest, TheDecodedBufferIsReadToItsSizeAndReleasedOnce)
{
    // The bytes that follow the buffer's end would add a second root element if they were read.
    profiletest::CFixedBufferReader reader(kTwoProfiles);
    SStoreBench bench(L"profiles-buffer");
    ASSERT_TRUE(bench.Write("<not the file that is read/>", GroupFile("")));
    bench.store.SetFileReader(&reader);
    ASSERT_TRUE(bench.Load());
    EXPECT_EQ(2u, bench.store.Profiles().size());
    EXPECT_EQ(1, reader.loads);
    EXPECT_EQ(1, reader.releases);
    EXPECT_EQ(L"k9pqte", reader.lastKey);
}

TEST(ProfileEncodingTest, AnEmptyOrMissingBufferFallsBackToThePlainFile)
{
    profiletest::CFixedBufferReader empty("");
    profiletest::CFixedBufferReader none("", false);
    profiletest::CFixedBufferReader utf8("\xEF\xBB\xBF" + ProfileFile(Format("3", "<name>Caf\xC3\xA9</name>")));
    for (auto* reader : {&empty, &none}) {
        SStoreBench bench(L"profiles-fallback");
        ASSERT_TRUE(bench.Write(kTwoProfiles, GroupFile("")));
        bench.store.SetFileReader(reader);
        ASSERT_TRUE(bench.Load());
        EXPECT_EQ(2u, bench.store.Profiles().size());
        EXPECT_EQ(reader == &empty ? 1 : 0, reader->releases);
    }
    SStoreBench bench(L"profiles-utf8");
    ASSERT_TRUE(bench.Write("<unused/>", GroupFile("")));
    bench.store.SetFileReader(&utf8);
    ASSERT_TRUE(bench.Load());
    EXPECT_EQ(L"Caf\u00e9", bench.store.FindProfile(3)->GetValue(L"name"));
}

} // namespace
