// Writes the element tree as text: each element followed by CR LF, no indentation, empty
// elements as "/>", bare attributes as their name alone.
#include "common/MarkupTree.h"

namespace nsWin {

namespace {

void WriteElement(const SMarkupTree& tree, size_t index, std::wstring& out)
{
    const SMarkupNode& node = tree.nodes[index];
    out += L'<';
    out += node.name;
    for (const SMarkupAttribute& attribute : node.attributes) {
        out += L' ';
        out += attribute.name;
        if (attribute.hasValue) {
            out += L"=\"";
            out += EscapeMarkupAttribute(attribute.value);
            out += L'"';
        }
    }
    if (node.children.empty() && node.text.empty()) {
        out += L"/>\r\n";
        return;
    }
    out += L'>';
    out += EscapeMarkupText(node.text);
    if (!node.children.empty()) {
        out += L"\r\n";
        for (size_t child : node.children)
            WriteElement(tree, child, out);
    }
    out += L"</";
    out += node.name;
    out += L">\r\n";
}

} // namespace

std::wstring EscapeMarkupAttribute(std::wstring_view value)
{
    std::wstring out;
    out.reserve(value.size());
    for (wchar_t c : value) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        case L'\'':
            out += L"&apos;";
            break;
        // Other readers turn raw line breaks in attributes into blanks; references survive.
        case L'\r':
            out += L"&#13;";
            break;
        case L'\n':
            out += L"&#10;";
            break;
        case L'\t':
            out += L"&#9;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::wstring EscapeMarkupText(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::wstring WriteMarkup(const SMarkupTree& tree)
{
    std::wstring out = tree.prolog;
    for (size_t child : tree.nodes[0].children)
        WriteElement(tree, child, out);
    return out;
}

} // namespace nsWin
