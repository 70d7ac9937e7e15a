// The extensions the system knows, their type codes and the kinds the codes stand for.
#pragma once

#include <cstddef>

struct SMediaExtension {
    wchar_t extension[8]; // with the dot, terminated
    int code;
};

constexpr size_t kMediaExtensionCount = 42;
extern const SMediaExtension kMediaExtensionTable[kMediaExtensionCount];

// The extension of a text: from its last dot to the end; empty (null) when there is no dot or the
// dot is the first character. A dot inside a folder name gives an extension that matches nothing.
const wchar_t* MediaExtensionOf(const wchar_t* text);
// The code of the first row equal to the text's extension (case ignored); 0 when none.
int MediaTypeCodeOf(const wchar_t* text);
// -1 for code 0, 0 for 1..8 (pictures), 2 for 40 (audio), 1 for every other code (video).
int MediaKindOfCode(int code);
