// The media browser on real windows: the default skin of the program folder, settings in memory,
// an executive over a real command table that counts the commands the views raise, pictures
// written by the test, and a picture of what a window shows.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/classlib/InputTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"

namespace browsetest {

struct SRaisedCommand {
    std::wstring name;
    SCommandParam param;
    std::vector<std::wstring> texts; // the words that carry text, copied while the call ran
};

class CCountingExecutive : public shelltest::CTestExecutive {
public:
    HRESULT Execute(const wchar_t* name, int kind, SCommandParam* param) override;
    // The label-text row as the module fills it: word 3 the text, word 4 the row.
    HRESULT OnSetLabelText(const wchar_t* name, int kind, SCommandParam* param) override;

    // Every enabling, in order, as (name, state): names outside the table leave no state to read.
    void SetEnabled(const wchar_t* name, int enabled, BOOL notify) override;
    std::vector<std::pair<std::wstring, int>> enablings;

    std::vector<SRaisedCommand> Raised(const std::wstring& name);
    size_t Count(const std::wstring& name) { return Raised(name).size(); }
    void Forget();

private:
    std::mutex m_lock; // "Framegrab" comes from the viewer's snapshot thread
    std::vector<SRaisedCommand> m_raised;
};

// The default skin's folder in the program folder, with a trailing backslash.
std::wstring DefaultSkinFolder();
// Settings that point at the default skin and at a data folder of the test.
void FillSettings(shelltest::CMemorySettings& settings, const std::wstring& dataFolder);

// A PNG with a gradient of the colour and a lighter band, so thumbnails can be told apart.
bool WritePicture(const std::wstring& path, int width, int height, COLORREF colour);
using testsupport::SaveWindowShot;
using testsupport::ShotPath;

// The module's view factory for the browser's views; the template pages are plain skinned pages,
// hidden as the module makes them; other names are refused.
class CBrowseFactory final : public IMorviAppModuleUICtrl {
public:
    SViewLinks block; // handed to every view; its factory is this object
    std::vector<std::wstring> made;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; }
    HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                       IMorviAppModuleView** view) override;
    HRESULT DestroyView(IMorviAppModuleView* view) override { return view ? view->Destroy() : E_INVALIDARG; }
    HRESULT Reserved(INT_PTR, INT_PTR) override { return S_OK; }
    HRESULT AddListener(IMorviAppModuleView*) override { return S_OK; }
    HRESULT RemoveListener(IMorviAppModuleView*) override { return S_OK; }
};

using testwin::ClickAt;

// A popup at the screen's top left that hosts views.
class CHostWindow : public CWnd {
public:
    bool Open(int width, int height);
};

} // namespace browsetest
