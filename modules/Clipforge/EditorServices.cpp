// The editors' view of the program's services.
#include "modules/Clipforge/EditorServices.h"

#include <cwchar>
#include <vector>

#include "common/ChoiceBox.h"
#include "skin/SkinState.h"

std::wstring EditorSkinFile(const SEditorServices& services)
{
    const std::wstring& current = nsSkin::GetSkinFilePath();
    if (!current.empty())
        return current;
    return services.programFolder + L"Skins\\Default\\skin.ini";
}

SIZE EditorFrameSize(const SEditorServices& services)
{
    if (services.settings) {
        wchar_t text[64] = {};
        services.settings->GetString(L"CurrResolu", text, 64, 0);
        int width = 0;
        int height = 0;
        if (swscanf(text, L"%dx%d", &width, &height) == 2 && width > 0 && height > 0)
            return SIZE{width, height};
    }
    return SIZE{1280, 720};
}

std::wstring TranslateEditorText(const SEditorServices& services, const std::wstring& text, const wchar_t* section)
{
    if (!services.language || text.empty())
        return text;
    std::vector<wchar_t> buffer(std::max<size_t>(text.size() * 4 + 64, ILanguageManager::kSmallestTextBuffer));
    wcsncpy(buffer.data(), text.c_str(), buffer.size() - 1);
    services.language->TranslateText(buffer.data(), section, static_cast<int>(buffer.size()));
    return buffer.data();
}

void ShowEditorMessage(const SEditorServices& services, HWND owner, const wchar_t* format, const std::wstring& path,
                       const wchar_t* section, const wchar_t* caption)
{
    std::wstring text = TranslateEditorText(services, format, section);
    const size_t mark = text.find(L"%s");
    if (mark != std::wstring::npos)
        text.replace(mark, 2, path);
    const std::wstring title = TranslateEditorText(services, caption, section);
    ShowChoiceBox(owner, text, title, MB_OK | MB_ICONWARNING);
}
