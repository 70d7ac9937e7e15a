// The rows of the command table in their start-up state, from the command list.
#include "shell/framework/CommandTable.h"

#include <iterator>

#include "common/CaseFold.h"
#include "shell/framework/CommandList.h"

namespace {

struct SRowDefinition {
    const wchar_t* name;
    bool enabled;
    CommandHandler handler;
};

#define VOSTREL_TABLE_ROW(name, enabled, handler) {name, enabled, &CCommandHandlers::handler},
#define VOSTREL_STATE_ROW(name, enabled) {name, enabled, nullptr},
constexpr SRowDefinition kRows[] = {VOSTREL_COMMAND_ROWS(VOSTREL_TABLE_ROW, VOSTREL_STATE_ROW)};
#undef VOSTREL_TABLE_ROW
#undef VOSTREL_STATE_ROW
static_assert(std::size(kRows) == CCommandTable::kRowCount, "the command list and the table's size differ");

constexpr int kVirtualKeyF4 = 115;
constexpr int kVirtualKeyAlt = 18;

} // namespace

CCommandTable::CCommandTable()
{
    for (size_t i = 0; i < kRowCount; ++i) {
        SCommandItem& row = m_rows[i];
        row = SCommandItem{};
        row.name = kRows[i].name;
        row.enabled = kRows[i].enabled ? 1 : 0;
        row.handler = kRows[i].handler;
        if (nsWin::EqualsNoCase(row.name, L"Power_Off")) {
            row.virtualKey = kVirtualKeyF4;
            row.modifierKey = kVirtualKeyAlt;
        }
    }
}

int CCommandTable::FindIndex(const wchar_t* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (nsWin::EqualsNoCase(m_rows[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

SCommandItem* CCommandTable::Find(const wchar_t* name)
{
    const int index = FindIndex(name);
    return index < 0 ? nullptr : &m_rows[static_cast<size_t>(index)];
}

CCommandTable& ProcessCommandTable()
{
    static CCommandTable table;
    return table;
}
