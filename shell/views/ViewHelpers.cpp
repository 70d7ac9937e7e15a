// The windows' shared helpers.
#include "shell/views/ViewHelpers.h"

#include <windows.h>

#include <memory>

#include "interfaces/LanguageManager.h"
#include "media/MediaFile.h"
#include "media/MediaFileTypeManager.h"

namespace nsStoryboard {

// Both helpers add a fallback around a service: a null media file becomes -2, and a null language
// returns the text itself.
int MediaKindOf(const std::wstring& path)
{
    std::unique_ptr<IMediaFile> file(GetMediaFileTypeManager()->CreateMediaFile(path.c_str()));
    return file ? file->GetKind() : -2;
}

std::wstring Translate(ILanguageManager* language, const std::wstring& text, const wchar_t* section)
{
    // Translation happens in place in this fixed buffer, so text beyond 259 characters is cut even
    // without a language.
    wchar_t buffer[MAX_PATH] = {};
    lstrcpynW(buffer, text.c_str(), MAX_PATH);
    if (language)
        language->TranslateText(buffer, section, MAX_PATH);
    return buffer;
}

} // namespace nsStoryboard
