/*
 * Builds the dialog and pages the tests work on and gives them real clicks, timed steps, screen
 * pictures and clean folders. A page name is offered to the export factory, then to the upload
 * factory, and becomes a plain skinned page when both decline it. Timed steps share one slot and
 * one timer id at file level, so a second step replaces one that is still running.
 */
#include "tests/shell/views/export/ExportTestSupport.h"

#include "common/CaseFold.h"
#include "shell/views/SkinDialogChild.h"
#include "shell/views/export/ExportViewFactory.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/upload/UploadViewFactory.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/TestFiles.h"

namespace exporttest {

std::unique_ptr<CExportFileWnd> NewExportDialog()
{
    auto dialog = std::make_unique<CExportFileWnd>();
    dialog->SetProfilePopupOpener(&CProfilePopup::OpenAnchored);
    return dialog;
}

HRESULT CPageFactory::CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                                 IMorviAppModuleView** view)
{
    // S_FALSE hands the name on to the next maker; any other result, success or failure, ends the
    // search.
    HRESULT hr = nsExport::CreateExportView(name, parent, *rect, params, block, view);
    if (hr != S_FALSE)
        return hr;
    hr = nsUpload::CreateUploadView(name, parent, *rect, params, block, &CTotalProcessPosWnd::Make, view);
    if (hr != S_FALSE)
        return hr;
    // The advanced page is a plain skinned page, as the module's factory makes it.
    auto* page = new CSkinDialogChild(CSkinDialogEx::kChildTemplate);
    page->SetViewBlock(block);
    page->SetSkinName(name);
    if (!page->CreateChild(rect, CWnd::FromHandle(parent), params, CSkinDialogEx::kChildTemplate)) {
        // The page has not been handed out through view yet, so it is freed here.
        delete page;
        return E_FAIL;
    }
    page->SetAnchoring(false);
    page->MoveWindow(*rect);
    page->ShowWindow(SW_SHOW);
    *view = page;
    return S_OK;
}

namespace {

std::function<bool()> g_timerStep;
UINT_PTR g_timer = 0;

void CALLBACK RunTimerStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_timerStep && g_timerStep()) {
        ::KillTimer(nullptr, g_timer);
        // Zero marks the slot as free, so OnUiTimer does not kill an id that is no longer this
        // timer's.
        g_timer = 0;
        g_timerStep = nullptr;
    }
}

} // namespace

void OnUiTimer(std::function<bool()> step)
{
    if (g_timer)
        ::KillTimer(nullptr, g_timer);
    g_timerStep = std::move(step);
    // With no window the system picks the id, so the returned one must be kept for KillTimer.
    g_timer = ::SetTimer(nullptr, 0, 100, RunTimerStep);
}

void ClickWindow(HWND window)
{
    const RECT r = [&] {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return rect;
    }();
    popuptest::ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool SaveShotOf(const RECT& screen, const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH))
        return false;
    return popuptest::SaveScreenPng(screen, std::wstring(folder) + L"\\" + name);
}

bool SaveShot(HWND window, const wchar_t* name)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return SaveShotOf(rect, name);
}

std::wstring FreshFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name is joined without one.
    const std::wstring folder = std::wstring(temp) + name;
    testsupport::RemoveTree(folder);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

} // namespace exporttest
