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
    ASSERT_EQ(bytes.size(), 22u);
    const auto* header = reinterpret_cast<const DROPFILES*>(bytes.data());
    EXPECT_EQ(header->pFiles, 20u);
    EXPECT_EQ(header->pt.x, 12);
    EXPECT_EQ(header->pt.y, 34);
    EXPECT_EQ(header->fNC, TRUE);
    EXPECT_EQ(header->fWide, TRUE);
    EXPECT_EQ(bytes.substr(20), std::string(2, '\0'));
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
    const std::wstring expected = std::wstring(L"C:\\a.jpg") + L'\0' + L"C:\\pictures\\bb.png" + L'\0' + L"D:\\c.mp3" + L'\0' + L'\0';
    ASSERT_EQ(bytes.size(), 20 + 2 * expected.size());
    EXPECT_EQ(bytes.substr(20), std::string(reinterpret_cast<const char*>(expected.data()), 2 * expected.size()));
    // The shell reads it back as the same list.
    const std::vector<std::wstring> read = ReadFileList(static_cast<HDROP>(list.GetHandle()));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1], L"C:\\pictures\\bb.png");
}

TEST(DropFileList, NamesOutsideTheCodePageAreKept)
{
    CDropFile list;
    ASSERT_TRUE(list.Create(POINT{0, 0}));
    const std::wstring name = L"C:\\\x4E2D\x6587 \x0159\x00E9.jpg";
    ASSERT_TRUE(list.AddFile(name.c_str()));
    ASSERT_TRUE(list.AddFile(L"Profile::Type:1,ID:7"));
    const std::vector<std::wstring> read = ReadFileList(static_cast<HDROP>(list.GetHandle()));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], name);
    EXPECT_EQ(read[1], L"Profile::Type:1,ID:7");
    wchar_t first[MAX_PATH] = {};
    EXPECT_EQ(DragQueryFileW(static_cast<HDROP>(list.GetHandle()), 0, first, MAX_PATH), name.size());
    EXPECT_EQ(std::wstring(first), name);
}

TEST(DropFileList, DetachHandsTheBlockOver)
{
    CDropFile list;
    ASSERT_TRUE(list.Create(POINT{0, 0}));
    HGLOBAL block = list.Detach();
    EXPECT_EQ(list.GetHandle(), nullptr);
    EXPECT_FALSE(list.AddFile(L"C:\\a.jpg"));
    EXPECT_EQ(GlobalSize(block), 22u);
    GlobalFree(block);
}
