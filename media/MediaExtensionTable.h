// The extensions the system knows, their type codes and the kinds the codes stand for.
#pragma once

#include <cstddef>
#include <string>

struct SMediaExtension {
    wchar_t extension[8]; // with the dot, terminated
    int code;
};

constexpr size_t kMediaExtensionCount = 46;
// The codes of music: MP3 first, then the other formats the music strip takes.
constexpr int kFirstMusicCode = 40;
constexpr int kLastMusicCode = 44;
extern const SMediaExtension kMediaExtensionTable[kMediaExtensionCount];

// The extension of a text: from its last dot to the end; empty (null) when there is no dot or the
// dot is the first character. A dot inside a folder name gives an extension that matches nothing.
const wchar_t* MediaExtensionOf(const wchar_t* text);
// The code of the first row equal to the text's extension (case ignored); 0 when none.
int MediaTypeCodeOf(const wchar_t* text);
// -1 for code 0, 0 for 1..8 (pictures), 2 for 40..44 (music), 1 for every other code (video).
int MediaKindOfCode(int code);
// The music of the table as file-dialog patterns ("*.mp3;*.ogg;..."): the one list that every
// dialog offering music shows.
std::wstring MusicFilePatterns();
