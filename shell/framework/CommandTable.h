// The table of named commands: for each name an enabled state, a value, a text and, for some, a
// handler. Controls are bound to rows by their skin names.
#pragma once

#include <array>

#include "shell/framework/CommandHandlers.h"

struct SCommandItem {
    static constexpr int kTextCapacity = 260; // 259 characters and the terminator

    const wchar_t* name;
    int reserved;    // always 0
    int virtualKey;  // recorded only: no accelerator is made from it
    int modifierKey; // recorded only
    int enabled;
    int value;
    wchar_t text[kTextCapacity];
    CommandHandler handler; // null for rows that only keep state
};

class CCommandTable {
public:
    static constexpr size_t kRowCount = 76;

    // Every row in its start-up state.
    CCommandTable();
    CCommandTable(const CCommandTable&) = delete;
    CCommandTable& operator=(const CCommandTable&) = delete;

    // Rows in table order, whole names compared ignoring ASCII case; -1 when none matches.
    int FindIndex(const wchar_t* name) const;
    SCommandItem* Find(const wchar_t* name);

    size_t Size() const { return m_rows.size(); }
    SCommandItem& Row(size_t index) { return m_rows[index]; }
    const SCommandItem& Row(size_t index) const { return m_rows[index]; }

private:
    std::array<SCommandItem, kRowCount> m_rows;
};

// The process-wide table that the user-interface module executes.
CCommandTable& ProcessCommandTable();
