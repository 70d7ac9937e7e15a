// The element tree behind CMarkupDocument, and the reader and writer that turn it into text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nsWin {

struct SMarkupAttribute {
    std::wstring name;
    std::wstring value;
    bool hasValue = true; // false for an attribute written as a bare name, such as "Project" in <ZPJ Project>
};

// One element. Node 0 of a tree is the document itself: it has no name, and its children are
// the top-level elements (at most one).
struct SMarkupNode {
    std::wstring name;
    std::vector<SMarkupAttribute> attributes;
    std::wstring text; // character data directly inside the element, entities decoded
    std::vector<size_t> children;
    size_t parent = 0;
    size_t position = 0; // index in the parent's children, so that a search can go on from there
};

struct SMarkupTree {
    std::wstring prolog; // everything before the root element, as written (declaration, comments)
    std::vector<SMarkupNode> nodes{SMarkupNode{}};
};

// Element and attribute names: a letter, '_', ':' or any non-ASCII character first, then also
// digits, '-' and '.'.
inline bool IsMarkupNameStart(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c >= 0x80;
}
inline bool IsMarkupNameChar(wchar_t c)
{
    return IsMarkupNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}
bool IsMarkupName(std::wstring_view name);

// Parses a whole document. On failure the tree is left empty and `error` says where and why.
// `work`, when given, receives the number of steps the reader took (characters and name
// comparisons), which grows with the length of the text.
bool ReadMarkup(std::wstring_view text, SMarkupTree& tree, std::wstring& error, size_t* work = nullptr);

// The document as text: prolog, then every element followed by CR LF, without indentation.
std::wstring WriteMarkup(const SMarkupTree& tree);

// Escapes for attribute values (& < > " ' and line breaks) and for element text (& < >).
std::wstring EscapeMarkupAttribute(std::wstring_view value);
std::wstring EscapeMarkupText(std::wstring_view text);

} // namespace nsWin
