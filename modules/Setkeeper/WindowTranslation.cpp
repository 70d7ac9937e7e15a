// Translating a window and every window inside it.
#include <string>
#include <vector>

#include "modules/Setkeeper/LanguageManager.h"

namespace {

constexpr int kLongestWindowText = 2048;

BOOL CALLBACK CollectChild(HWND child, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(child);
    return TRUE;
}

void TranslateOne(CLanguageManager& language, HWND window, const wchar_t* section)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0 || length >= kLongestWindowText)
        return;
    wchar_t text[kLongestWindowText] = {};
    GetWindowTextW(window, text, kLongestWindowText);
    if (language.TranslateText(text, section, kLongestWindowText) == S_OK)
        SetWindowTextW(window, text);
}

} // namespace

HRESULT CLanguageManager::TranslateWindow(HWND window, const wchar_t* section)
{
    if (!IsWindow(window))
        return E_INVALIDARG;
    std::vector<HWND> windows{window};
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&windows));
    for (HWND each : windows)
        TranslateOne(*this, each, section);
    return S_OK;
}
