// The application object and the message loop shared by the application and modal dialogs.
#pragma once

#include <windows.h>

#include <functional>

class CWnd;

// Offers the message to PreTranslateMessage of its window and that window's ancestors; when none
// takes it, translates and dispatches it.
void ProcessThreadMessage(MSG& msg);

// Handles the messages that wait for the thread now, except the user's input: posted messages,
// timers, sent messages and paints, at most `limit` of them. Nothing the user does is taken, so no
// second command starts meanwhile. A WM_QUIT is posted again for the loop that waits for it.
void HandleWaitingMessages(int limit = 256);

// Runs the thread's messages until WM_QUIT (returns true and its exit code) or until `finished`
// returns true after a message (returns false). A nested loop that sees WM_QUIT posts it again so
// that the outer loop ends too.
bool RunMessageLoop(const std::function<bool()>& finished, int* quitCode, bool nested);

// The process's one application object: instance start-up, the message loop, instance exit.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The application object, or null when the process has none (tests, module DLLs).
    static CWinApp* Get();
    // The application's main window, or null.
    static HWND GetMainWindow();
    // Called by the window layer when a window has received its final message.
    static void OnWindowDestroyed(const CWnd* window);

    // Start-up, loop, exit: what WinMain does. A failed start-up destroys the main window when
    // one was set and still runs instance exit. Returns the process exit code.
    int RunApplication(HINSTANCE instance);

    virtual BOOL InitInstance();
    // Runs the message loop until WM_QUIT, then instance exit; without a main window the loop
    // ends at once.
    virtual int Run();
    // The base returns the exit code carried by WM_QUIT.
    virtual int ExitInstance();

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;

protected:
    int m_exitCode = 0;
};
