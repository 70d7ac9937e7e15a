// Developer trace to the debug output: wide printf rules, at most 1,023 characters a line.
#pragma once

void DebugTrace(const wchar_t* format, ...);
