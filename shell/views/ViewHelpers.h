// What the windows of every folder here share: a text in the user's language and the media kind
// of a path.
#pragma once

#include <string>

struct ILanguageManager;

namespace nsStoryboard {

// The media kind the type manager gives a path (0 picture, 1 video, 2 audio, -1 unknown), or
// -2 when it makes no media file of it.
int MediaKindOf(const std::wstring& path);

// A text translated in a language section (260 characters); the text itself without a language.
std::wstring Translate(ILanguageManager* language, const std::wstring& text, const wchar_t* section);

} // namespace nsStoryboard
