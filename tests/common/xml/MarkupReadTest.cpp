// Reading and navigating XML documents: forward-only search, positions, attributes, entities,
// and clean rejection of malformed text.
#include "common/MarkupDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nsWin::CMarkupDocument;

CMarkupDocument Parsed(std::wstring_view text)
{
    CMarkupDocument doc;
    EXPECT_TRUE(doc.SetDoc(text)) << doc.GetError();
    return doc;
}

TEST(MarkupSearch, MovesForwardAmongSiblingsOnly)
{
    CMarkupDocument doc = Parsed(L"<r><a id=\"1\"/><b/><a id=\"2\"/><c/></r>");
    ASSERT_TRUE(doc.FindElem(L"r"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem(L"b"));
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"id"), L"2"); // the first <a> lies behind <b> and is not seen
    EXPECT_FALSE(doc.FindElem(L"b"));
    EXPECT_TRUE(doc.FindElem(L"c"));
    EXPECT_FALSE(doc.FindElem());
}

TEST(MarkupSearch, NameNotFoundLeavesThePosition)
{
    CMarkupDocument doc = Parsed(L"<r><a id=\"1\"/><b/><c/></r>");
    doc.FindElem(L"r");
    doc.IntoElem();
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_FALSE(doc.FindElem(L"missing"));
    EXPECT_EQ(doc.GetTagName(), L"a");
    EXPECT_EQ(doc.GetAttrib(L"id"), L"1");
    ASSERT_TRUE(doc.FindElem()); // the next element, whatever its name
    EXPECT_EQ(doc.GetTagName(), L"b");

    // Before anything is found a failed search keeps the start, so the next one sees everything.
    CMarkupDocument fresh = Parsed(L"<r><a/><b/></r>");
    fresh.FindElem(L"r");
    fresh.IntoElem();
    EXPECT_FALSE(fresh.FindElem(L"x"));
    EXPECT_TRUE(fresh.FindElem(L"a"));
}

TEST(MarkupSearch, IntoAndOutOfElements)
{
    CMarkupDocument doc = Parsed(L"<r><a><x>1</x><y>2</y></a><b><x>3</x></b></r>");
    EXPECT_FALSE(doc.IntoElem());  // nothing found yet
    EXPECT_FALSE(doc.OutOfElem()); // already at the top
    ASSERT_TRUE(doc.FindElem(L"r"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem(L"a"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem(L"y"));
    EXPECT_EQ(doc.GetData(), L"2");
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), L"a");
    ASSERT_TRUE(doc.FindElem(L"b")); // the search goes on after <a>
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem(L"x"));
    EXPECT_EQ(doc.GetData(), L"3");
    doc.OutOfElem();
    doc.OutOfElem();
    EXPECT_EQ(doc.GetTagName(), L"r");
    EXPECT_FALSE(doc.OutOfElem());
}

TEST(MarkupSearch, ChildPositionAndIntoTheChild)
{
    CMarkupDocument doc = Parsed(L"<r><p>one</p><q k=\"v\"/><p>two</p></r>");
    doc.FindElem(L"r");
    ASSERT_TRUE(doc.FindChildElem(L"q"));
    EXPECT_EQ(doc.GetChildAttrib(L"k"), L"v");
    ASSERT_TRUE(doc.FindChildElem(L"p"));
    EXPECT_EQ(doc.GetChildData(), L"two");
    EXPECT_FALSE(doc.FindChildElem(L"q"));
    EXPECT_EQ(doc.GetChildTagName(), L"p");
    ASSERT_TRUE(doc.IntoElem()); // the child becomes the main position
    EXPECT_EQ(doc.GetData(), L"two");
    doc.ResetMainPos();
    ASSERT_TRUE(doc.FindElem(L"p"));
    EXPECT_EQ(doc.GetData(), L"one");
}

TEST(MarkupNames, MatchByTheFirstWordOfTheAskedName)
{
    struct Case {
        const wchar_t* tag;
        const wchar_t* asked;
        bool matches;
    } cases[] = {
        {L"ZPJ", L"ZPJ Project", true},
        {L"Item", L"Item Element", true},
        {L"Image", L"Image Elements", true},
        {L"Item", L"Item", true},
        {L"ItemX", L"Item Element", false},
        {L"Ite", L"Item", false},
        {L"a", L"a=b", true},
        {L"a", L"a/b", true},
        {L"a", L"a[1]", true},
        {L"a", L"a]", true},
        {L"A", L"a", false},
        {L"a", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMarkupDocument::NameMatches(c.tag, c.asked), c.matches)
            << testing::PrintToString(std::wstring(c.tag)) << " " << testing::PrintToString(std::wstring(c.asked));
}

TEST(MarkupAttributes, ValuesMissingNumbersAndBareNames)
{
    CMarkupDocument doc =
        Parsed(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               L"<ZPJ Project>\r\n<Item Element Index='3' Tpye=\"-12abc\" Empty=\"\"/>\r\n</ZPJ>\r\n");
    ASSERT_TRUE(doc.FindElem(L"ZPJ Project"));
    EXPECT_EQ(doc.GetTagName(), L"ZPJ");
    EXPECT_TRUE(doc.HasAttrib(L"Project"));
    EXPECT_EQ(doc.GetAttrib(L"Project"), L"");
    doc.IntoElem();
    ASSERT_TRUE(doc.FindElem(L"Item Element"));
    EXPECT_EQ(doc.GetAttribInt(L"Index"), 3);
    EXPECT_EQ(doc.GetAttribInt(L"Tpye"), -12);
    EXPECT_EQ(doc.GetAttribInt(L"Missing"), 0);
    EXPECT_FALSE(doc.HasAttrib(L"Missing"));
    EXPECT_EQ(doc.GetAttrib(L"Missing"), L"");
    EXPECT_TRUE(doc.HasAttrib(L"Empty"));
    EXPECT_FALSE(doc.HasAttrib(L"index")); // attribute names are matched whole and exactly
}

TEST(MarkupAttributes, RootWithoutTheSecondWordIsFoundToo)
{
    CMarkupDocument doc = Parsed(L"<ZPJ><Music/></ZPJ>");
    EXPECT_TRUE(doc.FindElem(L"ZPJ Project"));
}

TEST(MarkupText, EntitiesCdataCommentsAndInstructions)
{
    CMarkupDocument doc = Parsed(L"\xFEFF<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ENTITY x \"y\"> ]>\n<!-- before -->\n"
                                 L"<r v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;\">"
                                 L"<t>a &amp; b &lt;c&gt; &#233;</t><!-- inside --><?pi data?>"
                                 L"<d><![CDATA[<raw> & ]]></d></r>\n<!-- after -->\n");
    doc.FindElem(L"r");
    EXPECT_EQ(doc.GetAttrib(L"v"), L"&<>\"'AB\xD83D\xDE00");
    ASSERT_TRUE(doc.FindChildElem(L"t"));
    EXPECT_EQ(doc.GetChildData(), L"a & b <c> \x00E9");
    ASSERT_TRUE(doc.FindChildElem(L"d"));
    EXPECT_EQ(doc.GetChildData(), L"<raw> & ");
}

TEST(MarkupText, BlankTextBetweenChildrenIsNotData)
{
    CMarkupDocument doc = Parsed(L"<r>\r\n  <a>  keep  </a>\r\n</r>");
    doc.FindElem(L"r");
    EXPECT_EQ(doc.GetData(), L"");
    doc.FindChildElem(L"a");
    EXPECT_EQ(doc.GetChildData(), L"  keep  ");
}

class MarkupMalformed : public testing::TestWithParam<std::wstring> {};

TEST_P(MarkupMalformed, IsRejectedAndLeavesAnEmptyDocument)
{
    CMarkupDocument doc = Parsed(L"<old><x/></old>");
    EXPECT_FALSE(doc.SetDoc(GetParam()));
    EXPECT_FALSE(doc.GetError().empty());
    EXPECT_FALSE(doc.FindElem());
    EXPECT_FALSE(doc.IntoElem());
    EXPECT_EQ(doc.GetDoc(), L"");
}

std::wstring DeeplyNested(int depth)
{
    std::wstring text;
    for (int i = 0; i < depth; ++i)
        text += L"<a>";
    for (int i = 0; i < depth; ++i)
        text += L"</a>";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkupMalformed,
    testing::Values(L"", L"   \r\n", L"<?xml version=\"1.0\"?>", L"<a>", L"<a", L"<a></b>", L"</a>", L"<a b=1/>",
                    L"<a b=\"1\" b=\"2\"/>", L"<a b=\"1\"c=\"2\"/>", L"<a b=\"x/>", L"<a b=\"<\"/>", L"<a>&foo;</a>",
                    L"<a>& b</a>", L"<a>&#0;</a>", L"<a>&#xD800;</a>", L"<a>&#-5;</a>", L"<a/><b/>", L"text<a/>",
                    L"<a/>text", L"<!-- open", L"<a><![CDATA[x</a>", L"<1a/>", L"<a><!ELEMENT x></a>", L"<a =\"1\"/>",
                    L"<a></a >x", DeeplyNested(300), L"<a>&#x 41;</a>", L"<a>&# 65;</a>", L"<a b=\"&#x 41;\"/>",
                    L"<a>&#x+41;</a>", L"<a>&#X41;</a>", std::wstring(L"<a>") + wchar_t(0xD800) + L"</a>",
                    std::wstring(L"<a>") + wchar_t(0xDC00) + wchar_t(0xD800) + L"</a>",
                    std::wstring(L"<a b=\"") + wchar_t(0xDFFF) + L"\"/>", std::wstring(L"<a/>") + wchar_t(0xD83D)));

TEST(MarkupMalformed, LoneSurrogateIsReportedWithItsLine)
{
    CMarkupDocument doc;
    EXPECT_FALSE(doc.SetDoc(std::wstring(L"<r>\n<a>") + wchar_t(0xDC01) + L"</a>\n</r>"));
    EXPECT_NE(doc.GetError().find(L"line 2: a lone UTF-16 surrogate"), std::wstring::npos)
        << testing::PrintToString(doc.GetError());
}

TEST(MarkupText, SurrogatePairsAndCharacterReferencesReadAsWritten)
{
    const std::wstring pair{wchar_t(0xD83D), wchar_t(0xDE00)};
    CMarkupDocument doc = Parsed(L"<a b=\"" + pair + L"\">&#x41;&#66;&#x1F600;" + pair + L"</a>");
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"b"), pair);
    EXPECT_EQ(doc.GetData(), L"AB" + pair + pair);
    CMarkupDocument again = Parsed(doc.GetDoc());
    ASSERT_TRUE(again.FindElem(L"a"));
    EXPECT_EQ(again.GetData(), doc.GetData());
}

TEST(MarkupMalformed, ErrorNamesTheLine)
{
    CMarkupDocument doc;
    EXPECT_FALSE(doc.SetDoc(L"<r>\n<a>\n</b>\n</r>"));
    EXPECT_NE(doc.GetError().find(L"line 3"), std::wstring::npos) << testing::PrintToString(doc.GetError());
}

TEST(MarkupMalformed, ModerateNestingIsFine)
{
    CMarkupDocument doc;
    EXPECT_TRUE(doc.SetDoc(DeeplyNested(100)));
}

} // namespace
