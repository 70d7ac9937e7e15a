// Output-settings record and the reference-counted text it carries.
#include "interfaces/CodecInfo.h"
#include "engine/records/SlideItem.h"
#include "engine/records/TitleProfile.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

TEST(CodecInfo, NewRecordIsEmpty)
{
    SCodecInfo info;
    EXPECT_EQ(info.videoCodec[0], L'\0');
    EXPECT_EQ(info.outputPath[0], L'\0');
    EXPECT_EQ(info.videoBitrate, 0);
    EXPECT_EQ(info.frameRate, 0.0f);
    EXPECT_EQ(info.quality, 0);
    EXPECT_TRUE(info.uploadTitle.IsEmpty());
    EXPECT_TRUE(info.uploadDescription.IsEmpty());
}

TEST(CodecInfo, FieldsHoldTheirLongestTexts)
{
    SCodecInfo info;
    wcscpy(info.videoCodec, L"abcdefghijklmno"); // 15 characters and the terminator
    wcscpy(info.extension, L"1234567");
    std::wstring path(259, L'p');
    wcscpy(info.outputPath, path.c_str());
    SCodecInfo* copy = info.Clone();
    EXPECT_STREQ(copy->videoCodec, L"abcdefghijklmno");
    EXPECT_STREQ(copy->extension, L"1234567");
    EXPECT_EQ(std::wstring(copy->outputPath), path);
    copy->Release();
}

TEST(CodecInfo, CloneHasIndependentTexts)
{
    SCodecInfo info;
    info.uploadTitle = L"holiday";
    info.uploadDescription = L"first day";
    info.width = 640;
    info.frameRate = 29.97f;
    SCodecInfo* clone = info.Clone();
    EXPECT_EQ(clone->uploadTitle.Str(), L"holiday");
    EXPECT_EQ(clone->width, 640);
    EXPECT_FLOAT_EQ(clone->frameRate, 29.97f);
    clone->uploadTitle = L"changed";
    EXPECT_EQ(info.uploadTitle.Str(), L"holiday");
    EXPECT_EQ(clone->uploadDescription.Str(), L"first day");
    SCodecInfo::Free(clone);
    SCodecInfo::Free(nullptr);
    EXPECT_EQ(info.uploadDescription.Str(), L"first day");
}

TEST(CodecInfo, AssignmentCopiesEveryField)
{
    SCodecInfo source;
    wcscpy(source.audioCodec, L"aac");
    source.sampleRate = 44100;
    source.channels = 2;
    source.uploadFlag = 1;
    source.uploadTitle = L"t";
    SCodecInfo target;
    target = source;
    EXPECT_STREQ(target.audioCodec, L"aac");
    EXPECT_EQ(target.sampleRate, 44100);
    EXPECT_EQ(target.channels, 2);
    EXPECT_EQ(target.uploadFlag, 1);
    EXPECT_EQ(target.uploadTitle.Str(), L"t");
}

TEST(RefText, CopiesShareUntilChanged)
{
    CRefText a(L"one");
    CRefText b = a;
    EXPECT_TRUE(a.SharesWith(b));
    b = L"two";
    EXPECT_FALSE(a.SharesWith(b));
    EXPECT_EQ(a.Str(), L"one");
    a = a; // self-assignment keeps the text
    EXPECT_EQ(a.Str(), L"one");
    CRefText empty;
    EXPECT_STREQ(empty.CStr(), L"");
}

TEST(SlideItem, CopyKeepsTitlePointerAndTexts)
{
    SC_Title_Profile title;
    SC_Slide_Item item;
    item.type = SlideTypeTitle;
    item.titleProfile = &title;
    item.sourcePath = L"C:\\a.jpg";
    SC_Slide_Item copy = item;
    EXPECT_EQ(copy.titleProfile, &title);
    EXPECT_EQ(copy.sourcePath, L"C:\\a.jpg");
    EXPECT_TRUE(copy.clipPath.empty());
}

TEST(TitleProfile, CopyIsDeepAndThumbPathIsACopy)
{
    SC_Title_Profile title;
    title.thumbPath = L"thumb.jpg";
    title.texts.push_back(SC_Title_Text{L"Hello", L"DejaVu Sans,24,0", RGB(1, 2, 3), 4, {1, 2, 3, 4}, 0, 500, 1000});
    SC_Title_Profile copy = title;
    copy.texts[0].content = L"Changed";
    EXPECT_EQ(title.texts[0].content, L"Hello");
    const SC_Profile_ShortInfo& info = title;
    EXPECT_EQ(info.GetThumbPath(), L"thumb.jpg");
    EXPECT_TRUE(IsVisibleAt(title.texts[0], 0));
    EXPECT_TRUE(IsVisibleAt(title.texts[0], 1000));
    EXPECT_FALSE(IsVisibleAt(title.texts[0], 1001));
}

} // namespace
