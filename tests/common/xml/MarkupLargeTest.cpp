// Large documents: reading and walking them costs work in proportion to their size.
#include "common/MarkupDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nsWin::CMarkupDocument;

std::wstring ManyAttributes(int count)
{
    std::wstring text = L"<a";
    for (int i = 0; i < count; ++i)
        text += L" n" + std::to_wstring(i) + L"=\"v\"";
    return text + L"/>";
}

std::wstring ManySiblings(int count)
{
    std::wstring text = L"<list>";
    for (int i = 0; i < count; ++i)
        text += i % 2 ? L"<odd/>" : L"<item v=\"" + std::to_wstring(i) + L"\"/>";
    return text + L"</list>";
}

TEST(MarkupLarge, ManyAttributesAreCheckedForDuplicatesInLinearWork)
{
    const std::wstring text = ManyAttributes(50000);
    CMarkupDocument doc;
    ASSERT_TRUE(doc.SetDoc(text)) << doc.GetError();
    EXPECT_LE(doc.GetReadSteps(), 3 * text.size());
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"n49999"), L"v");

    EXPECT_FALSE(doc.SetDoc(text.substr(0, text.size() - 2) + L" n17=\"w\"/>"));
    EXPECT_NE(doc.GetError().find(L"the attribute n17 appears twice"), std::wstring::npos);
}

TEST(MarkupLarge, WalkingSiblingsLooksAtEachOnce)
{
    const int count = 100000;
    CMarkupDocument doc;
    ASSERT_TRUE(doc.SetDoc(ManySiblings(count))) << doc.GetError();
    ASSERT_TRUE(doc.FindElem(L"list"));
    ASSERT_TRUE(doc.IntoElem());
    const size_t before = doc.GetSearchSteps();
    int found = 0;
    while (doc.FindElem(L"item")) {
        EXPECT_EQ(doc.GetAttribInt(L"v"), 2 * found);
        ++found;
    }
    EXPECT_EQ(found, count / 2);
    EXPECT_LE(doc.GetSearchSteps() - before, static_cast<size_t>(count) + 1);
}

TEST(MarkupLarge, AddingAndWalkingChildrenStaysLinear)
{
    const int count = 60000;
    CMarkupDocument doc;
    ASSERT_TRUE(doc.AddElem(L"Profiles"));
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(doc.AddChildElem(L"Profile"));
        ASSERT_TRUE(doc.AddChildAttrib(L"id", i));
    }
    doc.ResetChildPos();
    int seen = 0;
    while (doc.FindChildElem(L"Profile"))
        EXPECT_EQ(std::stoi(doc.GetChildAttrib(L"id")), seen++);
    EXPECT_EQ(seen, count);
    EXPECT_LE(doc.GetSearchSteps(), static_cast<size_t>(count) + 1);
}

TEST(MarkupLarge, InsertingBeforeTheEndKeepsTheOrder)
{
    CMarkupDocument doc;
    ASSERT_TRUE(doc.SetDoc(L"<r><a/><c/></r>"));
    ASSERT_TRUE(doc.FindElem(L"r"));
    ASSERT_TRUE(doc.FindChildElem(L"a"));
    ASSERT_TRUE(doc.AddChildElem(L"b"));
    ASSERT_TRUE(doc.FindChildElem(L"c"));
    EXPECT_EQ(doc.GetDoc(), L"<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</r>\r\n");
}

} // namespace
