// What the profile popup tests share: a skin and pictures written by the test, settings and a
// language that stand in for the settings module, an owner window that records the picks, and
// real input through SendInput.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/Wnd.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "interfaces/AppSettings.h"
#include "interfaces/LanguageManager.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/TestFiles.h"

namespace popuptest {

void EnsureGdiplus();

// A PNG filled with one colour; an ICO file of 16 x 16 pixels in one colour.
bool WriteSolidPng(const std::wstring& path, int width, int height, COLORREF colour);
bool WriteSolidIcon(const std::wstring& path, COLORREF colour);
// A PNG of a screen area (children and popups included).
bool SaveScreenPng(const RECT& rect, const std::wstring& path);

// A colour of its own for every picture name.
COLORREF ColourOf(const std::wstring& name);

// The [ProfilePopup] keys of the tests' skin; keys can be replaced or added before writing.
std::map<std::string, std::string> DefaultLook();
bool WriteSkin(const std::wstring& folder, const std::map<std::string, std::string>& look);

// The one icon folder of the test program (the icon manager is process-wide): "Icons" of it
// holds the pictures named by SharedIcons.
const std::wstring& IconSkinFolder();
// Writes group icons (.ico) and profile pictures (.png) for every name not written yet.
void SharedIcons(const std::vector<std::wstring>& groupIcons, const std::vector<std::wstring>& itemIcons);

class CFakeSettings final : public IAppSettings {
public:
    explicit CFakeSettings(std::wstring skinFolder) : m_skinFolder(std::move(skinFolder)) {}
    int GetInt(const wchar_t*, int defaultValue, int) override { return defaultValue; }
    HRESULT SetInt(const wchar_t*, int, int) override { return S_OK; }
    HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int) override;
    HRESULT SetString(const wchar_t*, const wchar_t*, int) override { return S_OK; }
    HRESULT GetStringA(const char*, char* buffer, int capacity, int) override
    {
        if (capacity > 0)
            buffer[0] = 0;
        return S_FALSE;
    }
    HRESULT ShowHelp() override { return S_OK; }
    HRESULT CheckForUpdates() override { return S_OK; }

private:
    std::wstring m_skinFolder;
};

// Records every text it is asked to translate, with its section; translations by table.
class CRecordingLanguage final : public ILanguageManager {
public:
    HRESULT TranslateWindow(HWND, const wchar_t*) override { return S_OK; }
    HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity) override;
    HRESULT SetLanguage(LCID) override { return S_OK; }
    HRESULT GetLanguageFile(wchar_t* path, LCID, int capacity) override
    {
        if (capacity > 0)
            path[0] = 0;
        return E_INVALIDARG;
    }
    HRESULT GetLanguages(LCID*, int* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetCurrentLanguage(LCID* language, int) override
    {
        *language = 0;
        return S_OK;
    }

    std::map<std::wstring, std::wstring> translations;
    std::vector<std::wstring> asked;
    std::vector<std::wstring> sections;
    std::vector<int> capacities;
};

// A visible top-level window that records the popup's picks.
class COwnerWindow final : public CWnd {
public:
    struct SPick {
        WPARAM wParam;
        LPARAM lParam;
    };
    bool Open(int x, int y, int width, int height);
    std::vector<SPick> picks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Real input on the display.
void MoveCursorTo(POINT screen);
void ClickAt(POINT screen, bool right = false);
void PressKey(WORD key);
POINT ScreenPoint(HWND window, int x, int y);

// Groups made by the test: `counts[i]` items in group i, profile ids 100 * (i + 1) + item.
std::vector<SProfileGroup> MakeGroups(const std::vector<int>& counts);

} // namespace popuptest
