#include "media/DIB.h"
#include "media/MediaDatabase.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kCacheBuffer = 136 * 91 * 5;

// A 136 x 91 record as the thumbnail worker stores it: header, pixels, four spare bytes.
std::vector<BYTE> Record(BYTE fill)
{
    nsDIBFilter::CDIB dib;
    EXPECT_TRUE(dib.Create(136, 91));
    std::memset(dib.Pixels(), fill, 136 * 91 * 4);
    const BYTE* start = reinterpret_cast<const BYTE*>(dib.Header());
    return std::vector<BYTE>(start, start + 136 * 91 * 4 + 44);
}

class MediaDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(database.GetVault(), nullptr);
        ASSERT_EQ(database.GetVault()->OpenDatabase(folder.File(L"database.mdb").c_str()), S_OK);
        cache = database.GetVault()->GetThumbnailCache();
        ASSERT_NE(cache, nullptr);
    }
    testsupport::ScratchFolder folder{L"vault"};
    CMFDatabase database;
    IThumbnailCache* cache = nullptr;
};

} // namespace

TEST(MediaDatabaseHolder, LoadsTheModuleBesideTheProgram)
{
    CMFDatabase database;
    EXPECT_NE(database.GetModule(), nullptr);
    EXPECT_NE(std::wstring(database.GetModuleName()).find(L"mediavault.dll"), std::wstring::npos);
    IMediaVault* vault = database.GetVault();
    ASSERT_NE(vault, nullptr);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(vault->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    EXPECT_EQ(database.Load(L"C:\\again\\mediavault.dll"), E_ACCESSDENIED);
    database.Unload();
    EXPECT_EQ(database.GetVault(), nullptr);
    EXPECT_EQ(database.GetModule(), nullptr);
    EXPECT_STREQ(database.GetModuleName(), L"");
}

TEST(MediaDatabaseHolder, MissingModuleThrowsTheFileException)
{
    testsupport::ScratchFolder empty(L"novault");
    try {
        CMFDatabase database(empty.Path());
        FAIL() << "no exception";
    } catch (const CModuleFileException& error) {
        EXPECT_EQ(error.GetCause(), 2);
        EXPECT_EQ(error.GetOsError(), -1);
        EXPECT_EQ(error.GetFileName(), L"mediavault.dll");
    }
}

TEST(MediaDatabaseHolder, LoaderReportsItsFailures)
{
    CModuleLoader loader;
    EXPECT_EQ(loader.Load(nullptr), E_INVALIDARG);
    EXPECT_EQ(loader.Load(L"C:\\no\\such\\library.dll"), E_HANDLE);
    EXPECT_EQ(loader.GetModule(), nullptr);
}

TEST_F(MediaDatabase, StoreThenLookupGivesTheRecordAndItsInfo)
{
    const std::vector<BYTE> record = Record(0x42);
    const int info[2] = {4000, 3000};
    EXPECT_TRUE(cache->Store(L"C:\\Pics\\A.jpg", record.data(), static_cast<int>(record.size()), info));
    std::vector<BYTE> buffer(kCacheBuffer);
    int size = kCacheBuffer;
    int back[2] = {};
    ASSERT_TRUE(cache->Lookup(L"c:\\pics\\a.JPG", buffer.data(), &size, back)); // paths ignore case
    EXPECT_EQ(size, static_cast<int>(record.size()));
    EXPECT_EQ(std::memcmp(buffer.data(), record.data(), record.size()), 0);
    EXPECT_EQ(back[0], 4000);
    EXPECT_EQ(back[1], 3000);
    nsDIBFilter::CDIB dib;
    ASSERT_TRUE(dib.CopyFrom(reinterpret_cast<const BITMAPINFOHEADER*>(buffer.data()), size));
    EXPECT_EQ(dib.Width(), 136);
    EXPECT_EQ(dib.Pixels()[100], 0x42);
}

TEST_F(MediaDatabase, StoreReplacesAndMissesAreZero)
{
    const int info[2] = {1, 2};
    const std::vector<BYTE> first = Record(1);
    const std::vector<BYTE> second = Record(2);
    ASSERT_TRUE(cache->Store(L"C:\\a.jpg", first.data(), static_cast<int>(first.size()), info));
    ASSERT_TRUE(cache->Store(L"C:\\a.jpg", second.data(), static_cast<int>(second.size()), info));
    std::vector<BYTE> buffer(kCacheBuffer);
    int size = kCacheBuffer;
    int back[2] = {};
    ASSERT_TRUE(cache->Lookup(L"C:\\a.jpg", buffer.data(), &size, back));
    EXPECT_EQ(buffer[100], 2);
    size = kCacheBuffer;
    EXPECT_FALSE(cache->Lookup(L"C:\\b.jpg", buffer.data(), &size, back));
    size = 100; // too small a buffer: nothing is written past it
    EXPECT_FALSE(cache->Lookup(L"C:\\a.jpg", buffer.data(), &size, back));
    EXPECT_FALSE(cache->Store(L"", first.data(), 10, info));
    EXPECT_FALSE(cache->Store(L"C:\\x.jpg", nullptr, 10, info));
}

TEST_F(MediaDatabase, RecordsSurviveReopeningTheDatabase)
{
    const std::vector<BYTE> record = Record(7);
    const int info[2] = {5, 6};
    ASSERT_TRUE(cache->Store(L"C:\\kept.jpg", record.data(), static_cast<int>(record.size()), info));
    CMFDatabase other;
    ASSERT_EQ(other.GetVault()->OpenDatabase(folder.File(L"database.mdb").c_str()), S_OK);
    std::vector<BYTE> buffer(kCacheBuffer);
    int size = kCacheBuffer;
    int back[2] = {};
    EXPECT_TRUE(other.GetVault()->GetThumbnailCache()->Lookup(L"C:\\kept.jpg", buffer.data(), &size, back));
    EXPECT_EQ(back[1], 6);
}

TEST_F(MediaDatabase, ManyThreadsStoreAndLookUpAtOnce)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::vector<BYTE> record = Record(static_cast<BYTE>(t + 1));
            std::vector<BYTE> buffer(kCacheBuffer);
            for (int i = 0; i < 10; ++i) {
                const std::wstring path = L"C:\\shared\\" + std::to_wstring(i % 3) + L".jpg";
                const int info[2] = {t, i};
                if (!cache->Store(path.c_str(), record.data(), static_cast<int>(record.size()), info))
                    ++failures;
                int size = kCacheBuffer;
                int back[2] = {};
                if (!cache->Lookup(path.c_str(), buffer.data(), &size, back) || size != static_cast<int>(record.size()))
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(MediaDatabaseStore, LookupBeforeOpeningFindsNothing)
{
    CMFDatabase database;
    IThumbnailCache* cache = database.GetVault()->GetThumbnailCache();
    BYTE buffer[64];
    int size = sizeof(buffer);
    const int info[2] = {};
    EXPECT_FALSE(cache->Lookup(L"C:\\a.jpg", buffer, &size, nullptr));
    EXPECT_FALSE(cache->Store(L"C:\\a.jpg", buffer, 44, info));
}
