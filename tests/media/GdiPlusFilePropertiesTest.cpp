#include "PictureFiles.h"

#include "media/DIB.h"
#include "media/GdiPlusFile.h"

#include "common/GdiplusSession.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace mediatest;
using nsDIBFilter::CDIB;

namespace {

// A property list that keeps copies, as the callers of the media file do.
class CTestPropertyList : public IMediaPropertyList {
public:
    struct SItem {
        PROPID id;
        ULONG length;
        WORD type;
        std::vector<BYTE> value;
    };
    int GetCount() override { return static_cast<int>(items.size()); }
    void Add(const Gdiplus::PropertyItem* item) override
    {
        // Every item gives its length in bytes, the system's own text items too.
        const size_t bytes = item->length;
        const BYTE* from = static_cast<const BYTE*>(item->value);
        items.push_back({item->id, item->length, item->type, std::vector<BYTE>(from, from + bytes)});
    }
    BOOL GetItem(int index, Gdiplus::PropertyItem* out) override
    {
        if (index < 0 || index >= GetCount())
            return FALSE;
        const SItem& item = items[index];
        out->id = item.id;
        out->length = static_cast<ULONG>(item.value.size());
        out->type = item.type;
        out->value = std::malloc(item.value.size());
        std::memcpy(out->value, item.value.data(), item.value.size());
        return TRUE;
    }
    std::wstring Text(PROPID id) const
    {
        for (const SItem& item : items) {
            if (item.id == id && item.type == 2)
                return reinterpret_cast<const wchar_t*>(item.value.data());
        }
        return L"<none>";
    }
    const SItem* Find(PROPID id) const
    {
        for (const SItem& item : items) {
            if (item.id == id)
                return &item;
        }
        return nullptr;
    }
    std::vector<SItem> items;
};

class GdiPlusFileProperties : public testing::Test {
protected:
    std::unique_ptr<CGdiPlusFile> FileAt(const std::wstring& path)
    {
        auto file = std::make_unique<CGdiPlusFile>();
        file->MatchName(path.c_str());
        file->SetFileName(path.c_str());
        return file;
    }
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"properties"};
};

} // namespace

TEST_F(GdiPlusFileProperties, PictureGetsFileAndFormatItems)
{
    const std::wstring path = folder.File(L"p.png");
    ASSERT_TRUE(WritePicture(path, L"image/png", 40, 24));
    CTestPropertyList list;
    const int added = FileAt(path)->GetProperties(&list);
    EXPECT_EQ(added, list.GetCount());
    EXPECT_GE(added, 10);
    EXPECT_EQ(list.Text(0xB000), path);
    ASSERT_NE(list.Find(0xB000), nullptr);
    EXPECT_EQ(list.Find(0xB000)->length, 260u * sizeof(wchar_t));
    EXPECT_EQ(list.Text(0xB001).size(), 19u); // yyyy-mm-dd hh:mm:ss
    EXPECT_EQ(list.Text(0xB003)[4], L'-');
    const std::string bytes = testsupport::ReadBytes(path);
    EXPECT_EQ(list.Text(0xB004), std::to_wstring(bytes.size()) + L"Bytes");
    EXPECT_EQ(list.Text(0xB005), L"PNG");
    EXPECT_NE(list.Text(0xB006), L"<none>");
    EXPECT_EQ(list.Text(0xB007), L"40");
    EXPECT_EQ(list.Text(0xB008), L"24");
    EXPECT_NE(list.Text(0xB009).find(L'*'), std::wstring::npos);
    EXPECT_EQ(list.Find(0xB007)->length, 3u * sizeof(wchar_t)); // "40" and its zero, in bytes
}

TEST_F(GdiPlusFileProperties, UnreadableFileStillGetsTheFiveFormatItems)
{
    CTestPropertyList list;
    EXPECT_EQ(FileAt(folder.File(L"missing.jpg"))->GetProperties(&list), 5);
    EXPECT_EQ(list.Find(0xB000), nullptr);
    EXPECT_EQ(list.Text(0xB005), L"");
    EXPECT_EQ(list.Text(0xB006), L"Unknow Type");
    EXPECT_EQ(list.Text(0xB007), L"0");
}

TEST_F(GdiPlusFileProperties, SizeTextUsesUnits)
{
    const std::wstring path = folder.File(L"big.bmp");
    ASSERT_TRUE(WritePicture(path, L"image/bmp", 100, 100));
    const size_t bytes = testsupport::ReadBytes(path).size();
    ASSERT_GT(bytes, 1024u);
    wchar_t expected[32];
    swprintf(expected, 32, L"%.2fK", bytes / 1024.0);
    CTestPropertyList list;
    FileAt(path)->GetProperties(&list);
    EXPECT_EQ(list.Text(0xB004), expected);
    EXPECT_EQ(list.Text(0xB005), L"BMP");
}

struct SSaveCase {
    const wchar_t* name;
    bool saved;
};

class GdiPlusFileSave : public GdiPlusFileProperties, public testing::WithParamInterface<SSaveCase> {};

TEST_P(GdiPlusFileSave, WritesByExtension)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(20, 10));
    for (int i = 0; i < 20 * 10; ++i)
        reinterpret_cast<DWORD*>(dib.Pixels())[i] = i < 20 ? 0xFF00FF00 : 0xFFFF0000; // green top row, red
    const std::wstring path = folder.File(GetParam().name);
    EXPECT_EQ(FileAt(path)->SaveDIB(&dib, nullptr), GetParam().saved ? TRUE : FALSE);
    EXPECT_EQ(testsupport::FileExists(path), GetParam().saved);
    if (!GetParam().saved)
        return;
    SIZE size{};
    std::unique_ptr<CDIB> back(FileAt(path)->LoadDIB(&size));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 10);
    EXPECT_TRUE(IsGreen(PixelAt(back->Pixels(), 20, 10, 0)));
    EXPECT_TRUE(IsRed(PixelAt(back->Pixels(), 20, 10, 9)));
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiPlusFileSave,
                         testing::Values(SSaveCase{L"s.png", true}, SSaveCase{L"s.BMP", true},
                                         SSaveCase{L"s.jpg", true}, SSaveCase{L"s.tga", false},
                                         SSaveCase{L"s.mp4", false}, SSaveCase{L"noext", false}));

TEST_F(GdiPlusFileProperties, SaveWithoutBitmapFails)
{
    EXPECT_FALSE(FileAt(folder.File(L"x.png"))->SaveDIB(nullptr, nullptr));
    CDIB empty;
    EXPECT_FALSE(FileAt(folder.File(L"x.png"))->SaveDIB(&empty, nullptr));
}

TEST_F(GdiPlusFileProperties, SavedPropertiesAreHandedBackAndFreed)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(8, 8));
    CTestPropertyList props;
    const char maker[] = "Test maker";
    Gdiplus::PropertyItem item{};
    item.id = PropertyTagEquipMake;
    item.length = sizeof(maker);
    item.type = PropertyTagTypeASCII;
    item.value = const_cast<char*>(maker);
    props.Add(&item);
    EXPECT_TRUE(FileAt(folder.File(L"props.jpg"))->SaveDIB(&dib, &props));
}
