// Reading the values of template files: file names, locations, colours, sizes, fonts, timing.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A template file name as a full path (template folder, sub-folder, name) when that file
// exists; otherwise the name as written. The two-argument form uses the program's folder.
std::wstring ResolveTemplateFile(const std::wstring& templateFolder, const std::wstring& subFolder,
                                 const std::wstring& name);
std::wstring ResolveTemplateFile(const std::wstring& subFolder, const std::wstring& name);

// "x, y, w, h" as the rectangle x, y, x + w, y + h; nothing unless four numbers are read,
// w and h are positive and the right and bottom edges fit an int.
std::optional<RECT> ParseLocationRect(const std::wstring& text);
// Applies a "LocationPoint" value: "-1" sets left and top to -1, a usable rectangle replaces
// the location, anything else leaves it.
void ApplyLocationPoint(const std::wstring& text, RECT& location);

// "r, g, b" as a colour value, only when three numbers are read.
std::optional<COLORREF> ParseTemplateColor(const std::wstring& text);
// "w, h", only when two numbers from 1 to kLargestTitleSide are read.
constexpr int kLargestTitleSide = 4096;
std::optional<SIZE> ParseVideoSize(const std::wstring& text);
// A decimal value as the C library reads it: leading blanks skipped, no number gives 0.
int ReadTemplateDecimal(const std::wstring& text);

// A "Font" value as the title keeps it: empty gives "Arial"; "face,size,style" is kept when a
// font of that family can be made; anything else gives an empty text. Needs GDI+ running.
std::wstring ValidateFontSpec(const std::wstring& text);

// Start, stop and end of an element from the title's total time T and the element's
// "StartT", "StopT" and "Duration" (both relative to the start; -1 = until the end). A negative
// start counts as 0.
struct STemplateTiming {
    int start = 0;
    int stop = 0;
    int end = 0;
};
STemplateTiming NormalizeTemplateTiming(int totalTime, int startT, int stopT, int duration);
