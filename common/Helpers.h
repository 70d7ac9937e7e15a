// Small shared helpers: the program folder, clock text, colours and comma-token readers.
#pragma once

#include <windows.h>

#include <string>

// Folder of the program file with its trailing backslash; empty when the path has no backslash.
std::wstring GetModuleFolder();
// The program folder followed by a relative name.
std::wstring GetModulePath(const std::wstring& relativeName);
// Seconds as "%02d:%02d:%02d" (hours not limited to two digits); 0 or less gives "00:00:00".
std::wstring FormatTimeHMS(int seconds);
// "r, g, b" into a Windows colour value; missing parts count as 0.
COLORREF ParseColorRGB(std::wstring& text);
// The text before the first comma, unchanged; the text keeps the rest, trimmed.
std::wstring PopCommaToken(std::wstring& text);
// The skin and profile-list token: backslash-escaped commas, trimming, one pair of quotes removed.
std::wstring ReadSkinToken(std::wstring& text);

// The folder of a full path with its trailing backslash (empty without one).
std::wstring FolderFromPath(const std::wstring& path);
std::string FolderFromPath(const std::string& path);
