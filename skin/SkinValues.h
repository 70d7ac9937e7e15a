// The value syntax of the skin file: numbers, rectangles, colours, C-notation numbers, the skin
// folder, and the two walks of numbered sections. Token readers take from the front of the text.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace nsSkin {

// The C library's wide-text-to-integer reading: blanks skipped, optional sign, digits up to the
// first non-digit (clamped to the int range); no digits give 0.
int ReadSkinNumber(const std::wstring& token);
// x, y, w, h into {x, y, x + w, y + h}; missing tokens read as 0.
RECT ReadSkinRect(std::wstring& value);
// r, g, b into a colour value, each cut to its low 8 bits.
COLORREF ReadSkinColor(std::wstring& value);
// "-" optional, then "0x" hexadecimal, "0" octal or decimal; characters are taken as digits of
// the base without validation.
int ParseSkinInt(const std::wstring& token);
// The folder of a skin file with exactly one trailing backslash.
std::wstring GetSkinFolder(const std::wstring& skinFilePath);
// The key of entry n ("1", "2", ...).
std::wstring SkinEntryKey(int number);

using SkinEntryVisitor = std::function<void(int number, std::wstring value)>;
// Keys 1, 2, ... until the first whose value is empty or missing.
void WalkSkinEntriesUntilGap(const std::vector<std::wstring>& lines, const SkinEntryVisitor& visit);
// Keys 1 .. the number of lines; empty or missing values are skipped.
void WalkSkinEntriesOverLineCount(const std::vector<std::wstring>& lines, const SkinEntryVisitor& visit);

} // namespace nsSkin
