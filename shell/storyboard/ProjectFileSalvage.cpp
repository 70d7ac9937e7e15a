// Recovering a damaged project file: its tags are taken one by one, each checked on its own, and
// put together again in their nesting, so that a cut or garbled part costs only what it held.
#include "shell/storyboard/ProjectFile.h"

#include <algorithm>
#include <unordered_map>

#include "common/MarkupDocument.h"

namespace nsProject {

namespace {

// Rebuilds a well-formed document from a damaged one in a single pass from front to back. Run
// splits the text at each '<' and hands the pieces to TakeText and TakeTag, which try text and
// elements in a throwaway document before appending them to the output. A stack of open names,
// with a count for each name, decides which end tags fit and what must still be closed. Problems
// have to be raised in rising text position, because the line counter only moves forward.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool AllBlank(std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), IsBlank);
}

// The name of a start or end tag: what follows '<' or "</" up to a blank, '/' or '>'.
std::wstring TagName(std::wstring_view tag, size_t from)
{
    // Stops at the first blank, so "<Item Element Index=..." gives "Item"; start and end tags are
    // matched by that first word.
    size_t end = from;
    while (end < tag.size() && !IsBlank(tag[end]) && tag[end] != L'/' && tag[end] != L'>')
        ++end;
    return std::wstring(tag.substr(from, end - from));
}

bool ParsesAlone(const std::wstring& text)
{
    nsWin::CMarkupDocument doc;
    return doc.SetDoc(text);
}

class CSalvage {
public:
    CSalvage(std::wstring_view text, std::vector<std::wstring>& problems) : m_text(text), m_problems(problems) {}
    size_t Work() const { return m_work; }

    std::wstring Run()
    {
        size_t at = 0;
        while (at < m_text.size()) {
            const size_t open = m_text.find(L'<', at);
            // What lies between two tags is handled before the tag, which keeps output and
            // problems in file order. Without a further '<' the rest of the file is text.
            TakeText(at, open == std::wstring_view::npos ? m_text.size() : open);
            if (open == std::wstring_view::npos)
                break;
            if (m_text.compare(open, 4, L"<!--") == 0) {
                const size_t close = m_text.find(L"-->", open + 4);
                if (close == std::wstring_view::npos) {
                    Problem(open, L"the file ends inside a comment.");
                    break;
                }
                at = close + 3;
                continue;
            }
            // A tag ends at the first '>'; a '<' before it means the tag was cut off there.
            const size_t close = m_text.find_first_of(L"<>", open + 1);
            if (close == std::wstring_view::npos) {
                Problem(open, L"the file ends in the middle of an element; that element was left out.");
                break;
            }
            if (m_text[close] == L'<') {
                Problem(open, L"an element that breaks off was left out.");
                // The '<' that cut the tag short is looked at again as the start of the next one:
                // in "<Path<Music>" only "<Path" is lost.
                at = close;
                continue;
            }
            if (!TakeTag(open, m_text.substr(open, close + 1 - open)))
                return {};
            at = close + 1;
        }
        if (!m_rootSeen)
            return {};
        if (!m_open.empty()) {
            Problem(m_text.size(), L"the file ends early; what stood before this point was read.");
            while (!m_open.empty())
                CloseTop();
        }
        return m_out;
    }

private:
    // Counts the line breaks between the last position asked for and this one, so all calls
    // together pass over the text at most once. A position before the last one would give a
    // reversed range.
    size_t LineAt(size_t position)
    {
        position = std::min(position, m_text.size());
        m_line += static_cast<size_t>(std::count(m_text.begin() + m_lineAt, m_text.begin() + position, L'\n'));
        m_lineAt = position;
        return m_line;
    }

    void Problem(size_t position, const std::wstring& text)
    {
        m_problems.push_back(L"Line " + std::to_wstring(LineAt(position)) + L": " + text);
    }

    void CloseTop()
    {
        m_out += L"</" + m_open.back() + L">\r\n";
        // A name is erased when its count reaches zero, so that its presence in the map means an
        // element of that name is open. This must happen before the pop, which destroys the name.
        if (--m_openCount[m_open.back()] == 0)
            m_openCount.erase(m_open.back());
        m_open.pop_back();
    }

    void Open(const std::wstring& name)
    {
        m_open.push_back(name);
        ++m_openCount[name];
    }

    void TakeText(size_t from, size_t to)
    {
        const std::wstring_view text = m_text.substr(from, to - from);
        if (text.empty() || AllBlank(text))
            return;
        // With nothing open, text can belong to no element. Before the project starts it is
        // dropped without a line.
        if (m_open.empty()) {
            if (m_rootSeen)
                Problem(from, L"text outside the project was left out.");
            return;
        }
        // Wrapped in an element because text alone is no document that could be parsed.
        if (!ParsesAlone(L"<a>" + std::wstring(text) + L"</a>")) {
            Problem(from, L"damaged text was left out.");
            return;
        }
        m_out += text;
    }

    // False when the first element is not a project: then nothing is read at all.
    bool TakeTag(size_t at, std::wstring_view tag)
    {
        if (tag.size() >= 2 && tag[1] == L'?') {
            // A declaration is kept only ahead of the project and only if it ends in "?>"; others
            // are dropped without a line.
            if (!m_rootSeen && tag.size() >= 4 && tag[tag.size() - 2] == L'?')
                m_out += std::wstring(tag) + L"\r\n";
            return true;
        }
        if (tag.size() >= 2 && tag[1] == L'!') {
            Problem(at, L"a damaged element was left out.");
            return true;
        }
        if (tag.size() >= 2 && tag[1] == L'/') {
            TakeEndTag(at, TagName(tag, 2));
            return true;
        }
        const std::wstring name = TagName(tag, 1);
        if (!m_rootSeen) {
            // Until a project element has been accepted, each start tag must be one. If its tag is
            // damaged, it is reported and the next start tag is held to the same test.
            if (!nsWin::CMarkupDocument::NameMatches(name, L"ZPJ Project"))
                return false;
        } else if (m_open.empty()) {
            Problem(at, L"an element after the end of the project was left out.");
            return true;
        }
        const bool empty = tag.size() >= 3 && tag[tag.size() - 2] == L'/';
        // A start tag is completed with its own end tag for the trial, so that broken attributes
        // fail here and not in the rebuilt document.
        if (name.empty() || !ParsesAlone(empty ? std::wstring(tag) : std::wstring(tag) + L"</" + name + L">")) {
            Problem(at, L"a damaged element was left out.");
            return true;
        }
        if (!m_rootSeen)
            m_rootSeen = true;
        m_out += tag;
        if (empty)
            m_out += L"\r\n";
        else
            Open(name);
        return true;
    }

    void TakeEndTag(size_t at, const std::wstring& name)
    {
        // Counted names answer an end tag without its element at once; a search from the top
        // only passes elements that it then closes, so every element is passed once.
        if (!m_openCount.count(name)) {
            Problem(at, L"an end tag without its element was left out.");
            return;
        }
        auto found = m_open.rbegin();
        for (; *found != name; ++found)
            ++m_work;
        // Elements opened inside it and never closed end here.
        const size_t keep = static_cast<size_t>(m_open.rend() - found);
        if (keep != m_open.size())
            Problem(at, L"an element that was not closed ends here.");
        while (m_open.size() > keep)
            CloseTop();
        CloseTop();
    }

    std::wstring_view m_text;
    std::vector<std::wstring>& m_problems;
    std::wstring m_out;
    std::vector<std::wstring> m_open;
    // Holds how often each name stands in m_open; Open and CloseTop change both together.
    std::unordered_map<std::wstring, size_t> m_openCount;
    size_t m_work = 0;
    bool m_rootSeen = false;
    size_t m_line = 1;
    size_t m_lineAt = 0;
};

} // namespace

std::wstring SalvageProjectText(std::wstring_view text, std::vector<std::wstring>& problems, size_t* work)
{
    // Collected apart from the caller's list, which stays untouched when nothing could be
    // salvaged.
    std::vector<std::wstring> found;
    CSalvage salvage(text, found);
    std::wstring out = salvage.Run();
    if (work)
        *work = salvage.Work();
    if (!out.empty())
        problems.insert(problems.end(), found.begin(), found.end());
    return out;
}

} // namespace nsProject
