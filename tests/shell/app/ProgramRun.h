// The real program as a child process of a test: started under the test's debugger so that its
// debug output can be read, its windows found by process, its end awaited with its exit code.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace programtest {

class CProgramRun {
public:
    CProgramRun() = default;
    ~CProgramRun();
    CProgramRun(const CProgramRun&) = delete;
    CProgramRun& operator=(const CProgramRun&) = delete;

    // Starts the program with the folder as its current folder; false when it could not start.
    bool Start(const std::wstring& program, const std::wstring& folder);
    DWORD ProcessId() const { return m_processId.load(); }

    // The program's main window (its widest visible top-level window, once the title dialog of
    // the start, whether it shows before or after the main window, is passed), or null when none
    // appeared within the time.
    HWND WaitForMainWindow(DWORD timeoutMs = 30000) const;
    // The title dialog (of the start or of New) passed as a user does: the first title, "Next",
    // the editor kept as it is. False when no title dialog came within the time.
    bool PassTitleDialog(DWORD timeoutMs) const;
    // Every top-level window of the process (visible or not).
    std::vector<HWND> TopLevelWindows() const;
    // True and the exit code when the process ended within the time.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);
    // Ends the process when it still runs.
    void Kill();

    std::vector<std::wstring> DebugLines() const;
    bool HasDebugLine(const std::wstring& text) const;

private:
    void DebugLoop(std::wstring program, std::wstring folder);

    std::thread m_thread;
    std::atomic<DWORD> m_processId{0};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_ended{false};
    std::atomic<DWORD> m_exitCode{STILL_ACTIVE};
    HANDLE m_startedEvent = nullptr;
    HANDLE m_process = nullptr;
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

// The title editor ("Edit Title"), which "Next" in the title dialog and an edit of the title card
// open; in the default skin 900 x 580 with "OK" at 816,539 of the window.
inline constexpr SIZE kTitleEditorSize{900, 580};
inline constexpr POINT kTitleEditorOk{816, 539};
HWND FindTitleEditor(DWORD processId);
HWND WaitForTitleEditor(DWORD processId, DWORD timeoutMs);
// Clicks "OK" and waits for the editor to close.
void AcceptTitleEditor(HWND editor);

// Screen-position input through the system, as a user's mouse gives it.
void ClickAt(POINT screen);
void DragFromTo(POINT from, POINT to);
void DoubleClickAt(POINT screen);

} // namespace programtest
