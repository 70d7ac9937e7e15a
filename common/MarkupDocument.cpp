// Navigation and editing of an in-memory XML document.
#include "common/MarkupDocument.h"

#include <cwchar>

namespace nsWin {

namespace {

// Splits "ZPJ Project" into the tag name and the bare words that follow it.
std::vector<std::wstring> Words(std::wstring_view text)
{
    std::vector<std::wstring> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == L' ')
            ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != L' ')
            ++at;
        if (at > start)
            words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

} // namespace

bool CMarkupDocument::SetDoc(std::wstring_view text)
{
    ResetPos();
    return ReadMarkup(text, m_tree, m_error, &m_readSteps);
}

std::wstring CMarkupDocument::GetDoc() const
{
    return WriteMarkup(m_tree);
}

void CMarkupDocument::Clear()
{
    m_tree = SMarkupTree{};
    m_error.clear();
    ResetPos();
}

void CMarkupDocument::AddDeclaration()
{
    m_tree.prolog = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
}

bool CMarkupDocument::NameMatches(std::wstring_view tagName, std::wstring_view name)
{
    const size_t end = name.find_first_of(L" =/[]");
    if (end != std::wstring_view::npos)
        name = name.substr(0, end);
    return tagName == name;
}

size_t CMarkupDocument::FindAfter(size_t parent, size_t after, std::wstring_view name) const
{
    const std::vector<size_t>& siblings = m_tree.nodes[parent].children;
    if (after != kNone && m_tree.nodes[after].parent != parent)
        return kNone;
    size_t i = after != kNone ? m_tree.nodes[after].position + 1 : 0;
    for (; i < siblings.size(); ++i) {
        ++m_searchSteps;
        if (name.empty() || NameMatches(m_tree.nodes[siblings[i]].name, name))
            return siblings[i];
    }
    return kNone;
}

bool CMarkupDocument::FindElem(std::wstring_view name)
{
    const size_t found = FindAfter(m_parent, m_main, name);
    if (found == kNone)
        return false;
    m_main = found;
    m_child = kNone;
    return true;
}

bool CMarkupDocument::FindChildElem(std::wstring_view name)
{
    if (m_main == kNone)
        return false;
    const size_t found = FindAfter(m_main, m_child, name);
    if (found == kNone)
        return false;
    m_child = found;
    return true;
}

bool CMarkupDocument::IntoElem()
{
    if (m_main == kNone)
        return false;
    m_parent = m_main;
    m_main = m_child;
    m_child = kNone;
    return true;
}

bool CMarkupDocument::OutOfElem()
{
    if (m_parent == 0)
        return false;
    m_child = m_main;
    m_main = m_parent;
    m_parent = m_tree.nodes[m_parent].parent;
    return true;
}

void CMarkupDocument::ResetPos()
{
    m_parent = 0;
    m_main = kNone;
    m_child = kNone;
}

void CMarkupDocument::ResetMainPos()
{
    m_main = kNone;
    m_child = kNone;
}

void CMarkupDocument::ResetChildPos()
{
    m_child = kNone;
}

const SMarkupAttribute* CMarkupDocument::Attribute(size_t node, std::wstring_view name) const
{
    if (node == kNone)
        return nullptr;
    for (const SMarkupAttribute& attribute : m_tree.nodes[node].attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

std::wstring CMarkupDocument::GetTagName() const
{
    return m_main == kNone ? std::wstring() : m_tree.nodes[m_main].name;
}
std::wstring CMarkupDocument::GetData() const
{
    return m_main == kNone ? std::wstring() : m_tree.nodes[m_main].text;
}

std::wstring CMarkupDocument::GetAttrib(std::wstring_view name) const
{
    const SMarkupAttribute* attribute = Attribute(m_main, name);
    return attribute ? attribute->value : std::wstring();
}

bool CMarkupDocument::HasAttrib(std::wstring_view name) const
{
    return Attribute(m_main, name) != nullptr;
}

int CMarkupDocument::GetAttribInt(std::wstring_view name) const
{
    const std::wstring value = GetAttrib(name);
    return static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
}

std::wstring CMarkupDocument::GetChildTagName() const
{
    return m_child == kNone ? std::wstring() : m_tree.nodes[m_child].name;
}

std::wstring CMarkupDocument::GetChildData() const
{
    return m_child == kNone ? std::wstring() : m_tree.nodes[m_child].text;
}

std::wstring CMarkupDocument::GetChildAttrib(std::wstring_view name) const
{
    const SMarkupAttribute* attribute = Attribute(m_child, name);
    return attribute ? attribute->value : std::wstring();
}

size_t CMarkupDocument::InsertAfter(size_t parent, size_t after, std::wstring_view name, std::wstring_view data)
{
    const std::vector<std::wstring> words = Words(name);
    if (words.empty())
        return kNone;
    for (const std::wstring& word : words)
        if (!IsMarkupName(word))
            return kNone;
    if (parent == 0 && !m_tree.nodes[0].children.empty())
        return kNone;
    SMarkupNode node;
    node.name = words[0];
    for (size_t i = 1; i < words.size(); ++i)
        node.attributes.push_back(SMarkupAttribute{words[i], {}, false});
    node.text.assign(data);
    node.parent = parent;
    const size_t index = m_tree.nodes.size();
    m_tree.nodes.push_back(std::move(node));
    std::vector<size_t>& siblings = m_tree.nodes[parent].children;
    const size_t at =
        after != kNone && m_tree.nodes[after].parent == parent ? m_tree.nodes[after].position + 1 : siblings.size();
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), index);
    for (size_t i = at; i < siblings.size(); ++i)
        m_tree.nodes[siblings[i]].position = i;
    return index;
}

bool CMarkupDocument::AddElem(std::wstring_view name, std::wstring_view data)
{
    const size_t added = InsertAfter(m_parent, m_main, name, data);
    if (added == kNone)
        return false;
    m_main = added;
    m_child = kNone;
    return true;
}

bool CMarkupDocument::AddChildElem(std::wstring_view name, std::wstring_view data)
{
    if (m_main == kNone)
        return false;
    const size_t added = InsertAfter(m_main, m_child, name, data);
    if (added == kNone)
        return false;
    m_child = added;
    return true;
}

bool CMarkupDocument::SetAttribute(size_t node, std::wstring_view name, std::wstring_view value)
{
    if (node == kNone || !IsMarkupName(name))
        return false;
    for (SMarkupAttribute& attribute : m_tree.nodes[node].attributes) {
        if (attribute.name == name) {
            attribute.value.assign(value);
            attribute.hasValue = true;
            return true;
        }
    }
    m_tree.nodes[node].attributes.push_back(SMarkupAttribute{std::wstring(name), std::wstring(value), true});
    return true;
}

bool CMarkupDocument::AddAttrib(std::wstring_view name, std::wstring_view value)
{
    return SetAttribute(m_main, name, value);
}
bool CMarkupDocument::AddAttrib(std::wstring_view name, int value)
{
    return SetAttribute(m_main, name, std::to_wstring(value));
}
bool CMarkupDocument::AddChildAttrib(std::wstring_view name, std::wstring_view value)
{
    return SetAttribute(m_child, name, value);
}
bool CMarkupDocument::AddChildAttrib(std::wstring_view name, int value)
{
    return SetAttribute(m_child, name, std::to_wstring(value));
}

bool CMarkupDocument::SetData(std::wstring_view data)
{
    if (m_main == kNone)
        return false;
    m_tree.nodes[m_main].text.assign(data);
    return true;
}

} // namespace nsWin
