// What the editors take from the rest of the program: translations, settings and the skin file.
// Every pointer may be null (the editors then show English texts and the default skin).
#pragma once

#include <windows.h>

#include <string>

#include "interfaces/AppSettings.h"
#include "interfaces/FrameCapture.h"
#include "interfaces/LanguageManager.h"

struct SEditorServices {
    ILanguageManager* language = nullptr;
    IAppSettings* settings = nullptr;
    std::wstring programFolder; // with a trailing backslash
    std::wstring dataFolder;    // where edited files go when the user's folder takes none
    IFrameCapture* frameCapture = nullptr;
};

// The skin file the program's windows use: the current one, else "Skins\Default\skin.ini" of the
// program folder.
std::wstring EditorSkinFile(const SEditorServices& services);
// The output frame size of the setting "CurrResolu" ("%dx%d"), 1280 x 720 when it gives none.
SIZE EditorFrameSize(const SEditorServices& services);
// The text in the window's section of the language file (then "Common"), or the text itself.
std::wstring TranslateEditorText(const SEditorServices& services, const std::wstring& text, const wchar_t* section);
// A message box owned by `owner` that names the file the user chose: `format` (translated in the
// section, then "Common") with its one "%s" replaced by the path.
void ShowEditorMessage(const SEditorServices& services, HWND owner, const wchar_t* format, const std::wstring& path,
                       const wchar_t* section, const wchar_t* caption);
