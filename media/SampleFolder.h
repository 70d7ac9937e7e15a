// The sample pictures a new user can try: where they are, and the name the program gives their
// folder in the interface language (the folder list's row and the media pane's caption alike).
#pragma once

#include "interfaces/LanguageManager.h"

#include <string>

namespace nsMedia {

// The system's sample pictures when it has any, else the few the program ships in its own folder;
// empty when neither holds a picture.
std::wstring SampleFolder();
// The folder's own name is the sample folder's, wherever it lies (trailing backslashes ignored).
bool HasSampleName(const std::wstring& path);
// One folder, however its letters' cases and trailing backslashes differ.
bool IsSameFolder(const std::wstring& a, const std::wstring& b);
// The name shown for the sample folder in the interface language, translated in `section`. Only
// the sample folder is the program's to name: a folder of the user's keeps its own.
std::wstring SampleFolderTitle(ILanguageManager* language, const wchar_t* section);

} // namespace nsMedia
