#include "media/MediaFileList.h"
#include "media/MediaFileTypeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CMediaFileList> ListOf(const std::vector<const wchar_t*>& paths)
{
    auto list = std::make_unique<CMediaFileList>();
    for (const wchar_t* path : paths)
        EXPECT_TRUE(list->InsertName(-1, path)) << path;
    return list;
}

std::vector<std::wstring> Names(IMediaFileList& list)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->GetFileName());
    return names;
}

// Counts its deletions, so ownership can be checked.
class CCountedFile : public IMediaFile {
public:
    explicit CCountedFile(int& deleted) : m_deleted(deleted) {}
    ~CCountedFile() override { ++m_deleted; }
    int GetProperties(IMediaPropertyList*) override { return 0; }
    BOOL SetFileName(const wchar_t*) override { return FALSE; }
    const wchar_t* GetFileName() override { return L"C:\\counted.jpg"; }
    BOOL SaveDIB(nsDIBFilter::CDIB*, IMediaPropertyList*) override { return FALSE; }
    nsDIBFilter::CDIB* LoadDIB(SIZE*) override { return nullptr; }
    nsDIBFilter::CDIB* LoadThumbnailDIB(SIZE*, SIZE*) override { return nullptr; }
    IMediaFile* Clone() override { return new CCountedFile(m_deleted); }
    int GetKind() override { return 0; }
    void ChangeFolder(const wchar_t*) override {}

private:
    int& m_deleted;
};

} // namespace

TEST(MediaFileList, AddNameKeepsOnePerPathIgnoringCase)
{
    auto list = ListOf({L"c:\\a.jpg"});
    EXPECT_TRUE(list->AddName(L"C:\\A.JPG"));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_TRUE(list->InsertName(-1, L"C:\\A.JPG"));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_FALSE(list->AddName(L"C:\\notes.txt"));
    EXPECT_FALSE(list->InsertName(-1, L"C:\\notes.txt"));
    EXPECT_TRUE(list->AddName(L"C:\\b.mp3"));
    EXPECT_EQ(list->GetCount(), 3);
}

TEST(MediaFileList, InsertOnlyAppendsWithMinusOne)
{
    auto list = std::make_unique<CMediaFileList>();
    int deleted = 0;
    auto* file = new CCountedFile(deleted);
    EXPECT_FALSE(list->Insert(file, 0)); // empty list: 0 is past the end
    EXPECT_FALSE(list->Insert(file, 5));
    EXPECT_FALSE(list->Insert(file, -2));
    EXPECT_EQ(deleted, 0); // refused files stay with the caller
    ASSERT_TRUE(list->Insert(file, -1));
    EXPECT_TRUE(list->InsertName(-1, L"C:\\b.jpg"));
    EXPECT_FALSE(list->InsertName(2, L"C:\\c.jpg")); // count: past the end
    EXPECT_TRUE(list->InsertName(1, L"C:\\c.jpg"));
    EXPECT_TRUE(list->InsertName(0, L"C:\\d.jpg"));
    EXPECT_EQ(Names(*list), (std::vector<std::wstring>{L"C:\\d.jpg", L"C:\\counted.jpg", L"C:\\c.jpg", L"C:\\b.jpg"}));
    list.reset();
    EXPECT_EQ(deleted, 1);
}

TEST(MediaFileList, RemoveAtDeletesAndMovesUp)
{
    auto list = std::make_unique<CMediaFileList>();
    EXPECT_TRUE(list->RemoveAt(-1));
    int deleted = 0;
    ASSERT_TRUE(list->InsertName(-1, L"C:\\a.jpg"));
    ASSERT_TRUE(list->Insert(new CCountedFile(deleted), -1));
    ASSERT_TRUE(list->InsertName(-1, L"C:\\c.jpg"));
    EXPECT_FALSE(list->RemoveAt(3));
    EXPECT_TRUE(list->RemoveAt(1));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Names(*list), (std::vector<std::wstring>{L"C:\\a.jpg", L"C:\\c.jpg"}));
    EXPECT_TRUE(list->RemoveAt(-1));
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->Clear(), 1);
}

TEST(MediaFileList, GetNameAndGetAtCheckTheIndex)
{
    auto list = ListOf({L"C:\\a.jpg", L"C:\\b.avi"});
    wchar_t buffer[kMediaPathCapacity] = L"untouched";
    EXPECT_FALSE(list->GetName(-1, buffer));
    EXPECT_FALSE(list->GetName(2, buffer));
    EXPECT_STREQ(buffer, L"untouched");
    EXPECT_TRUE(list->GetName(1, buffer));
    EXPECT_STREQ(buffer, L"C:\\b.avi");
    EXPECT_EQ(list->GetAt(2), nullptr);
    EXPECT_NE(list->GetAt(0), nullptr);
    EXPECT_EQ(list->GetAtRef(5), nullptr);
    ASSERT_NE(list->GetAtRef(1), nullptr);
    EXPECT_EQ(*list->GetAtRef(1), list->GetAt(1));
}

TEST(MediaFileList, SetAtSwapsWithoutDeleting)
{
    auto list = ListOf({L"C:\\a.jpg", L"C:\\b.jpg"});
    std::unique_ptr<IMediaFile> taken(list->GetAt(0));
    int deleted = 0;
    list->SetAt(0, new CCountedFile(deleted));
    EXPECT_STREQ(taken->GetFileName(), L"C:\\a.jpg"); // still alive, now ours
    EXPECT_STREQ(list->GetAt(0)->GetFileName(), L"C:\\counted.jpg");
    int ignored = 0;
    auto* outside = new CCountedFile(ignored);
    list->SetAt(2, outside); // out of range: nothing happens, the file stays ours
    EXPECT_EQ(list->GetCount(), 2);
    delete outside;
    list.reset();
    EXPECT_EQ(deleted, 1);
}

struct SSummaryCase {
    std::vector<const wchar_t*> paths;
    int summary;
};

class MediaFileListSummary : public testing::TestWithParam<SSummaryCase> {};

TEST_P(MediaFileListSummary, FollowsTheKindsPresent)
{
    EXPECT_EQ(ListOf(GetParam().paths)->GetKindSummary(), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Cases, MediaFileListSummary,
                         testing::Values(SSummaryCase{{}, -1}, SSummaryCase{{L"a.jpg", L"b.png"}, 0},
                                         SSummaryCase{{L"a.jpg", L"v.mp4"}, 0},
                                         SSummaryCase{{L"a.jpg", L"v.mp4", L"m.mp3"}, 3},
                                         SSummaryCase{{L"m.mp3", L"a.jpg"}, 0}, SSummaryCase{{L"v.avi", L"m.mp3"}, 1},
                                         SSummaryCase{{L"m.mp3"}, 2}, SSummaryCase{{L"v.mkv"}, 1}));

TEST(MediaFileListSummary, UnknownKindsOnlyGiveMinusOne)
{
    int deleted = 0;
    class CUnknown : public CCountedFile {
    public:
        using CCountedFile::CCountedFile;
        int GetKind() override { return -1; }
    };
    CMediaFileList list;
    list.Insert(new CUnknown(deleted), -1);
    EXPECT_EQ(list.GetKindSummary(), -1);
}

TEST(MediaFileList, CloneCopiesEveryFile)
{
    auto list = ListOf({L"C:\\a.jpg", L"C:\\b.avi", L"C:\\c.mp3"});
    IMediaFileList* copy = list->Clone();
    ASSERT_EQ(copy->GetCount(), 3);
    EXPECT_EQ(Names(*copy), Names(*list));
    EXPECT_NE(copy->GetAt(0), list->GetAt(0));
    copy->Release();
    EXPECT_EQ(Names(*list), (std::vector<std::wstring>{L"C:\\a.jpg", L"C:\\b.avi", L"C:\\c.mp3"}));
}
