#include "media/DropFile.h"

#include "classlib/OleDragDrop.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <type_traits>

static_assert(!std::is_copy_constructible_v<CDropFile> && !std::is_copy_assignable_v<CDropFile>);

namespace {

std::string BlockBytes(HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    std::string bytes(data, size);
    GlobalUnlock(block);
    return bytes;
}

} // namespace

TEST(DropFileList, NewListIsHeaderAndOneZero)
{
    CDropFile list;
    ASSERT_TRUE(list.Create(POINT{12, 34}));
    const std::string bytes = BlockBytes(list.GetHandle());
    ASSERT_EQ(bytes.size(), 21u);
    const auto* header = reinterpret_cast<const DROPFILES*>(bytes.data());
    EXPECT_EQ(header->pFiles, 20u);
    EXPECT_EQ(header->pt.x, 12);
    EXPECT_EQ(header->pt.y, 34);
    EXPECT_EQ(header->fNC, TRUE);
    EXPECT_EQ(header->fWide, FALSE);
    EXPECT_EQ(bytes[20], '\0');
}

TEST(DropFileList, NamesFollowEachOtherWithOneClosingZero)
{
    CDropFile list;
    EXPECT_FALSE(list.AddFile(L"C:\\before.jpg")); // no block yet
    ASSERT_TRUE(list.Create(POINT{0, 0}));
    const wchar_t* names[] = {L"C:\\a.jpg", L"C:\\pictures\\bb.png", L"D:\\c.mp3"};
    for (const wchar_t* name : names)
        ASSERT_TRUE(list.AddFile(name));
    EXPECT_FALSE(list.AddFile(L""));
    const std::string bytes = BlockBytes(list.GetHandle());
    const std::string expected = std::string("C:\\a.jpg") + '\0' + "C:\\pictures\\bb.png" + '\0' + "D:\\c.mp3" + '\0' + '\0';
    ASSERT_EQ(bytes.size(), 20 + expected.size());
    EXPECT_EQ(bytes.substr(20), expected);
    // The shell reads it back as the same list.
    const std::vector<std::wstring> read = ReadFileList(static_cast<HDROP>(list.GetHandle()));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1], L"C:\\pictures\\bb.png");
}

TEST(DropFileList, NamesOutsideTheCodePageAreReplaced)
{
    CDropFile list;
    ASSERT_TRUE(list.Create(POINT{0, 0}));
    ASSERT_TRUE(list.AddFile(L"C:\\\x4E2D\x6587.jpg"));
    const std::string bytes = BlockBytes(list.GetHandle());
    const std::string name = bytes.substr(20, bytes.size() - 22);
    EXPECT_EQ(name.substr(0, 3), "C:\\");
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    EXPECT_EQ(bytes.back(), '\0');
}

TEST(DropFileList, DetachHandsTheBlockOver)
{
    CDropFile list;
    ASSERT_TRUE(list.Create(POINT{0, 0}));
    HGLOBAL block = list.Detach();
    EXPECT_EQ(list.GetHandle(), nullptr);
    EXPECT_FALSE(list.AddFile(L"C:\\a.jpg"));
    EXPECT_EQ(GlobalSize(block), 21u);
    GlobalFree(block);
}
