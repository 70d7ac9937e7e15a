// A small strict reader for the XML the program writes and ships: elements, attributes (also
// bare names without a value, which the project file's root carries), text, CDATA, comments,
// processing instructions and a skipped DOCTYPE. Anything else is rejected with its line number.
#include "common/MarkupTree.h"

#include <algorithm>
#include <cwchar>

#include "common/TrimText.h"

namespace nsWin {

namespace {

constexpr int kMaxDepth = 256;

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}
bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsDigitOf(wchar_t c, bool hex)
{
    return (c >= L'0' && c <= L'9') || (hex && ((c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F')));
}

class CMarkupReader {
public:
    CMarkupReader(std::wstring_view text, SMarkupTree& tree) : m_text(text), m_tree(tree) {}

    bool Read()
    {
        // A lone surrogate could not be written back as it was read.
        for (size_t i = 0; i < m_text.size(); ++i) {
            ++m_work;
            if (IsHighSurrogate(m_text[i]) && i + 1 < m_text.size() && IsLowSurrogate(m_text[i + 1])) {
                ++i;
            } else if (IsHighSurrogate(m_text[i]) || IsLowSurrogate(m_text[i])) {
                m_at = i;
                return Fail(L"a lone UTF-16 surrogate");
            }
        }
        if (Peek() == 0xFEFF)
            ++m_at;
        const size_t prologStart = m_at;
        bool sawRoot = false;
        while (true) {
            SkipSpace();
            if (AtEnd())
                break;
            if (StartsWith(L"<?")) {
                if (!SkipPast(L"?>", L"processing instruction"))
                    return false;
            } else if (StartsWith(L"<!--")) {
                if (!SkipPast(L"-->", L"comment"))
                    return false;
            } else if (StartsWith(L"<!DOCTYPE")) {
                if (sawRoot)
                    return Fail(L"DOCTYPE after the root element");
                if (!SkipDoctype())
                    return false;
            } else if (Peek() == L'<') {
                if (sawRoot)
                    return Fail(L"a second root element");
                if (StartsWith(L"</") || StartsWith(L"<!"))
                    return Fail(L"markup where the root element should start");
                m_tree.prolog.assign(m_text.substr(prologStart, m_at - prologStart));
                if (!ReadElement(0, 1))
                    return false;
                sawRoot = true;
            } else {
                return Fail(sawRoot ? L"text after the root element" : L"text before the root element");
            }
        }
        if (!sawRoot)
            return Fail(L"no root element");
        return true;
    }

    const std::wstring& Error() const { return m_error; }
    size_t Work() const { return m_work + m_at; }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    wchar_t Peek(size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : 0; }
    bool StartsWith(std::wstring_view what) const { return m_text.substr(m_at, what.size()) == what; }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(m_text[m_at]))
            ++m_at;
    }

    bool Fail(const std::wstring& why)
    {
        int line = 1;
        for (size_t i = 0; i < m_at && i < m_text.size(); ++i)
            if (m_text[i] == L'\n')
                ++line;
        m_error = L"line " + std::to_wstring(line) + L": " + why;
        return false;
    }

    bool SkipPast(std::wstring_view end, const wchar_t* what)
    {
        const size_t found = m_text.find(end, m_at);
        if (found == std::wstring_view::npos)
            return Fail(std::wstring(what) + L" is not closed");
        m_at = found + end.size();
        return true;
    }

    bool SkipDoctype()
    {
        int brackets = 0;
        for (; !AtEnd(); ++m_at) {
            const wchar_t c = m_text[m_at];
            if (c == L'[')
                ++brackets;
            else if (c == L']')
                --brackets;
            else if (c == L'>' && brackets <= 0) {
                ++m_at;
                return true;
            }
        }
        return Fail(L"DOCTYPE is not closed");
    }

    bool ReadName(std::wstring& name)
    {
        if (!IsMarkupNameStart(Peek()))
            return Fail(L"a name was expected");
        const size_t start = m_at;
        while (!AtEnd() && IsMarkupNameChar(m_text[m_at]))
            ++m_at;
        name.assign(m_text.substr(start, m_at - start));
        return true;
    }

    // Appends the character of an entity reference that starts at '&'.
    bool ReadEntity(std::wstring& out)
    {
        const size_t semicolon = m_text.find(L';', m_at);
        if (semicolon == std::wstring_view::npos || semicolon - m_at > 12)
            return Fail(L"a bare '&' (write &amp;)");
        const std::wstring_view name = m_text.substr(m_at + 1, semicolon - m_at - 1);
        static const struct {
            const wchar_t* name;
            wchar_t character;
        } named[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}};
        for (const auto& entity : named) {
            if (name == entity.name) {
                out += entity.character;
                m_at = semicolon + 1;
                return true;
            }
        }
        if (name.size() >= 2 && name[0] == L'#') {
            const bool hex = name[1] == L'x';
            const std::wstring_view digits = name.substr(hex ? 2 : 1);
            // Digits only: no blank, sign or other character the C library would skip or accept.
            bool valid = !digits.empty();
            unsigned long code = 0;
            for (wchar_t c : digits) {
                valid = valid && IsDigitOf(c, hex);
                if (valid)
                    code = std::min<unsigned long>(
                        code * (hex ? 16 : 10) + (c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10), 0x110000);
            }
            valid = valid && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
            if (!valid)
                return Fail(L"a bad character reference");
            if (code > 0xFFFF) {
                out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
                out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                out += static_cast<wchar_t>(code);
            }
            m_at = semicolon + 1;
            return true;
        }
        return Fail(L"an unknown entity &" + std::wstring(name) + L";");
    }

    bool ReadAttributeValue(std::wstring& value)
    {
        const wchar_t quote = Peek();
        if (quote != L'"' && quote != L'\'')
            return Fail(L"an attribute value must be quoted");
        ++m_at;
        while (true) {
            if (AtEnd())
                return Fail(L"an attribute value is not closed");
            const wchar_t c = m_text[m_at];
            if (c == quote) {
                ++m_at;
                return true;
            }
            if (c == L'<')
                return Fail(L"'<' inside an attribute value");
            if (c == L'&') {
                if (!ReadEntity(value))
                    return false;
            } else {
                value += c;
                ++m_at;
            }
        }
    }

    // Reads the attributes after the name; `empty` tells whether the tag ended with "/>".
    bool ReadAttributes(SMarkupNode& node, bool& empty)
    {
        std::unordered_set<std::wstring> seen;
        while (true) {
            const size_t before = m_at;
            SkipSpace();
            if (AtEnd())
                return Fail(L"a start tag is not closed");
            if (StartsWith(L"/>")) {
                m_at += 2;
                empty = true;
                return true;
            }
            if (Peek() == L'>') {
                ++m_at;
                empty = false;
                return true;
            }
            if (m_at == before)
                return Fail(L"a blank is needed before an attribute");
            SMarkupAttribute attribute;
            if (!ReadName(attribute.name))
                return false;
            ++m_work;
            if (!seen.insert(attribute.name).second)
                return Fail(L"the attribute " + attribute.name + L" appears twice");
            const size_t afterName = m_at;
            SkipSpace();
            if (Peek() == L'=') {
                ++m_at;
                SkipSpace();
                if (!ReadAttributeValue(attribute.value))
                    return false;
            } else {
                m_at = afterName; // a bare name: the blank before the next one stays
                attribute.hasValue = false;
            }
            node.attributes.push_back(std::move(attribute));
        }
    }

    bool ReadElement(size_t parent, int depth)
    {
        if (depth > kMaxDepth)
            return Fail(L"elements are nested too deeply");
        ++m_at; // '<'
        const size_t index = m_tree.nodes.size();
        m_tree.nodes.emplace_back();
        m_tree.nodes[index].parent = parent;
        m_tree.nodes[index].position = m_tree.nodes[parent].children.size();
        m_tree.nodes[parent].children.push_back(index);
        std::wstring name;
        if (!ReadName(name))
            return false;
        m_tree.nodes[index].name = name;
        bool empty = false;
        if (!ReadAttributes(m_tree.nodes[index], empty))
            return false;
        if (empty)
            return true;
        return ReadContent(index, depth);
    }

    bool ReadContent(size_t index, int depth)
    {
        std::wstring text;
        bool hasChildren = false;
        while (true) {
            if (AtEnd())
                return Fail(L"the element " + m_tree.nodes[index].name + L" is not closed");
            if (StartsWith(L"</")) {
                m_at += 2;
                std::wstring endName;
                if (!ReadName(endName))
                    return false;
                SkipSpace();
                if (Peek() != L'>')
                    return Fail(L"an end tag is not closed");
                ++m_at;
                if (endName != m_tree.nodes[index].name)
                    return Fail(L"the end tag " + endName + L" does not close " + m_tree.nodes[index].name);
                m_tree.nodes[index].text = hasChildren ? Trimmed(text) : text;
                return true;
            }
            if (StartsWith(L"<!--")) {
                if (!SkipPast(L"-->", L"comment"))
                    return false;
            } else if (StartsWith(L"<![CDATA[")) {
                m_at += 9;
                const size_t end = m_text.find(L"]]>", m_at);
                if (end == std::wstring_view::npos)
                    return Fail(L"CDATA is not closed");
                text.append(m_text.substr(m_at, end - m_at));
                m_at = end + 3;
            } else if (StartsWith(L"<?")) {
                if (!SkipPast(L"?>", L"processing instruction"))
                    return false;
            } else if (StartsWith(L"<!")) {
                return Fail(L"unexpected markup inside an element");
            } else if (Peek() == L'<') {
                if (!ReadElement(index, depth + 1))
                    return false;
                hasChildren = true;
            } else if (Peek() == L'&') {
                if (!ReadEntity(text))
                    return false;
            } else {
                text += m_text[m_at++];
            }
        }
    }

    static std::wstring Trimmed(const std::wstring& text) { return nsWin::TrimmedWhere(text, IsSpace); }

    std::wstring_view m_text;
    SMarkupTree& m_tree;
    size_t m_at = 0;
    size_t m_work = 0;
    std::wstring m_error;
};

} // namespace

bool IsMarkupName(std::wstring_view name)
{
    if (name.empty() || !IsMarkupNameStart(name[0]))
        return false;
    for (wchar_t c : name)
        if (!IsMarkupNameChar(c))
            return false;
    return true;
}

bool ReadMarkup(std::wstring_view text, SMarkupTree& tree, std::wstring& error, size_t* work)
{
    tree = SMarkupTree{};
    CMarkupReader reader(text, tree);
    const bool read = reader.Read();
    if (work)
        *work = reader.Work();
    if (read) {
        error.clear();
        return true;
    }
    error = reader.Error();
    tree = SMarkupTree{};
    return false;
}

} // namespace nsWin
