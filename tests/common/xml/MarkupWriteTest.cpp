// Writing XML documents: the exact text of a project-style file, escapes, the round trip
// through text and through a file, and the refusals of the editing calls.
#include "common/MarkupDocument.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using nsWin::CMarkupDocument;

// A storyboard written the way the project file is: a title item with one picture and one
// text, a picture item, and music.
CMarkupDocument ProjectStyleDocument(const std::wstring& path, const std::wstring& text)
{
    CMarkupDocument doc;
    doc.AddDeclaration();
    EXPECT_TRUE(doc.AddElem(L"ZPJ Project"));
    EXPECT_TRUE(doc.IntoElem());
    EXPECT_TRUE(doc.AddElem(L"Item Element"));
    doc.AddAttrib(L"Index", 0);
    doc.AddAttrib(L"Tpye", 3);
    EXPECT_TRUE(doc.AddChildElem(L"Title"));
    doc.AddChildAttrib(L"Duration", 4000);
    EXPECT_TRUE(doc.IntoElem()); // Title becomes the main position
    EXPECT_TRUE(doc.IntoElem()); // and now the parent
    EXPECT_TRUE(doc.AddElem(L"Image Elements"));
    doc.AddAttrib(L"Path", path);
    EXPECT_TRUE(doc.AddElem(L"Text Elements"));
    doc.AddAttrib(L"Text", text);
    doc.AddAttrib(L"Left", -1);
    doc.OutOfElem();
    doc.OutOfElem();
    EXPECT_TRUE(doc.AddElem(L"Item Element"));
    doc.AddAttrib(L"Index", 1);
    doc.AddAttrib(L"Tpye", 0);
    doc.AddAttrib(L"InputFile", path);
    doc.AddAttrib(L"Effect", 7);
    EXPECT_TRUE(doc.AddElem(L"Music"));
    EXPECT_TRUE(doc.AddChildElem(L"Path", path));
    return doc;
}

TEST(MarkupWrite, ProjectStyleTextIsExact)
{
    CMarkupDocument doc;
    doc.AddDeclaration();
    doc.AddElem(L"ZPJ Project");
    doc.IntoElem();
    doc.AddElem(L"Item Element");
    doc.AddAttrib(L"Index", 0);
    doc.AddAttrib(L"Tpye", 3);
    doc.AddChildElem(L"Title");
    doc.AddChildAttrib(L"Duration", 4000);
    doc.AddChildAttrib(L"Thumb", L"C:\\t&1.jpg");
    doc.AddElem(L"Item Element");
    doc.AddAttrib(L"Index", 1);
    doc.AddAttrib(L"Tpye", 0);
    doc.AddAttrib(L"InputFile", L"C:\\a \"b\" <c>.jpg");
    doc.AddElem(L"Music");
    doc.AddChildElem(L"Path", L"C:\\m&m.mp3");
    doc.AddChildElem(L"Path", L"D:\\x.wav");
    EXPECT_EQ(doc.GetDoc(),
              L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              L"<ZPJ Project>\r\n"
              L"<Item Element Index=\"0\" Tpye=\"3\">\r\n"
              L"<Title Duration=\"4000\" Thumb=\"C:\\t&amp;1.jpg\"/>\r\n"
              L"</Item>\r\n"
              L"<Item Element Index=\"1\" Tpye=\"0\" InputFile=\"C:\\a &quot;b&quot; &lt;c&gt;.jpg\"/>\r\n"
              L"<Music>\r\n"
              L"<Path>C:\\m&amp;m.mp3</Path>\r\n"
              L"<Path>D:\\x.wav</Path>\r\n"
              L"</Music>\r\n"
              L"</ZPJ>\r\n");
}

TEST(MarkupWrite, EmptyElementsEndWithASlash)
{
    CMarkupDocument doc;
    doc.AddElem(L"ZPJ Project");
    doc.IntoElem();
    doc.AddElem(L"Music");
    EXPECT_EQ(doc.GetDoc(), L"<ZPJ Project>\r\n<Music/>\r\n</ZPJ>\r\n");
}

TEST(MarkupWrite, AddElemGoesAfterTheMainPosition)
{
    CMarkupDocument doc;
    doc.AddElem(L"r");
    doc.IntoElem();
    doc.AddElem(L"a");
    doc.AddElem(L"c");
    doc.ResetMainPos();
    doc.FindElem(L"a");
    doc.AddElem(L"b");
    EXPECT_EQ(doc.GetDoc(), L"<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</r>\r\n");
}

TEST(MarkupWrite, AttributesAreReplacedInPlace)
{
    CMarkupDocument doc;
    doc.AddElem(L"r");
    doc.AddAttrib(L"a", 1);
    doc.AddAttrib(L"b", 2);
    doc.AddAttrib(L"a", L"x");
    EXPECT_EQ(doc.GetDoc(), L"<r a=\"x\" b=\"2\"/>\r\n");
}

TEST(MarkupWrite, ReReadGivesTheSameValuesAndTheSameText)
{
    const std::wstring path = L"C:\\Pictures\\Tom & Jerry's <best> \"shots\"\\\x00E9t\x00E9 \x65E5\x672C.jpg";
    const std::wstring text = L"Line one\r\nLine\ttwo & more";
    const CMarkupDocument written = ProjectStyleDocument(path, text);
    const std::wstring first = written.GetDoc();

    CMarkupDocument read;
    ASSERT_TRUE(read.SetDoc(first)) << read.GetError();
    EXPECT_EQ(read.GetDoc(), first);
    ASSERT_TRUE(read.FindElem(L"ZPJ Project"));
    read.IntoElem();
    ASSERT_TRUE(read.FindElem(L"Item Element"));
    EXPECT_EQ(read.GetAttribInt(L"Tpye"), 3);
    ASSERT_TRUE(read.FindChildElem(L"Title"));
    EXPECT_EQ(read.GetChildAttrib(L"Duration"), L"4000");
    read.IntoElem();
    read.IntoElem();
    ASSERT_TRUE(read.FindElem(L"Image Elements"));
    EXPECT_EQ(read.GetAttrib(L"Path"), path);
    ASSERT_TRUE(read.FindElem(L"Text Elements"));
    EXPECT_EQ(read.GetAttrib(L"Text"), text);
    EXPECT_EQ(read.GetAttribInt(L"Left"), -1);
    read.OutOfElem();
    read.OutOfElem();
    ASSERT_TRUE(read.FindElem(L"Item Element"));
    EXPECT_EQ(read.GetAttrib(L"InputFile"), path);
    ASSERT_TRUE(read.FindElem(L"Music"));
    ASSERT_TRUE(read.FindChildElem(L"Path"));
    EXPECT_EQ(read.GetChildData(), path);
}

TEST(MarkupFile, SavesUtf8WithoutMarkAndLoadsItBack)
{
    testsupport::ScratchFolder folder(L"markup");
    const std::wstring path = L"D:\\M\x00FCsik\\\x266B.mp3";
    const CMarkupDocument written = ProjectStyleDocument(path, L"x");
    ASSERT_TRUE(written.Save(folder.File(L"project.kvz")));
    const std::string bytes = testsupport::ReadBytes(folder.File(L"project.kvz"));
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes.substr(0, 5), "<?xml");
    EXPECT_NE(bytes.find("M\xC3\xBCsik\\\xE2\x99\xAB.mp3"), std::string::npos);

    CMarkupDocument read;
    ASSERT_TRUE(read.Load(folder.File(L"project.kvz"))) << read.GetError();
    EXPECT_EQ(read.GetDoc(), written.GetDoc());
}

TEST(MarkupFile, ReadsByteOrderMarksAndRejectsBadBytes)
{
    testsupport::ScratchFolder folder(L"markup");
    struct Case {
        const char* name;
        std::string bytes;
        bool good;
    } cases[] = {
        {"utf8-bom.xml", std::string("\xEF\xBB\xBF<r v=\"\xC3\xA9\"/>"), true},
        {"utf16le.xml", std::string("\xFF\xFE<\0r\0 \0v\0=\0\"\0\xE9\0\"\0/\0>\0", 22), true},
        {"utf16be.xml", std::string("\xFE\xFF\0<\0r\0 \0v\0=\0\"\0\xE9\0\"\0/\0>", 22), true},
        {"latin1.xml", std::string("<r v=\"\xE9\"/>"), false},
        {"odd.xml", std::string("\xFF\xFE<\0r", 5), false},
        {"empty.xml", std::string(), false},
    };
    for (const Case& c : cases) {
        const std::wstring path = folder.File(std::wstring(c.name, c.name + strlen(c.name)));
        ASSERT_TRUE(testsupport::WriteBytes(path, c.bytes));
        CMarkupDocument doc;
        EXPECT_EQ(doc.Load(path), c.good) << c.name << " " << testing::PrintToString(doc.GetError());
        if (c.good) {
            ASSERT_TRUE(doc.FindElem(L"r"));
            EXPECT_EQ(doc.GetAttrib(L"v"), L"\x00E9") << c.name;
        } else {
            EXPECT_FALSE(doc.GetError().empty()) << c.name;
            EXPECT_FALSE(doc.FindElem()) << c.name;
        }
    }
}

TEST(MarkupFile, MissingFileIsAnErrorNotACrash)
{
    CMarkupDocument doc;
    EXPECT_FALSE(doc.Load(L"Z:\\no\\such\\folder\\file.xml"));
    EXPECT_FALSE(doc.GetError().empty());
    EXPECT_FALSE(doc.FindElem());
}

TEST(MarkupEdit, RefusesWhatCouldNotBeReadBack)
{
    CMarkupDocument doc;
    EXPECT_FALSE(doc.AddAttrib(L"a", 1)); // no element yet
    EXPECT_FALSE(doc.AddChildElem(L"c"));
    EXPECT_FALSE(doc.SetData(L"x"));
    EXPECT_FALSE(doc.AddElem(L""));
    EXPECT_FALSE(doc.AddElem(L"1bad"));
    EXPECT_FALSE(doc.AddElem(L"a<b"));
    ASSERT_TRUE(doc.AddElem(L"root"));
    EXPECT_FALSE(doc.AddElem(L"second")); // one top-level element only
    EXPECT_FALSE(doc.AddAttrib(L"bad name", L"v"));
    EXPECT_FALSE(doc.AddAttrib(L"", L"v"));
    EXPECT_EQ(doc.GetDoc(), L"<root/>\r\n");
}

} // namespace
