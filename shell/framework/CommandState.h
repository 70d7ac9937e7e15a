// The state side of the command executive: reads and writes rows of a command table and keeps the
// list of names changed with notice.
#pragma once

#include <string>
#include <vector>

#include "shell/framework/CommandTable.h"

// The parts of a comma list, empty parts skipped, nothing trimmed.
std::vector<std::wstring> SplitCommaList(const std::wstring& list);

class CCommandState {
public:
    // The table belongs to the thread that makes the state: the user-interface thread.
    explicit CCommandState(CCommandTable& table);
    CCommandState(const CCommandState&) = delete;
    CCommandState& operator=(const CCommandState&) = delete;

    int IsEnabled(const wchar_t* name) const;
    INT_PTR GetValue(const wchar_t* name, int kind) const;
    std::wstring& GetText(std::wstring& out, const wchar_t* name) const;
    // Setters store only changes (texts compared ignoring ASCII case) and, with notify, list the name once.
    // Called on another thread, a setter hands its change to the user-interface thread's task
    // queue and returns at once (TRUE for a known name); the change is made there, in order.
    bool SetEnabled(const wchar_t* name, int enabled, BOOL notify);
    BOOL SetValue(const wchar_t* name, int value, BOOL notify);
    BOOL SetText(const wchar_t* name, const wchar_t* text, BOOL notify);
    int FindIndex(const wchar_t* name) const { return m_table.FindIndex(name); }

    // The first row of that name that has a handler; null when none.
    CommandHandler FindHandler(const wchar_t* name) const;

    // TRUE for a null name; otherwise an exact comparison with each listed name.
    BOOL IsInChangedList(const wchar_t* name) const;
    // Each changed name followed by a comma; kept for the life of the executive, never cleared.
    const std::wstring& ChangedNames() const { return m_changedNames; }

    CCommandTable& Table() { return m_table; }

private:
    bool OnOwnerThread() const { return ::GetCurrentThreadId() == m_ownerThread; }
    void NoteChanged(const wchar_t* name, BOOL notify);

    CCommandTable& m_table;
    std::wstring m_changedNames;
    DWORD m_ownerThread;
};
