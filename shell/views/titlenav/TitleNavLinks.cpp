// Reading the template pages' links and anchors.
#include "shell/views/titlenav/TitleNavLinks.h"

#include <climits>
#include <cwctype>

namespace nsTitleNav {
namespace {

// A small reader with the rules of the C library's scanning: numbers and words skip leading
// white space, other characters must match exactly.
class CLinkReader {
public:
    // The text is borrowed, so it must outlive the reader.
    explicit CLinkReader(const std::wstring& text) : m_text(text) {}

    // On a mismatch the position stays where the comparison stopped; the parsers give up at the
    // first failure and do not try again.
    bool Literal(const wchar_t* literal)
    {
        for (; *literal; ++literal, ++m_at)
            if (m_at >= m_text.size() || m_text[m_at] != *literal)
                return false;
        return true;
    }

    // A plus sign is accepted, a minus sign is refused even before 0, and the value is left alone
    // on failure.
    bool Number(int& value)
    {
        SkipSpace();
        bool negative = false;
        if (m_at < m_text.size() && (m_text[m_at] == L'+' || m_text[m_at] == L'-'))
            negative = m_text[m_at++] == L'-';
        long long number = 0;
        const size_t first = m_at;
        for (; m_at < m_text.size() && m_text[m_at] >= L'0' && m_text[m_at] <= L'9'; ++m_at) {
            number = number * 10 + (m_text[m_at] - L'0');
            // Testing after each digit keeps the sum far inside a long long however many digits
            // follow: 2147483647 passes, 2147483648 does not.
            if (number > INT_MAX)
                return false;
        }
        if (m_at == first || negative)
            return false;
        value = static_cast<int>(number);
        return true;
    }

    bool Word(std::wstring& word)
    {
        SkipSpace();
        const size_t first = m_at;
        while (m_at < m_text.size() && !iswspace(m_text[m_at]))
            ++m_at;
        // The length is tested before the copy, and an address that is too long fails as a whole.
        if (m_at == first || m_at - first > kMaxLinkAddress)
            return false;
        word = m_text.substr(first, m_at - first);
        return true;
    }

private:
    void SkipSpace()
    {
        while (m_at < m_text.size() && iswspace(m_text[m_at]))
            ++m_at;
    }

    const std::wstring& m_text;
    size_t m_at = 0;
};

bool ContainsNoCase(const std::wstring& text, const std::wstring& part)
{
    if (part.size() > text.size())
        return false;
    for (size_t at = 0; at + part.size() <= text.size(); ++at)
        if (_wcsnicmp(text.c_str() + at, part.c_str(), part.size()) == 0)
            return true;
    return false;
}

// One pass from left to right; what was decoded is not read again, so "&amp;lt;" becomes "&lt;"
// and not "<". The names must match in case and include their semicolon.
std::wstring DecodeEntities(const std::wstring& text)
{
    static const struct {
        const wchar_t* name;
        wchar_t character;
    } kNamed[] = {{L"amp;", L'&'},  {L"lt;", L'<'},    {L"gt;", L'>'},
                  {L"quot;", L'"'}, {L"apos;", L'\''}, {L"nbsp;", L' '}};
    std::wstring out;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != L'&') {
            out += text[at];
            continue;
        }
        bool done = false;
        for (const auto& entity : kNamed) {
            const size_t length = wcslen(entity.name);
            if (text.compare(at + 1, length, entity.name) == 0) {
                out += entity.character;
                // The name's length brings the index to its semicolon, and the loop's own step
                // moves past it.
                at += length;
                done = true;
                break;
            }
        }
        if (!done && at + 2 < text.size() && text[at + 1] == L'#') {
            const bool hex = text[at + 2] == L'x' || text[at + 2] == L'X';
            size_t end = at + (hex ? 3 : 2);
            unsigned long code = 0;
            const size_t digits = end;
            // At most seven digits are taken, so the code cannot overflow. With an eighth, the
            // next character is no semicolon and the entity is refused.
            while (end < text.size() && end - digits < 7 && (hex ? iswxdigit(text[end]) : iswdigit(text[end]))) {
                // For "&#x41;" the code goes from 4 to 4 * 16 + 1 = 65, the letter "A".
                code = code * (hex ? 16 : 10) +
                       (iswdigit(text[end]) ? text[end] - L'0' : (towlower(text[end]) - L'a' + 10));
                ++end;
            }
            // Below 0xD800 a code fits one wchar_t and is no surrogate half; zero is refused as
            // well.
            if (end > digits && end < text.size() && text[end] == L';' && code > 0 && code < 0xD800) {
                out += static_cast<wchar_t>(code);
                at = end;
                done = true;
            }
        }
        // An ampersand that starts nothing known stays as it is, and the characters after it are
        // copied in the next rounds.
        if (!done)
            out += L'&';
    }
    return out;
}

// The text of an anchor's content: tags out, entities decoded, white space folded.
std::wstring AnchorText(const std::wstring& inner)
{
    std::wstring plain;
    bool inTag = false;
    for (wchar_t c : inner) {
        if (c == L'<')
            inTag = true;
        else if (c == L'>')
            inTag = false;
        else if (!inTag)
            plain += c;
    }
    // Decoding comes after the tags are out, so "&lt;b&gt;" stays in the text as "<b>" and is not
    // taken for a tag.
    plain = DecodeEntities(plain);
    std::wstring folded;
    for (wchar_t c : plain) {
        // White space at the start adds nothing and a run adds one space, so at most one is left
        // to remove at the end. "&nbsp;" was decoded to a plain space and folds too.
        if (iswspace(c)) {
            if (!folded.empty() && folded.back() != L' ')
                folded += L' ';
        } else {
            folded += c;
        }
    }
    if (!folded.empty() && folded.back() == L' ')
        folded.pop_back();
    return folded;
}

// A start too close to the end for the part to fit gives npos, so callers may go on from the end
// of the text.
size_t FindNoCase(const std::wstring& text, const wchar_t* part, size_t from)
{
    const size_t length = wcslen(part);
    for (size_t at = from; at + length <= text.size(); ++at)
        if (_wcsnicmp(text.c_str() + at, part, length) == 0)
            return at;
    return std::wstring::npos;
}

// The value of the href attribute inside one start tag, or empty.
std::wstring HrefOf(const std::wstring& tag)
{
    size_t at = 0;
    while ((at = FindNoCase(tag, L"href", at)) != std::wstring::npos) {
        // The name must follow white space or the closing quote of the attribute before it, so
        // "data-href" does not count. The tag text starts right after "<a", which puts white space
        // before a first attribute.
        const bool boundary = at > 0 && (iswspace(tag[at - 1]) || tag[at - 1] == L'"' || tag[at - 1] == L'\'');
        size_t next = at + 4;
        while (next < tag.size() && iswspace(tag[next]))
            ++next;
        if (!boundary || next >= tag.size() || tag[next] != L'=') {
            at += 4;
            continue;
        }
        ++next;
        while (next < tag.size() && iswspace(tag[next]))
            ++next;
        if (next >= tag.size())
            return {};
        if (tag[next] == L'"' || tag[next] == L'\'') {
            // The value ends at the same kind of quote that opened it, so the other kind may stand
            // inside. Without a closing quote the result is empty.
            const size_t end = tag.find(tag[next], next + 1);
            return end == std::wstring::npos ? std::wstring() : DecodeEntities(tag.substr(next + 1, end - next - 1));
        }
        size_t end = next;
        while (end < tag.size() && !iswspace(tag[end]) && tag[end] != L'>')
            ++end;
        return DecodeEntities(tag.substr(next, end - next));
    }
    return {};
}

} // namespace

// The search covers the whole text while the parsers read from its start, so a navigation can be
// of a kind and still fail to parse.
ELinkKind ClassifyNavigation(const std::wstring& url)
{
    if (url.find(L"xtp://Template") != std::wstring::npos)
        return ELinkKind::Template;
    if (url.find(L"xtp://titleid=") != std::wstring::npos)
        return ELinkKind::Title;
    return ELinkKind::None;
}

// The fields are read into a local and copied only when all are there, so a failure leaves the
// caller's link unchanged. With "7|250|a.pkg" after the prefix, the id is 7, the size 250 and the
// address "a.pkg".
bool ParseTemplateLink(const std::wstring& url, SLink& link)
{
    CLinkReader reader(url);
    SLink read;
    read.kind = ELinkKind::Template;
    if (!reader.Literal(L"xtp://Template|") || !reader.Number(read.id) || !reader.Literal(L"|") ||
        !reader.Number(read.sizeKB) || !reader.Literal(L"|") || !reader.Word(read.address))
        return false;
    link = read;
    return true;
}

// This format has no size field, so sizeKB stays 0 in a link read here.
bool ParseTitleLink(const std::wstring& url, SLink& link)
{
    CLinkReader reader(url);
    SLink read;
    read.kind = ELinkKind::Title;
    if (!reader.Literal(L"xtp://titleid=") || !reader.Number(read.id) || !reader.Literal(L"|") ||
        !reader.Word(read.address))
        return false;
    link = read;
    return true;
}

bool ParseLink(const std::wstring& url, SLink& link)
{
    switch (ClassifyNavigation(url)) {
    case ELinkKind::Template:
        return ParseTemplateLink(url, link);
    case ELinkKind::Title:
        return ParseTitleLink(url, link);
    default:
        return false;
    }
}

std::vector<SPageAnchor> FindPageAnchors(const std::wstring& html)
{
    std::vector<SPageAnchor> anchors;
    size_t at = 0;
    while ((at = FindNoCase(html, L"<a", at)) != std::wstring::npos) {
        const size_t after = at + 2;
        // "<a" also begins tags such as "<abbr"; only white space or ">" after it makes an anchor.
        if (after >= html.size() || !(iswspace(html[after]) || html[after] == L'>')) {
            at = after;
            continue;
        }
        const size_t tagEnd = html.find(L'>', after);
        // With no ">" in the rest of the page, no later tag can be complete either.
        if (tagEnd == std::wstring::npos)
            break;
        const size_t close = FindNoCase(html, L"</a", tagEnd);
        // An anchor that is never closed takes its text from the whole rest of the page, and the
        // search then ends.
        const size_t innerEnd = close == std::wstring::npos ? html.size() : close;
        const std::wstring url = HrefOf(html.substr(after, tagEnd - after));
        SLink link;
        // The address is judged after its entities are decoded, and that decoded form is what the
        // anchor keeps.
        if (!url.empty() && ContainsNoCase(url, L"xtp://") && ParseLink(url, link))
            anchors.push_back({AnchorText(html.substr(tagEnd + 1, innerEnd - tagEnd - 1)), url});
        // The search goes on at the closing tag, so an "<a" inside another anchor's content gives
        // no anchor of its own.
        at = innerEnd;
    }
    return anchors;
}

} // namespace nsTitleNav
