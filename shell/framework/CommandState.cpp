// Rows of the command table read and written by name.
#include "shell/framework/CommandState.h"

#include <cwchar>

#include "classlib/UITask.h"
#include "common/CaseFold.h"
#include "common/StringConv.h"

std::vector<std::wstring> SplitCommaList(const std::wstring& list)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos)
            comma = list.size();
        if (comma > start)
            parts.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

namespace {

// What the user types is taken as typed: a name or title that differs only in letter case is a
// change. Labels and the other texts keep the table's case-blind comparison.
bool IsEditText(const wchar_t* name)
{
    static const wchar_t* const kEdits[] = {L"editName", L"editFolder", L"editFolderF", L"editTiltelF",
                                            L"editDescriptionF"};
    for (const wchar_t* edit : kEdits)
        if (nsWin::EqualsNoCase(edit, name))
            return true;
    return false;
}

} // namespace

CCommandState::CCommandState(CCommandTable& table) : m_table(table), m_ownerThread(::GetCurrentThreadId()) {}

int CCommandState::IsEnabled(const wchar_t* name) const
{
    const int index = m_table.FindIndex(name);
    return index < 0 ? 0 : m_table.Row(static_cast<size_t>(index)).enabled;
}

INT_PTR CCommandState::GetValue(const wchar_t* name, int kind) const
{
    const int index = m_table.FindIndex(name);
    if (index < 0)
        return -1;
    const SCommandItem& row = m_table.Row(static_cast<size_t>(index));
    if (kind == ICommandExecutive::kTextKind)
        return reinterpret_cast<INT_PTR>(row.text);
    return row.value;
}

std::wstring& CCommandState::GetText(std::wstring& out, const wchar_t* name) const
{
    const int index = m_table.FindIndex(name);
    if (index >= 0)
        out = m_table.Row(static_cast<size_t>(index)).text;
    return out;
}

bool CCommandState::SetEnabled(const wchar_t* name, int enabled, BOOL notify)
{
    if (!OnOwnerThread()) {
        if (m_table.FindIndex(name) < 0)
            return false;
        GetUITaskQueue().Post(
            [this, row = std::wstring(name), enabled, notify] { SetEnabled(row.c_str(), enabled, notify); });
        return true;
    }
    SCommandItem* row = m_table.Find(name);
    if (!row)
        return false;
    if (row->enabled != enabled) {
        row->enabled = enabled;
        NoteChanged(name, notify);
    }
    return true;
}

BOOL CCommandState::SetValue(const wchar_t* name, int value, BOOL notify)
{
    if (!OnOwnerThread()) {
        if (m_table.FindIndex(name) < 0)
            return FALSE;
        GetUITaskQueue().Post(
            [this, row = std::wstring(name), value, notify] { SetValue(row.c_str(), value, notify); });
        return TRUE;
    }
    SCommandItem* row = m_table.Find(name);
    if (!row)
        return FALSE;
    if (row->value != value) {
        row->value = value;
        NoteChanged(name, notify);
    }
    return TRUE;
}

BOOL CCommandState::SetText(const wchar_t* name, const wchar_t* text, BOOL notify)
{
    if (!OnOwnerThread()) {
        if (!text || m_table.FindIndex(name) < 0)
            return FALSE;
        GetUITaskQueue().Post([this, row = std::wstring(name), copy = std::wstring(text), notify] {
            SetText(row.c_str(), copy.c_str(), notify);
        });
        return TRUE;
    }
    SCommandItem* row = text ? m_table.Find(name) : nullptr;
    if (!row)
        return FALSE;
    const bool same = IsEditText(row->name) ? wcscmp(row->text, text) == 0 : nsWin::EqualsNoCase(row->text, text);
    if (!same) {
        nsWin::CopyBounded(row->text, SCommandItem::kTextCapacity, text);
        NoteChanged(name, notify);
    }
    return TRUE;
}

CommandHandler CCommandState::FindHandler(const wchar_t* name) const
{
    if (!name)
        return nullptr;
    for (size_t i = 0; i < m_table.Size(); ++i) {
        const SCommandItem& row = m_table.Row(i);
        if (row.handler && nsWin::EqualsNoCase(row.name, name))
            return row.handler;
    }
    return nullptr;
}

BOOL CCommandState::IsInChangedList(const wchar_t* name) const
{
    if (!name)
        return TRUE;
    for (const std::wstring& part : SplitCommaList(m_changedNames)) {
        if (part == name)
            return TRUE;
    }
    return FALSE;
}

void CCommandState::NoteChanged(const wchar_t* name, BOOL notify)
{
    if (notify && !IsInChangedList(name)) {
        m_changedNames += name;
        m_changedNames += L',';
    }
}
