// The process's application object: guards against a second copy, starts the process-wide
// libraries and hands the rest to the module host, whose last module builds the user interface.
#pragma once

#include <windows.h>

#include "classlib/App.h"
#include "shell/framework/Application.h"

class CMainAppApp : public CWinApp {
public:
    // The name every copy of the program takes; a second copy finds it taken.
    static constexpr const wchar_t* kInstanceMutexName = L"{6A7027C5-F99A-4487-8E5B-78835408FB9C}";
    static constexpr const wchar_t* kSecondCopyLine = L"\n\n Error -----\n\t\tThe Vostrel had been run!\n";

    CMainAppApp();
    ~CMainAppApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    static bool IsDebugMarkerPresent();
    static void DebugTraceIfEnabled(const wchar_t* format, ...);

private:
    HANDLE m_instanceMutex = nullptr; // kept open until the process ends
    CApplication m_host;
    ULONG_PTR m_gdiplusToken = 0;
    bool m_oleStarted = false;
};
