#include "media/FolderMediaScan.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<std::wstring> NamesOf(IMediaFileList* list)
{
    std::vector<std::wstring> names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names.push_back(list->GetAt(i)->GetFileName());
    return names;
}

struct ListRelease {
    void operator()(IMediaFileList* list) const { list->Release(); }
};
using ListPtr = std::unique_ptr<IMediaFileList, ListRelease>;

} // namespace

TEST(FolderMediaScan, DepthFirstWithEachFoldersOwnFilesLast)
{
    testsupport::ScratchFolder volume(L"volume");
    ASSERT_TRUE(CreateDirectoryW(volume.File(L"DCIM").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(volume.File(L"DCIM\\100").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(volume.File(L"Trip.mov").c_str(), nullptr)); // a folder, not a video
    ASSERT_TRUE(testsupport::WriteBytes(volume.File(L"DCIM\\100\\a.jpg"), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(volume.File(L"DCIM\\c.mp4"), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(volume.File(L"DCIM\\notes.txt"), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(volume.File(L"b.jpg"), "x"));
    const ListPtr list(ImportFromFolderRoot(volume.Path()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(NamesOf(list.get()), (std::vector<std::wstring>{volume.File(L"DCIM\\100\\a.jpg"),
                                                              volume.File(L"DCIM\\c.mp4"), volume.File(L"b.jpg")}));
}

TEST(FolderMediaScan, OnlyMediaFileGivesAListOfIt)
{
    testsupport::ScratchFolder volume(L"single");
    ASSERT_TRUE(testsupport::WriteBytes(volume.File(L"clip.mp4"), "x"));
    const ListPtr list(ImportFromFolderRoot(volume.Path()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(NamesOf(list.get()), (std::vector<std::wstring>{volume.File(L"clip.mp4")}));
}

TEST(FolderMediaScan, EmptyOrMissingFoldersGiveNoOwnList)
{
    testsupport::ScratchFolder empty(L"empty");
    CMediaFileList collecting;
    EXPECT_EQ(ScanFolderMedia(empty.Path(), &collecting), nullptr);
    EXPECT_EQ(ScanFolderMedia(L"C:\\no\\such\\folder", &collecting), nullptr);
    EXPECT_EQ(collecting.GetCount(), 0);
    EXPECT_EQ(ImportFromFolderRoot(L""), nullptr);
    const ListPtr list(ImportFromFolderRoot(empty.Path()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
}
