/*
 * Checks the memory block a file drop travels in from both ends: CDropFile writes it, ReadFileList
 * and ReadDroppedFilesBlock read it back. The block is a 20-byte DROPFILES header, then
 * zero-terminated names and one more zero that closes the list. Writing has an order: Create makes
 * the block, AddFile appends names, GetHandle lends the block and Detach gives it up, after which
 * the caller frees it. The reading tests build blocks by hand, so that damaged headers and cut
 * names can be tried too. Lists of 30000 names bound the work counters on both sides.
 */
#include "media/DropFile.h"

#include "classlib/DroppedFiles.h"
#include "classlib/OleDragDrop.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <type_traits>

// A list holds one global block until Detach. A memberwise copy would hold the same handle a
// second time, so copying has to stay a compile error.
static_assert(!std::is_copy_constructible_v<CDropFile> && !std::is_copy_assignable_v<CDropFile>);

namespace {

// The length comes from GlobalSize and not from a terminator, so zeros inside the block are kept
// and the tests can measure its exact size. The bytes are copied out before the unlock, because
// the pointer of a movable block holds good only while it is locked.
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
    // 20 bytes of header and one 2-byte zero. This has to be a fatal check, since the header is
    // read out of these bytes next.
    ASSERT_EQ(bytes.size(), 22u);
    const auto* header = reinterpret_cast<const DROPFILES*>(bytes.data());
    // pFiles counts from the start of the block, so the names begin right behind the header.
    EXPECT_EQ(header->pFiles, 20u);
    EXPECT_EQ(header->pt.x, 12);
    EXPECT_EQ(header->pt.y, 34);
    // With fNC set, the point is in screen coordinates and not in those of the window's client
    // area.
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
    // An empty name would read as the end of the list, so it is refused. The comparison below also
    // proves that the refusal left the block as it was.
    EXPECT_FALSE(list.AddFile(L""));
    const std::string bytes = BlockBytes(list.GetHandle());
    const std::wstring expected =
        std::wstring(L"C:\\a.jpg") + L'\0' + L"C:\\pictures\\bb.png" + L'\0' + L"D:\\c.mp3" + L'\0' + L'\0';
    // The names have 8, 18 and 8 characters; with three ending zeros and the closing one that
    // makes 38, so the block is 20 + 76 = 96 bytes.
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
    // Chinese characters beside accented Latin letters: a detour through a typical ANSI code page
    // would lose some of them.
    const std::wstring name = L"C:\\\x4E2D\x6587 \x0159\x00E9.jpg";
    ASSERT_TRUE(list.AddFile(name.c_str()));
    // Not a file path at all: AddFile takes the text as it is, and the reader gives it back
    // unchanged.
    ASSERT_TRUE(list.AddFile(L"Profile::Type:1,ID:7"));
    const std::vector<std::wstring> read = ReadFileList(static_cast<HDROP>(list.GetHandle()));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], name);
    EXPECT_EQ(read[1], L"Profile::Type:1,ID:7");
    wchar_t first[MAX_PATH] = {};
    // The shell returns the length without the closing zero, here 12 characters.
    EXPECT_EQ(DragQueryFileW(static_cast<HDROP>(list.GetHandle()), 0, first, MAX_PATH), name.size());
    EXPECT_EQ(std::wstring(first), name);
}

TEST(DropFileList, DetachHandsTheBlockOver)
{
    CDropFile list;
    ASSERT_TRUE(list.Create(POINT{0, 0}));
    // From here the test owns the block, and the list is back in the state it had before Create:
    // no handle, and AddFile fails.
    HGLOBAL block = list.Detach();
    EXPECT_EQ(list.GetHandle(), nullptr);
    EXPECT_FALSE(list.AddFile(L"C:\\a.jpg"));
    // The block outlives the hand-over with its contents: 22 bytes, as for any new list.
    EXPECT_EQ(GlobalSize(block), 22u);
    GlobalFree(block);
}

namespace {

// The names of a list of `count` pictures, built into a block; the growth work it took.
SIZE_T BuildList(int count, CDropFile& list)
{
    // EXPECT and not ASSERT, because a fatal check can only be used in a function that returns
    // void.
    EXPECT_TRUE(list.Create(POINT{0, 0}));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(list.AddFile((L"C:\\pictures\\thumbnail " + std::to_wstring(i) + L".jpg").c_str()));
    return list.GrowthWork();
}

} // namespace

TEST(DropFileList, ManyNamesGrowTheBlockLinearly)
{
    CDropFile small;
    const SIZE_T smallWork = BuildList(1000, small);
    CDropFile large;
    const SIZE_T largeWork = BuildList(30000, large);
    // Thirty times the names, at most about thirty times the bytes copied (a copy of the whole
    // block per name would make it nine hundred).
    EXPECT_LE(largeWork, 40 * smallWork + 4096) << smallWork << " then " << largeWork;
    // GetHandle comes before GlobalSize, so this measures the list without spare room: 948891
    // characters with their zeros, or 1897802 bytes with the header.
    const SIZE_T listBytes = GlobalSize(large.GetHandle());
    // Growth by a constant factor stays within such a bound, because the copied sizes form a
    // geometric series. Growth by a fixed step would not.
    EXPECT_LE(largeWork, 2 * listBytes) << "all growths copy no more than twice the list";
    const std::vector<std::wstring> read = ReadFileList(static_cast<HDROP>(large.GetHandle()));
    ASSERT_EQ(read.size(), 30000u);
    EXPECT_EQ(read.front(), L"C:\\pictures\\thumbnail 0.jpg");
    EXPECT_EQ(read.back(), L"C:\\pictures\\thumbnail 29999.jpg");
    // Cut to the list's end when handed out, and a name added afterwards still follows the others.
    std::wstring expectedEnd = std::wstring(L"thumbnail 29999.jpg") + L'\0' + L'\0';
    const std::string bytes = BlockBytes(large.GetHandle());
    EXPECT_EQ(bytes.substr(bytes.size() - 2 * expectedEnd.size()),
              std::string(reinterpret_cast<const char*>(expectedEnd.data()), 2 * expectedEnd.size()));
    ASSERT_TRUE(large.AddFile(L"C:\\last.jpg"));
    const std::vector<std::wstring> again = ReadFileList(static_cast<HDROP>(large.GetHandle()));
    ASSERT_EQ(again.size(), 30001u);
    EXPECT_EQ(again.back(), L"C:\\last.jpg");
    HGLOBAL block = large.Detach();
    // The 11 characters and their zero add 24 bytes. The closing zero is already in listBytes, as
    // it moves along behind the new name.
    EXPECT_EQ(GlobalSize(block), listBytes + 2 * std::wstring(L"C:\\last.jpg").size() + 2);
    GlobalFree(block);
}

namespace {

// A block as another program may hand it over: a header, then whatever bytes follow.
std::string DropBlock(DWORD namesAt, BOOL wide, const std::string& names, POINT point = POINT{5, 6},
                      BOOL nonClient = FALSE)
{
    DROPFILES header{};
    // Taken unchecked, so a case can point into the header or far past the block. The names are
    // still put right behind the header, which is why offsets 21 and 24 need one and four filler
    // bytes.
    header.pFiles = namesAt;
    header.pt = point;
    header.fNC = nonClient;
    header.fWide = wide;
    return std::string(reinterpret_cast<const char*>(&header), sizeof(header)) + names;
}

// Goes by size() and adds no terminator: zeros inside the text are kept, and a case decides itself
// whether the list is closed.
std::string Wide(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Needs at least one byte, since a movable allocation of zero bytes gives a discarded block that
// cannot be locked. The caller frees the result.
HGLOBAL ToBlock(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

} // namespace

TEST(DropFileList, BlocksFromOtherProgramsAreReadInsideTheirBounds)
{
    // 19 characters with the three zeros, 38 bytes when wide. The narrow case needs its explicit
    // length of 19 for the same reason: a plain literal would end at the first zero.
    const std::wstring two = std::wstring(L"C:\\a.jpg") + L'\0' + L"C:\\b.png" + L'\0' + L'\0';
    struct Case {
        const char* what;
        std::string block;
        // The names expected back. Names that end inside the block are kept even when the closing
        // zero is missing; a last name without its own zero is dropped, and an offset outside the
        // data gives an empty list.
        std::vector<std::wstring> names;
    } cases[] = {
        {"wide names", DropBlock(20, TRUE, Wide(two)), {L"C:\\a.jpg", L"C:\\b.png"}},
        {"narrow names",
         DropBlock(20, FALSE, std::string("C:\\a.jpg\0C:\\b.png\0\0", 19)),
         {L"C:\\a.jpg", L"C:\\b.png"}},
        {"names further on", DropBlock(24, TRUE, std::string(4, 'x') + Wide(two)), {L"C:\\a.jpg", L"C:\\b.png"}},
        {"names at an odd offset",
         DropBlock(21, TRUE, std::string(1, 'x').append(Wide(two))),
         {L"C:\\a.jpg", L"C:\\b.png"}},
        {"no closing empty name",
         DropBlock(20, TRUE, Wide(two.substr(0, two.size() - 1))),
         {L"C:\\a.jpg", L"C:\\b.png"}},
        {"a last name without its end",
         DropBlock(20, TRUE, Wide(std::wstring(L"C:\\a.jpg") + L'\0' + L"C:\\cut")),
         {L"C:\\a.jpg"}},
        {"no name ends", DropBlock(20, TRUE, Wide(std::wstring(3000, L'n'))), {}},
        {"half a wide character", DropBlock(20, TRUE, "a"), {}},
        {"names beyond the block", DropBlock(0x7FFFFFF0, TRUE, Wide(two)), {}},
        {"names inside the header", DropBlock(4, TRUE, Wide(two)), {}},
        {"names at the very end", DropBlock(20, TRUE, ""), {}},
        {"shorter than a header", std::string(12, '\0'), {}},
        {"nothing", std::string(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDroppedFilesBlock(c.block.data(), c.block.size()).names, c.names) << c.what;
        // ToBlock cannot make an empty block, so this case is tried through the pointer alone.
        if (c.block.empty())
            continue;
        // The same through a memory handle, as every drop arrives.
        const HGLOBAL block = ToBlock(c.block);
        EXPECT_EQ(ReadFileList(static_cast<HDROP>(block)), c.names) << c.what;
        GlobalFree(block);
    }
    // The block is a temporary that lives until the end of this statement, so its size is worked
    // out by hand: 20 + 38 = 58 bytes.
    const SDroppedFiles client = ReadDroppedFilesBlock(DropBlock(20, TRUE, Wide(two)).data(), 20 + 2 * two.size());
    EXPECT_EQ(client.point.x, 5);
    EXPECT_EQ(client.point.y, 6);
    const std::string outside = DropBlock(20, TRUE, Wide(two), POINT{5, 6}, TRUE);
    // A point marked as non-client is not passed on as a client position; -1 stands in its place.
    EXPECT_EQ(ReadDroppedFilesBlock(outside.data(), outside.size()).point.x, -1);
}

TEST(DropFileList, ManyNamesAreReadInOnePass)
{
    std::wstring names;
    for (int i = 0; i < 30000; ++i)
        names += L"C:\\pictures\\p" + std::to_wstring(i) + L".jpg" + L'\0';
    names += L'\0';
    const std::string block = DropBlock(20, TRUE, Wide(names));
    const SDroppedFiles read = ReadDroppedFilesBlock(block.data(), block.size());
    ASSERT_EQ(read.names.size(), 30000u);
    EXPECT_EQ(read.names[29999], L"C:\\pictures\\p29999.jpg");
    // The text has 678891 characters with its zeros. A reader that started again from the first
    // name for each name would go far beyond that.
    EXPECT_LE(read.unitsRead, names.size()); // every character once
}
