// What an import leaves out and why: files the program cannot use are named to the user in one
// message, each with its reason, instead of being added or dropped without a word.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct IAppSettings;
struct ILanguageManager;

namespace nsStoryboard {

// Where the files go: the slides take pictures and videos, the music strip music, an import of
// media anything of the three.
enum class EImportTarget { Media, Slides, Music };

struct SRefusedFile {
    std::wstring path;
    std::wstring reason; // untranslated, as the language files key it
};

// Why a file of the kind cannot go to the target, or empty when it can; nothing is read.
std::wstring KindProblem(int kind, EImportTarget target);
// Why the file cannot go to the target, or empty when it can; kind is the media kind of the
// path (0 picture, 1 video, 2 audio, anything else unknown).
std::wstring ImportProblem(const std::wstring& path, int kind, EImportTarget target);

// The message naming every refused file with its reason, in the user's language.
std::wstring RefusalMessage(const std::vector<SRefusedFile>& refused, ILanguageManager* language);

// The one message box over the owner that names the refused files; nothing when there are none.
void ShowRefusal(const std::vector<SRefusedFile>& refused, HWND owner, ILanguageManager* language,
                 IAppSettings* settings);

// The paths that can go to the target, in their order; the others are named in one message box
// over the owner (nothing shown when all can go).
std::vector<std::wstring> KeepUsable(const std::vector<std::wstring>& paths, EImportTarget target, HWND owner,
                                     ILanguageManager* language, IAppSettings* settings);

} // namespace nsStoryboard
