// What the export, upload and progress window tests share: the pages made by name as the
// module makes them, the shell's stand-ins, message boxes answered as a user answers them, and
// pictures of the screen.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/ModuleView.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/export/ExportFileWnd.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace exporttest {

// The export dialog's pages as the user-interface module's factory makes them.
class CPageFactory final : public IMorviAppModuleUICtrl {
public:
    SViewLinks block;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; }
    HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                       IMorviAppModuleView** view) override;
    HRESULT DestroyView(IMorviAppModuleView* view) override { return view->Destroy(); }
    HRESULT Reserved(INT_PTR, INT_PTR) override { return S_OK; }
    HRESULT AddListener(IMorviAppModuleView*) override { return S_OK; }
    HRESULT RemoveListener(IMorviAppModuleView*) override { return S_OK; }
};

// The export dialog as the module makes it: its tabs open the profile popup.
std::unique_ptr<CExportFileWnd> NewExportDialog();

// The links of a dialog made by the test.
struct SShell {
    shelltest::CTestExecutive executive;
    shelltest::CMemorySettings settings;
    CPageFactory factory;
    SShell() { factory.block = Block(); }
    SViewLinks Block() { return SViewLinks{&executive, &factory, &settings, nullptr}; }
};

using testsupport::CMessageBoxAnswerer;

// Runs the step on this thread every 100 ms, inside whatever message loop runs, until it
// returns true (a modal window is driven this way).
void OnUiTimer(std::function<bool()> step);

// Real input at the centre of a window.
void ClickWindow(HWND window);
// The window's rectangle on the screen as a PNG under VOSTREL_SHOTS; false when not asked for.
bool SaveShot(HWND window, const wchar_t* name);
bool SaveShotOf(const RECT& screen, const wchar_t* name);
// A folder of the test's own under the temporary folder, emptied first.
std::wstring FreshFolder(const std::wstring& name);

} // namespace exporttest
