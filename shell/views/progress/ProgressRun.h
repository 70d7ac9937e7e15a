// What a progress window shares with the worker that reports to it during one run: the percentage
// to show, the cancel and done flags, and exactly one end. The worker never touches the window:
// percentages reach it as tasks on the user-interface queue and the end as kProgressEnd, also when
// the worker finishes before the window exists.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CUITaskQueue;

// Posted to the progress window when the run ends: wParam 0 finished, -1 failed or cancelled.
inline constexpr UINT kProgressEnd = WM_USER + 1040;

// The repeat filter of progress reports: the first report only sets the starting value, a value
// equal to the last one shown or above 100 is dropped. Safe from any thread.
class CProgressFilter {
public:
    // True when the value is to be shown.
    bool Accept(int percent);
    int GetLastShown() const;

private:
    mutable std::mutex m_lock;
    bool m_firstSeen = false;
    int m_lastShown = 0;
};

// The process's filter, shared by every progress window.
CProgressFilter& GetProgressFilter();

class CProgressRun {
public:
    using ShowProgress = std::function<void(int percent)>;

    // Percentages run `show` on the queue's thread; the filter decides what is shown.
    CProgressRun(CUITaskQueue& queue, CProgressFilter& filter, ShowProgress show);
    ~CProgressRun();
    CProgressRun(const CProgressRun&) = delete;
    CProgressRun& operator=(const CProgressRun&) = delete;

    // On the user-interface thread once the window exists (its initialisation): the flags and the
    // end of the previous run are cleared, the window is attached, then the work is started, so
    // that no end can come before the window is there to hear it. When `start` returns false the
    // run ends at once as failed with `startFailure`.
    void Begin(HWND window, const std::function<bool()>& start = {}, const std::wstring& startFailure = L"");
    // The window is closing: later reports are dropped.
    void Detach();

    // From any thread.
    void ReportProgress(int percent);
    // The first end of a run counts and is posted to the window; later ones, and reports while no
    // window is attached (before Begin, after Detach), are dropped.
    void ReportEnd(bool failed, const std::wstring& text);
    void Cancel();
    bool IsCancelled() const;
    bool IsDone() const;

    // On the user-interface thread, when kProgressEnd arrives: marks the run done and gives
    // whether it failed and its text.
    bool TakeEnd(std::wstring& text);

private:
    void PostEnd(); // m_lock held

    // What queued percentages look at when they run: gone with the run object.
    struct SShow {
        std::mutex lock;
        unsigned generation = 0; // a report of an earlier run finds another generation
        bool attached = false;
        ShowProgress show;
    };

    CUITaskQueue& m_queue;
    CProgressFilter& m_filter;
    std::shared_ptr<SShow> m_shown;
    mutable std::mutex m_lock;
    HWND m_window = nullptr;
    bool m_cancelled = false;
    bool m_done = false;
    bool m_ended = false;
    bool m_endPosted = false;
    bool m_failed = false;
    std::wstring m_text;
};
