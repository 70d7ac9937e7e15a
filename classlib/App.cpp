// The application object and the message loop.
#include "classlib/App.h"

#include "classlib/Wnd.h"

namespace {

CWinApp* g_application = nullptr;
// Counted per thread: 1 in the outermost loop, 2 in a loop run from one of its handlers, whose
// callers may still hold temporary wrappers.
thread_local int t_loopDepth = 0;

} // namespace

void ProcessThreadMessage(MSG& msg)
{
    if (CWnd::WalkPreTranslateTree(&msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void HandleWaitingMessages(int limit)
{
    MSG msg{};
    // The limit also ends the loop when handlers keep posting new messages or a window never
    // validates its paint region.
    for (int i = 0; i < limit &&
                    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT);
         ++i) {
        // Returns at once, since the next peek would only find the quit message just posted again.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ProcessThreadMessage(msg);
    }
}

bool RunMessageLoop(const std::function<bool()>& finished, int* quitCode, bool nested)
{
    ++t_loopDepth;
    bool quit = false;
    // Also tested before the first message, so a condition that already holds takes none; later
    // changes are noticed only once a message has been handled.
    while (!(finished && finished())) {
        MSG msg{};
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 on failure; a failure ends the loop with code -1,
        // which a nested loop passes outward.
        if (got == 0 || got == -1) {
            quit = true;
            const int code = got == 0 ? static_cast<int>(msg.wParam) : -1;
            if (quitCode)
                *quitCode = code;
            if (nested)
                PostQuitMessage(code);
            break;
        }
        ProcessThreadMessage(msg);
        // Temporary window wrappers live until the outermost loop has finished a message.
        if (t_loopDepth == 1)
            CWnd::DeleteTempMap();
    }
    --t_loopDepth;
    return quit;
}

CWinApp::CWinApp()
{
    // The first object constructed stays the registered one; later ones do not replace it.
    if (!g_application)
        g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

CWinApp* CWinApp::Get()
{
    return g_application;
}

HWND CWinApp::GetMainWindow()
{
    return g_application && g_application->m_pMainWnd ? g_application->m_pMainWnd->m_hWnd : nullptr;
}

void CWinApp::OnWindowDestroyed(const CWnd* window)
{
    // The end of the main window ends the message loop.
    if (g_application && window && g_application->m_pMainWnd == window) {
        g_application->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

int CWinApp::RunApplication(HINSTANCE instance)
{
    m_hInstance = instance;
    if (!InitInstance()) {
        // Forgotten first, so that its end posts no quit message for a loop that never runs.
        CWnd* main = m_pMainWnd;
        m_pMainWnd = nullptr;
        if (main && main->m_hWnd)
            main->DestroyWindow();
        return ExitInstance();
    }
    return Run();
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Without this GetMessageW could block forever; messages already posted are still handled
    // before the quit.
    if (!GetMainWindow())
        PostQuitMessage(0);
    int code = 0;
    RunMessageLoop(nullptr, &code, false);
    m_exitCode = code;
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    // After a failed InitInstance no loop has run, so this is 0 unless a derived class set it.
    return m_exitCode;
}
