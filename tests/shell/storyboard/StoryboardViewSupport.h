// Storyboard views on real windows: a skin folder written by the test, settings that point at
// it, an executive that records the commands the views raise, and input helpers.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "classlib/OleDragDrop.h"
#include "tests/classlib/InputTestSupport.h"
#include "classlib/Wnd.h"
#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/ModuleView.h"
#include "shell/views/storyboard/StoryboardViewFactory.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"

namespace nsStoryboard {
class CSkinThumbListCtl;
class CSkinSlideListCtrl;
} // namespace nsStoryboard

namespace storyboard_test {

// Pumps until every slide picture the strip asked for has come (they are made off this thread).
bool WaitForSlidePictures(const nsStoryboard::CSkinSlideListCtrl& strip);

class CTestSettings final : public IAppSettings {
public:
    explicit CTestSettings(std::wstring skinFolder) : m_skinFolder(std::move(skinFolder)) {}
    int GetInt(const wchar_t*, int defaultValue, int) override { return defaultValue; }
    HRESULT SetInt(const wchar_t*, int, int) override { return S_OK; }
    HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int) override
    {
        lstrcpynW(buffer, lstrcmpiW(name, L"CurrentSkinPath") == 0 ? m_skinFolder.c_str() : L"", capacity);
        return S_OK;
    }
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

struct SRaised {
    std::wstring name;
    SCommandParam param;
};

class CRecordingExecutive final : public ICommandExecutive {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    int IsEnabled(const wchar_t*) override { return 1; }
    INT_PTR GetValue(const wchar_t*, int) override { return -1; }
    HRESULT Execute(const wchar_t* name, int, SCommandParam* param) override
    {
        // Frame grabs come from the strip's loader lanes: answered by `grab`, not recorded.
        if (lstrcmpW(name, L"Framegrab") == 0)
            return grab && param ? grab(reinterpret_cast<const wchar_t*>(param->words[4]),
                                        reinterpret_cast<const wchar_t*>(param->words[5]))
                                 : E_FAIL;
        raised.push_back({name, param ? *param : SCommandParam{}});
        if (param && lstrcmpW(name, L"ChangeSelectItem") == 0 && param->words[5] && !selectedText)
            lastSelectedPath = reinterpret_cast<const wchar_t*>(param->words[5]);
        return S_OK;
    }
    HRESULT Reserved(const wchar_t*, int, void*) override { return E_NOTIMPL; }
    std::wstring& GetText(std::wstring& out, const wchar_t*) override { return out; }
    void SetEnabled(const wchar_t*, int, BOOL) override {}
    BOOL SetValue(const wchar_t*, int, BOOL) override { return FALSE; }
    BOOL SetText(const wchar_t*, const wchar_t*, BOOL) override { return FALSE; }
    int FindIndex(const wchar_t*) override { return -1; }

    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const SRaised& r : raised)
            names.push_back(r.name);
        return names;
    }

    std::vector<SRaised> raised;
    // Writes the frame of the clip into the JPEG path; set before the first clip is added.
    std::function<HRESULT(const wchar_t* video, const wchar_t* jpeg)> grab;
    std::wstring lastSelectedPath;
    bool selectedText = false; // set when word 5 is not a path (the title card's title)
};

// A PNG of one colour.
bool WriteColourPicture(const std::wstring& path, int width, int height, COLORREF colour);
// A sound file made by the encoder; false when it could not be made.
bool MakeTone(const std::wstring& path, double seconds);

// A skin folder with skin.ini ([SlideList]), VideoNormal.PNG, the music block and the card frame.
struct SSkinFolder {
    SSkinFolder();
    testsupport::ScratchFolder folder{L"storyboard skin"};
    std::wstring Path() const; // without a trailing backslash
};

// A popup that hosts the views, placed at the screen's top left.
class CHostWindow : public CWnd {
public:
    bool Open(int width, int height);
};

using testwin::ClickAt;
using testwin::SendMouseAt;
void PressKey(WORD key);
// The pixel as the window shows it.
COLORREF PixelAt(HWND window, int x, int y);
using testsupport::SaveWindowShot;
using testwin::CScriptedDropSource;

inline POINT Centre(const RECT& box)
{
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// A press on a cell previews the template and drags it; the script carries it to the target.
void DragCell(nsStoryboard::CSkinThumbListCtl& grid, size_t cell, HWND target, POINT targetClient);

// The module's factory for the storyboard and template views alone; the names it does not make
// fail as unbuilt ones do.
class CStoryboardFactory final : public IMorviAppModuleUICtrl {
public:
    nsStoryboard::SStoryboardLinks links;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; }
    HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                       IMorviAppModuleView** view) override
    {
        const HRESULT hr = nsStoryboard::CreateStoryboardView(name, parent, *rect, params, links, view);
        return hr == S_FALSE ? E_NOTIMPL : hr;
    }
    HRESULT DestroyView(IMorviAppModuleView* view) override { return view ? view->Destroy() : E_INVALIDARG; }
    HRESULT Reserved(INT_PTR, INT_PTR) override { return S_OK; }
    HRESULT AddListener(IMorviAppModuleView*) override { return S_OK; }
    HRESULT RemoveListener(IMorviAppModuleView*) override { return S_OK; }
};

} // namespace storyboard_test
