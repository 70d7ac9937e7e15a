// The template pages' links: both formats, fields that do not read, long addresses, and the
// anchors of a page file.
#include <gtest/gtest.h>

#include "shell/views/titlenav/PackageAddress.h"
#include "shell/views/titlenav/TitleNavLinks.h"

using namespace nsTitleNav;

namespace {

// Checks the link and address rules of the template pages by plain calls, without a window or a
// network. The table of links goes through ClassifyNavigation and ParseLink, which are held apart:
// a link can be classified by the words it contains and still be refused when its fields are read.
// Further tests cover the length limit of an address, the search for anchors in a page's text, and
// IsAllowedPackageAddress, whose answer depends on the package address together with the page that
// sent it. The tests share no state, so their order does not matter.
struct SLinkCase {
    const wchar_t* url;
    ELinkKind kind; // what the navigation is taken for (and cancelled as)
    bool reads;     // all fields read
    int id;
    int sizeKB;
    const wchar_t* address;
};

const SLinkCase kLinkCases[] = {
    {L"xtp://Template|15|300|http://host/15.vtp", ELinkKind::Template, true, 15, 300, L"http://host/15.vtp"},
    {L"xtp://titleid=15|file:///C:/pkg/15.vtp", ELinkKind::Title, true, 15, 0, L"file:///C:/pkg/15.vtp"},
    // The address ends at the first white space; numbers may have blanks before them.
    {L"xtp://Template|7| 20|C:\\a\\b.vtp trailing words", ELinkKind::Template, true, 7, 20, L"C:\\a\\b.vtp"},
    {L"xtp://titleid= 3|x", ELinkKind::Title, true, 3, 0, L"x"},
    // Fields that do not read.
    {L"xtp://Template|15|300|", ELinkKind::Template, false, 0, 0, L""},
    {L"xtp://Template|15||http://a", ELinkKind::Template, false, 0, 0, L""},
    {L"xtp://Template|x|300|http://a", ELinkKind::Template, false, 0, 0, L""},
    {L"xtp://Template|15;300|http://a", ELinkKind::Template, false, 0, 0, L""},
    {L"xtp://Template|-4|300|http://a", ELinkKind::Template, false, 0, 0, L""},
    {L"xtp://Template|99999999999|300|http://a", ELinkKind::Template, false, 0, 0, L""},
    {L"xtp://titleid=|http://a", ELinkKind::Title, false, 0, 0, L""},
    {L"xtp://titleid=15", ELinkKind::Title, false, 0, 0, L""},
    {L"xtp://titleid=15|   ", ELinkKind::Title, false, 0, 0, L""},
    // The scheme's words are exact.
    {L"XTP://TEMPLATE|15|300|http://a", ELinkKind::None, false, 0, 0, L""},
    // In the middle: cancelled, but nothing reads.
    {L"http://page/?go=xtp://Template|15|300|http://a", ELinkKind::Template, false, 0, 0, L""},
    {L"about:blank#xtp://titleid=15|x", ELinkKind::Title, false, 0, 0, L""},
    // Template is tested first.
    {L"xtp://titleid=4|xtp://Template", ELinkKind::Template, false, 0, 0, L""},
    {L"http://ordinary/page.html", ELinkKind::None, false, 0, 0, L""},
};

} // namespace

TEST(TitleNavLinks, TableOfLinks)
{
    for (const SLinkCase& c : kLinkCases) {
        // The copy narrows each wide character to one byte for the trace, which keeps the text
        // readable because the table's links are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.url, c.url + wcslen(c.url)).c_str());
        EXPECT_EQ(c.kind, ClassifyNavigation(c.url));
        // A fresh link for each row, so that no field can pass on the strength of what an earlier
        // row read.
        SLink link;
        // A mismatch here ends the whole test, not just the row, because the field checks below
        // mean nothing when the wrong links were read.
        ASSERT_EQ(c.reads, ParseLink(c.url, link));
        // For a row that does not read, only the kind and the refusal are checked. Its zeros and
        // empty address in the table are fillers and are not compared with anything.
        if (!c.reads)
            continue;
        EXPECT_EQ(c.kind, link.kind);
        EXPECT_EQ(c.id, link.id);
        EXPECT_EQ(c.sizeKB, link.sizeKB);
        EXPECT_EQ(std::wstring(c.address), link.address);
    }
}

TEST(TitleNavLinks, AddressesUpToTheirLimitReadLongerOnesAreRefusedNotCut)
{
    // The limit itself is still allowed: an address of exactly kMaxLinkAddress characters reads in
    // both formats, and one more character is refused.
    const std::wstring longest(kMaxLinkAddress, L'a');
    SLink link;
    ASSERT_TRUE(ParseTemplateLink(L"xtp://Template|1|2|" + longest, link));
    EXPECT_EQ(longest, link.address);
    ASSERT_TRUE(ParseTitleLink(L"xtp://titleid=1|" + longest, link));
    EXPECT_EQ(longest, link.address);
    // The two successful reads left the longest address in the link. Without this reset the last
    // check would find that old text and could not tell whether a refused link had written
    // anything.
    link = SLink{};
    EXPECT_FALSE(ParseTemplateLink(L"xtp://Template|1|2|" + longest + L"b", link));
    EXPECT_FALSE(ParseTitleLink(L"xtp://titleid=1|" + longest + L"b", link));
    EXPECT_TRUE(link.address.empty()); // a refused link leaves nothing behind
}

TEST(TitleNavLinks, ThePageAnchorsOfTheSchemeInPageOrder)
{
    // Six anchors, of which four are expected back. The ordinary web link is not of the scheme and
    // "bad" is no number, so both are left out. The rest vary in tag case, quoting (single,
    // double, none), a data-href before the real href, and a last anchor without an end tag.
    // "abbr" begins like an anchor but is a different tag.
    const std::wstring page =
        L"<html><body><h1>Titles</h1>\n"
        L"<a href=\"http://elsewhere/\">Elsewhere</a>\n"
        L"<A class=t HREF='xtp://titleid=21|file:///C:/p/21.vtp'><img src=a.png> Sea &amp; Sun\n </A>\n"
        L"<a data-href=\"xtp://titleid=99|x\" href=\"xtp://Template|22|150|http://h/22.vtp?a=1&amp;b=2\">Snow</a>\n"
        L"<a href=\"xtp://Template|bad|1|x\">Broken</a>\n"
        L"<abbr>not an anchor</abbr><a href=xtp://titleid=23|y>Bare</a>"
        L"<a href=\"xtp://titleid=24|z\">no end";
    const std::vector<SPageAnchor> anchors = FindPageAnchors(page);
    // The count must hold before the entries are indexed, so a mismatch stops the test here.
    ASSERT_EQ(4u, anchors.size());
    // The text is what remains of "<img src=a.png> Sea &amp; Sun\n ": the inner tag is dropped,
    // the entity decoded and the white space at both ends trimmed.
    EXPECT_EQ(L"Sea & Sun", anchors[0].text);
    EXPECT_EQ(L"xtp://titleid=21|file:///C:/p/21.vtp", anchors[0].url);
    EXPECT_EQ(L"Snow", anchors[1].text);
    // Entities are decoded in the address too, so "a=1&amp;b=2" comes back as "a=1&b=2". The 99 of
    // data-href must not appear here.
    EXPECT_EQ(L"xtp://Template|22|150|http://h/22.vtp?a=1&b=2", anchors[1].url);
    EXPECT_EQ(L"Bare", anchors[2].text);
    EXPECT_EQ(L"xtp://titleid=23|y", anchors[2].url);
    // Without an end tag the text runs to the end of the page.
    EXPECT_EQ(L"no end", anchors[3].text);
    EXPECT_TRUE(FindPageAnchors(L"").empty());
    EXPECT_TRUE(FindPageAnchors(L"<a href=\"xtp://titleid=1|x\"").empty()); // a tag that never closes
}

TEST(PackageAddress, PagesSendTheDownloadOnlyToTheWebOrTheirOwnFolder)
{
    const std::wstring web = L"https://templates.example/online/";
    const std::wstring local = L"file:///C:/pages/online.html";
    struct SCase {
        const wchar_t* address;
        // A reference, not a copy: each row points at one of the two strings above, which must
        // therefore outlive the table.
        const std::wstring& page;
        bool allowed;
    } cases[] = {
        {L"http://host/15.vtp", web, true},
        {L"HTTPS://host/a/15.vtp?x=1", web, true},
        {L"https://host/15.vtp", local, true},
        {L"http:///15.vtp", web, false},
        {L"https://", web, false},
        {L"C:\\a\\b.vtp", web, false},
        {L"file:///C:/pkg/15.vtp", web, false},
        {L"\\\\host\\share\\x.vtp", web, false},
        {L"//host/share/x.vtp", web, false},
        {L"file://host/share/x.vtp", web, false},
        {L"ftp://host/15.vtp", web, false},
        {L"\\\\.\\pipe\\feed", web, false},
        // the host is checked whole: letters, digits, dots, hyphens and a port
        {L"http://host.example:8080/15.vtp", web, true},
        {L"http://a-b.c9.example?x=1", web, true},
        {L"http://h\x01ost/15.vtp", web, false},
        {L"http://host\x7f/15.vtp", web, false},
        {L"http://ho st/15.vtp", web, false},
        {L"http://user@evil.example/15.vtp", web, false},
        {L"http://host\\share/15.vtp", web, false},
        {L"http://host:/15.vtp", web, false},
        {L"http://host:0/15.vtp", web, false},
        {L"http://host:65536/15.vtp", web, false},
        {L"http://host:80x/15.vtp", web, false},
        {L"http://[::1]/15.vtp", web, false},
        {L"http://:80/15.vtp", web, false},
        {L"http://host/15.vtp\r\nX: y", web, false},
        {L"15.vtp", web, false},
        // a local page: its own folder only
        {L"file:///C:/pages/15.vtp", local, true},
        {L"C:\\pages\\15.vtp", local, true},
        {L"c:/PAGES/15.vtp", local, true},
        {L"file:///C:/pages/sub/15.vtp", local, false},
        {L"file:///C:/other/15.vtp", local, false},
        {L"C:\\pages\\..\\other\\15.vtp", local, false},
        {L"C:\\pages\\.\\15.vtp", local, false},
        {L"C:\\pages\\15.vtp:stream", local, false},
        {L"file://host/share/15.vtp", local, false},
        {L"\\\\host\\share\\15.vtp", local, false},
        {L"\\\\?\\C:\\pages\\15.vtp", local, false},
        {L"C:\\pages\\", local, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsAllowedPackageAddress(c.address, c.page), c.allowed)
            << std::string(c.address, c.address + wcslen(c.address)).c_str() << " from "
            << std::string(c.page.begin(), c.page.end()).c_str();
    // A NUL inside the host or the path ends no check early.
    const auto withNul = [](std::wstring address) {
        address[address.find(L'@')] = L'\0';
        return address;
    };
    for (const std::wstring& address : {withNul(L"http://h@st/15.vtp"), withNul(L"http://host/1@.vtp"),
                                        withNul(L"http://@host/15.vtp"), withNul(L"http://host@/15.vtp")})
        EXPECT_FALSE(IsAllowedPackageAddress(address, web)) << address.size();
    // A page on a share is no local page.
    EXPECT_FALSE(IsAllowedPackageAddress(L"file://host/share/15.vtp", L"file://host/share/online.html"));
    // With no page address there is no folder to compare with, so even a plain local path is
    // refused.
    EXPECT_FALSE(IsAllowedPackageAddress(L"C:\\pages\\15.vtp", L""));
}
