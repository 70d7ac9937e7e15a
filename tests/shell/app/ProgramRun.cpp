// The real program under the test's debugger.
#include "tests/shell/app/ProgramRun.h"
#include "tests/support/Waits.h"

#include <algorithm>
#include <cwchar>

namespace programtest {

// Runs the program under a debugger on a separate thread and plays the user's part on its windows.
// DebugLoop creates the process, wakes Start, then collects debug text under m_lock and publishes
// state through atomics until the exit event. The window functions poll the top-level windows by
// process id, and clicks and keys go through the system's real input, so nothing else may use the
// desktop meanwhile. The destructor ends the process before it joins, because the loop runs as
// long as the program does.
CProgramRun::~CProgramRun()
{
    Kill();
    if (m_thread.joinable())
        m_thread.join();
    if (m_startedEvent)
        CloseHandle(m_startedEvent);
}

bool CProgramRun::Start(const std::wstring& program, const std::wstring& folder)
{
    // The event is manual-reset and DebugLoop sets it on success and on failure, so a failed start
    // returns at once instead of after 30 seconds. An object serves one run: assigning to m_thread
    // while it is still joinable would terminate the test.
    m_startedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread(&CProgramRun::DebugLoop, this, program, folder);
    WaitForSingleObject(m_startedEvent, 30000);
    return m_started.load() && !m_failed.load();
}

// Debug events go to the thread that started the process, so the whole loop runs here.
void CProgramRun::DebugLoop(std::wstring program, std::wstring folder)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // The quotes keep a path with spaces together as one argument, and CreateProcessW needs a
    // command line it may write to.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                        folder.c_str(), &startup, &process)) {
        m_failed = true;
        SetEvent(m_startedEvent);
        return;
    }
    CloseHandle(process.hThread);
    // The handle and id are stored before m_started is set, so a thread that sees the flag also
    // sees them; Kill depends on this order.
    m_process = process.hProcess;
    m_processId = process.dwProcessId;
    m_started = true;
    SetEvent(m_startedEvent);

    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 500)) {
            if (m_ended)
                break;
            continue;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT: {
            const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
            std::wstring text;
            if (info.fUnicode) {
                // One zero more than the reported length ends the text even if the program's
                // string has no terminator; a failed read gives an empty line.
                std::vector<wchar_t> buffer(info.nDebugStringLength + 1, L'\0');
                ReadProcessMemory(m_process, info.lpDebugStringData, buffer.data(), info.nDebugStringLength * 2,
                                  nullptr);
                text = buffer.data();
            } else {
                std::vector<char> buffer(info.nDebugStringLength + 1, '\0');
                ReadProcessMemory(m_process, info.lpDebugStringData, buffer.data(), info.nDebugStringLength, nullptr);
                // With -1 the length includes the terminating zero: "abc" gives 4, and the last
                // resize cuts the text back to 3. A failed conversion gives 0, which max raises to
                // 1 so that there is room for the zero.
                const int length = MultiByteToWideChar(CP_ACP, 0, buffer.data(), -1, nullptr, 0);
                text.resize(static_cast<size_t>(std::max(length, 1)));
                MultiByteToWideChar(CP_ACP, 0, buffer.data(), -1, text.data(), length);
                text.resize(wcslen(text.c_str()));
            }
            std::lock_guard<std::mutex> guard(m_lock);
            m_lines.push_back(text);
            break;
        }
        case EXCEPTION_DEBUG_EVENT: {
            // The program's own handlers (C++ exceptions too) get every exception first; one
            // that nobody handles ends the process.
            const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
            // A debugged process raises a breakpoint as it starts, which has to be continued as
            // handled. Other exceptions are passed back so that the program's own handlers run as
            // they would without a debugger.
            if (code != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            // A second chance means that no handler took the exception. It becomes a line such as
            // "unhandled exception 0xC0000005", which HasDebugLine can find.
            if (!event.u.Exception.dwFirstChance && code != 0x20474343) {
                std::lock_guard<std::mutex> guard(m_lock);
                wchar_t line[64] = {};
                swprintf(line, 64, L"unhandled exception 0x%08lX", static_cast<unsigned long>(code));
                m_lines.push_back(line);
            }
            break;
        }
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handle that comes with this event and with each DLL load,
            // and has to close it.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            // The code is stored before m_ended, so whoever sees the end also reads the final
            // code.
            m_exitCode = event.u.ExitProcess.dwExitCode;
            m_ended = true;
            break;
        default:
            break;
        }
        // The process stays suspended until its event is continued. This holds for the exit event
        // too, so the loop is left after this call and not before it.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (m_ended)
            break;
    }
    DebugActiveProcessStop(m_processId);
}

namespace {

struct SFind {
    DWORD processId;
    bool visibleDialogsOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data)
{
    auto& find = *reinterpret_cast<SFind*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != find.processId)
        return TRUE;
    if (find.visibleDialogsOnly) {
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        // "#32770" is the window class of system dialogs. TRUE goes on with the enumeration, so it
        // is also the answer for windows that are passed over.
        if (!IsWindowVisible(window) || wcscmp(className, L"#32770") != 0)
            return TRUE;
    }
    find.found.push_back(window);
    return TRUE;
}

struct SFindEditor {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK CollectEditor(HWND window, LPARAM data)
{
    auto& find = *reinterpret_cast<SFindEditor*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    RECT rect{};
    GetWindowRect(window, &rect);
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (owner == find.processId && IsWindowVisible(window) &&
        (wcscmp(caption, L"Edit Title") == 0 || wcscmp(caption, L"Titel bearbeiten") == 0)) {
        // FALSE stops the enumeration at the first match, so EnumWindows returning zero is no
        // error here.
        find.found = window;
        return FALSE;
    }
    return TRUE;
}

// The title dialog of every start (the one top-level dialog with a list of its own): a user picks
// the first title and goes on with "Next". True when the window was that dialog.
bool PassTitleNavigation(HWND window)
{
    // The search covers direct children, so a list inside a nested window does not make its parent
    // the title dialog.
    HWND list = FindWindowExW(window, nullptr, L"ListBox", nullptr);
    if (!list)
        return false;
    // A click that came before the list was filled, or while the dialog was still moving, picks
    // nothing: the user looks again and clicks again.
    for (int attempt = 0; attempt < 3 && IsWindowVisible(window); ++attempt) {
        RECT rows{};
        GetWindowRect(list, &rows);
        const LRESULT rowHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
        // Aims at the middle of the first row: with the list's top at 300 and rows of 20, y is 300
        // + 2 + 10 = 312. If the height cannot be read, 8 stands in for the half row.
        ClickAt(POINT{rows.left + 40, rows.top + 2 + static_cast<LONG>(rowHeight > 0 ? rowHeight / 2 : 8)});
        RECT dialog{};
        GetWindowRect(window, &dialog);
        // The centre of a 136 x 38 button at 620,500: 620 + 68 = 688 and 500 + 19 = 519.
        ClickAt(POINT{dialog.left + 688, dialog.top + 519}); // "BtnNext" of the default skin
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        for (int wait = 0; wait < 50 && IsWindowVisible(window); ++wait) {
            // "Next" opens the title editor on the chosen title: the user keeps it as it is.
            if (const HWND editor = FindTitleEditor(process)) {
                Sleep(500);
                AcceptTitleEditor(editor);
                // Starts the wait of about five seconds anew, as the time spent in the editor
                // should not count against the dialog's closing.
                wait = 0;
            }
            Sleep(100);
        }
    }
    return true;
}

} // namespace

HWND FindTitleEditor(DWORD processId)
{
    SFindEditor find{processId, nullptr};
    EnumWindows(CollectEditor, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

HWND WaitForTitleEditor(DWORD processId, DWORD timeoutMs)
{
    // Time is counted by the sleeps, so the searches come on top, and a timeout of 0 returns null
    // without looking.
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        if (const HWND editor = FindTitleEditor(processId))
            return editor;
        Sleep(100);
    }
    return nullptr;
}

void AcceptTitleEditor(HWND editor)
{
    RECT rect{};
    GetWindowRect(editor, &rect);
    // The size tells the default skin's editor from others. With its corner at 100,50 the click
    // lands at 916,589.
    if (rect.right - rect.left == kTitleEditorSize.cx && rect.bottom - rect.top == kTitleEditorSize.cy) {
        ClickAt(POINT{rect.left + kTitleEditorOk.x, rect.top + kTitleEditorOk.y});
    } else {
        // Another skin's editor: Enter accepts it wherever its button is.
        SetForegroundWindow(editor);
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
    }
    testsupport::WaitUntil([&] { return !IsWindowVisible(editor); }, testsupport::kPatientWaitMs, 100);
}

std::vector<HWND> CProgramRun::TopLevelWindows() const
{
    SFind find{m_processId.load(), false, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

HWND CProgramRun::WaitForMainWindow(DWORD timeoutMs) const
{
    const DWORD start = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms.
    while (GetTickCount() - start < timeoutMs && !m_ended.load()) {
        SFind find{m_processId.load(), true, {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&find));
        for (HWND window : find.found) {
            RECT rect{};
            GetWindowRect(window, &rect);
            // The main window is the one wide window nobody owns: the title dialog of every start
            // stands over it, owned by it, and is often the first one listed.
            if (rect.right - rect.left <= 400 || GetWindow(window, GW_OWNER))
                continue;
            // The result is ignored: when no title dialog comes, the window is still returned,
            // after about ten seconds of waiting.
            PassTitleDialog(10000);
            return window;
        }
        Sleep(100);
    }
    return nullptr;
}

bool CProgramRun::PassTitleDialog(DWORD timeoutMs) const
{
    for (DWORD waited = 0; waited < timeoutMs && !m_ended.load(); waited += 100) {
        SFind dialogs{m_processId.load(), true, {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&dialogs));
        // PassTitleNavigation does the clicking as well as the test, and any_of stops at the first
        // true, so one call passes one dialog.
        if (std::any_of(dialogs.found.begin(), dialogs.found.end(), PassTitleNavigation))
            return true;
        Sleep(100);
    }
    return false;
}

bool CProgramRun::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
    const DWORD start = GetTickCount();
    while (!m_ended.load() && GetTickCount() - start < timeoutMs)
        Sleep(50);
    if (!m_ended.load())
        return false;
    // Joining makes sure that the exit event has been continued and that no more debug lines will
    // be added.
    if (m_thread.joinable())
        m_thread.join();
    if (exitCode)
        *exitCode = m_exitCode.load();
    return true;
}

void CProgramRun::Kill()
{
    // The forced end reaches DebugLoop as an ordinary exit event, with 9 as the exit code.
    if (m_started.load() && !m_ended.load() && m_process)
        TerminateProcess(m_process, 9);
    WaitForExit(10000, nullptr);
}

std::vector<std::wstring> CProgramRun::DebugLines() const
{
    // Hands out a copy made under the lock, so callers can walk through it while the loop goes on
    // adding lines.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

bool CProgramRun::HasDebugLine(const std::wstring& text) const
{
    for (const std::wstring& line : DebugLines())
        if (line.find(text) != std::wstring::npos)
            return true;
    return false;
}

namespace {

void SendMouse(DWORD flags, POINT screen)
{
    // Absolute positions run from 0 to 65535 across the primary screen, so the last pixel has to
    // map to 65535. On a screen 1920 wide, x = 1919 gives 65535 and x = 960 gives 32784.
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(screen.x * 65535 / width);
    input.mi.dy = static_cast<LONG>(screen.y * 65535 / height);
    // The move flag goes with button events too, so a press lands on the given point even if the
    // pointer has moved since.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(input));
}

} // namespace

void ClickAt(POINT screen)
{
    // SendInput returns before the program has handled the input; the pauses give it time to react
    // between the steps.
    SendMouse(0, screen);
    Sleep(150);
    SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
    Sleep(150);
    SendMouse(MOUSEEVENTF_LEFTUP, screen);
    Sleep(300);
}

void DoubleClickAt(POINT screen)
{
    // The presses follow 80 ms apart. Two calls of ClickAt would put 600 ms between them (150 +
    // 300 + 150), more than the default double-click time of 500 ms.
    SendMouse(0, screen);
    Sleep(150);
    for (int click = 0; click < 2; ++click) {
        SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
        Sleep(40);
        SendMouse(MOUSEEVENTF_LEFTUP, screen);
        Sleep(40);
    }
    Sleep(300);
}

void DragFromTo(POINT from, POINT to)
{
    SendMouse(0, from);
    Sleep(150);
    SendMouse(MOUSEEVENTF_LEFTDOWN, from);
    Sleep(300);
    // The pointer travels in five moves with the button held, as a drag gives them. From x = 100
    // to 200 they are 120, 140, 160, 180 and 200; multiplying before dividing makes the last one
    // hit the target exactly.
    for (int step = 1; step <= 5; ++step) {
        SendMouse(0, POINT{from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5});
        Sleep(80);
    }
    SendMouse(MOUSEEVENTF_LEFTUP, to);
    Sleep(300);
}

} // namespace programtest
