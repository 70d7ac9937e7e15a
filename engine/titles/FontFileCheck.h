// A font file from outside is checked here before any system font call sees it: the system's
// parsers trust the table directory, and a 12-byte file claiming 65535 tables crashes them.
#pragma once

#include <string>

// The largest font file a template may bring.
inline constexpr size_t kMaxTemplateFontBytes = 32u * 1024 * 1024;

// True when the bytes are a TrueType or OpenType font whose table directory lies inside them,
// whose tables lie inside them, and which has the tables a family-name lookup reads ("name",
// "cmap", "head", "hhea", "maxp") with a name table whose strings lie inside it.
bool IsSoundFontData(const std::string& bytes);
// The same for a file; false for a missing file or one larger than kMaxTemplateFontBytes.
bool IsSoundFontFile(const std::wstring& path);
