// The application object: start-up and exit in their fixed order.
#include "shell/app/MainApp.h"

#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>
#include <ole2.h>

#include <cstdarg>
#include <cwchar>

#include "classlib/Wnd.h"
#include "shell/framework/Diagnostics.h"
#include "shell/uimain/UIMainModule.h"

CMainAppApp::CMainAppApp() : m_host([]() -> IMorviAppModule* { return CMorviAppModuleUIMain::Make(); }) {}

CMainAppApp::~CMainAppApp() = default;

bool CMainAppApp::IsDebugMarkerPresent()
{
    return ProductDiagnostics().IsDebugMarkerPresent();
}

void CMainAppApp::DebugTraceIfEnabled(const wchar_t* format, ...)
{
    if (!IsDebugMarkerPresent() || !format)
        return;
    wchar_t line[2048] = {};
    va_list arguments;
    va_start(arguments, format);
    vswprintf(line, 2046, format, arguments);
    va_end(arguments);
    wcscat(line, L"\n");
    OutputDebugStringW(line);
}

BOOL CMainAppApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{8, 0xFF};
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();

    m_instanceMutex = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
        OutputDebugStringW(kSecondCopyLine);
        m_exitCode = 1;
        return FALSE;
    }

    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    m_oleStarted = SUCCEEDED(OleInitialize(nullptr));

    if (FAILED(m_host.Initialize())) {
        m_exitCode = 1;
        return FALSE;
    }
    return TRUE;
}

int CMainAppApp::ExitInstance()
{
    if (m_instanceMutex)
        ReleaseMutex(m_instanceMutex);
    // The windows go before the modules: their code and their views may live in the libraries.
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        CWnd* main = m_pMainWnd;
        m_pMainWnd = nullptr;
        main->DestroyWindow();
    }
    m_host.Uninitialize();
    if (m_gdiplusToken)
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    if (m_oleStarted)
        OleUninitialize();
    m_oleStarted = false;
    return CWinApp::ExitInstance();
}
