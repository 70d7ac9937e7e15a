// The program's entry: the one application object runs start-up, the message loop and exit.
#include <windows.h>

#include "shell/app/MainApp.h"

namespace {

// A crash ends the process with a code of its own instead of waiting in a debugger dialog.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS*)
{
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

CMainAppApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    SetUnhandledExceptionFilter(EndOnCrash);
    return theApp.RunApplication(instance);
}
