// An XML document kept in memory and navigated element by element, for the profile, template
// and project files.
//
// Position model: a parent element (at first the document itself), a main position among the
// parent's children and a child position among the main element's children. Searches only move
// forward among siblings: FindElem looks after the main position, FindChildElem after the child
// position, and a name that is not found leaves the position where it was. A name is matched by
// its first word, so "ZPJ Project" finds <ZPJ Project> (tag ZPJ with the bare attribute
// "Project"); adding "ZPJ Project" writes exactly that start tag and </ZPJ> as its end tag.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/MarkupTree.h"

namespace nsWin {

class CMarkupDocument {
public:
    CMarkupDocument() = default;

    // Parsing. A text or file that is not well formed leaves an empty document (no elements),
    // returns false and tells why in GetError.
    bool SetDoc(std::wstring_view text);
    // UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
    bool Load(const std::wstring& path);
    const std::wstring& GetError() const { return m_error; }

    // Writing. Save writes UTF-8 without a byte-order mark.
    std::wstring GetDoc() const;
    bool Save(const std::wstring& path) const;
    void Clear();
    // Starts the text with <?xml version="1.0" encoding="UTF-8"?> and a line break.
    void AddDeclaration();

    // Navigation.
    bool FindElem(std::wstring_view name = {});
    bool FindChildElem(std::wstring_view name = {});
    bool IntoElem();  // the main element becomes the parent, the child position the main one
    bool OutOfElem(); // back: the parent becomes the main element again
    void ResetPos();
    void ResetMainPos();
    void ResetChildPos();

    // The element at the main position (empty results when there is none).
    std::wstring GetTagName() const;
    std::wstring GetData() const;
    std::wstring GetAttrib(std::wstring_view name) const;
    bool HasAttrib(std::wstring_view name) const;
    // The attribute read as a decimal number the way the C library does: 0 when missing.
    int GetAttribInt(std::wstring_view name) const;
    // The element at the child position.
    std::wstring GetChildTagName() const;
    std::wstring GetChildData() const;
    std::wstring GetChildAttrib(std::wstring_view name) const;

    // Editing. AddElem adds after the main position (at the end when there is none) and moves
    // the main position to the new element; AddChildElem does the same one level down. Only one
    // top-level element is allowed.
    bool AddElem(std::wstring_view name, std::wstring_view data = {});
    bool AddChildElem(std::wstring_view name, std::wstring_view data = {});
    // Sets an attribute of the main (child) element; a new one goes after the others.
    bool AddAttrib(std::wstring_view name, std::wstring_view value);
    bool AddAttrib(std::wstring_view name, int value);
    bool AddChildAttrib(std::wstring_view name, std::wstring_view value);
    bool AddChildAttrib(std::wstring_view name, int value);
    bool SetData(std::wstring_view data);

    // True when a tag name is what `name` asks for: equal up to the end of the asked name or up
    // to a blank, '=', '/', '[' or ']' in it.
    static bool NameMatches(std::wstring_view tagName, std::wstring_view name);

    // Work done so far: steps of the last parse, and siblings looked at by every search.
    size_t GetReadSteps() const { return m_readSteps; }
    size_t GetSearchSteps() const { return m_searchSteps; }

private:
    static constexpr size_t kNone = 0; // node 0 is the document, never a main or child position

    size_t FindAfter(size_t parent, size_t after, std::wstring_view name) const;
    size_t InsertAfter(size_t parent, size_t after, std::wstring_view name, std::wstring_view data);
    const SMarkupAttribute* Attribute(size_t node, std::wstring_view name) const;
    bool SetAttribute(size_t node, std::wstring_view name, std::wstring_view value);

    SMarkupTree m_tree;
    size_t m_parent = 0;
    size_t m_main = kNone;
    size_t m_child = kNone;
    std::wstring m_error;
    size_t m_readSteps = 0;
    mutable size_t m_searchSteps = 0;
};

} // namespace nsWin
