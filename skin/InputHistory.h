// The input history of the editable combo box: "config\HistroyRecord.bin" beside the program, a
// text file of one entry per line (CR LF) in code page 936, oldest first, so its last line is the
// list's first entry. The list is kept newest first, without duplicates (ignoring case), at most
// ten entries. No process-wide locale is touched: the code page is converted explicitly.
#pragma once

#include <string>
#include <vector>

namespace nsSkin {

constexpr size_t kInputHistoryLimit = 10;
// The text a single-line edit takes by default; a longer entry is cut there.
constexpr size_t kInputHistoryEntryLimit = 32767;
constexpr unsigned kInputHistoryCodePage = 936;

// The program folder's history file.
std::wstring GetInputHistoryPath();

// Reads the file into the list (newest first); false when it cannot be opened (the list is then
// empty). A line ends with CR LF, LF or CR. Only the last lines are looked at, as many as the
// list takes; `work`, when given, receives the lines looked at. Entries are cleaned as below.
bool LoadInputHistory(const std::wstring& path, std::vector<std::wstring>& items, size_t* work = nullptr);
// Writes the first ten entries, the newest as the last line; an entry that code page 936 cannot
// hold is left out rather than written damaged. False when the file cannot be written; the folder
// is not created.
bool SaveInputHistory(const std::wstring& path, const std::vector<std::wstring>& items);
// An entry as the list keeps it: without control characters, cut at the entry limit.
std::wstring CleanInputHistoryEntry(std::wstring text);
// Puts a text (cleaned) at the front, dropping an equal entry (ignoring case) and what passes the limit.
void AddInputHistoryEntry(std::vector<std::wstring>& items, const std::wstring& text);
// Letters of every script compared ignoring case (the system's ordinal case folding).
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);
// Removes later entries equal (ignoring case) to an earlier one and cuts to the limit.
void TidyInputHistory(std::vector<std::wstring>& items);

} // namespace nsSkin
