// The modal progress window of every long operation (production, upload, download): the skin's
// bar "TotalProgress" and label "labTotalPos", the cancel button "BtnProgressCancel". A worker
// reports through its IEventSink from any thread; the window starts the work itself once it
// exists and closes when the worker reports the end.
#pragma once

#include <functional>
#include <string>

#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/ProgressWindow.h"
#include "shell/views/progress/ProgressRun.h"

class CTotalProcessPosWnd : public CSkinDialogInfoEx, public IProgressWindow {
public:
    static constexpr UINT kTemplate = 106;
    // The end message of a run the user cancelled.
    static constexpr wchar_t kCancelledText[] = L"Cancelled.";

    CTotalProcessPosWnd();
    ~CTotalProcessPosWnd() override;

    // Shown in "labTotalProgressTitle" when not empty; "Download" also cancels the running download.
    void SetTitle(const std::wstring& title) override { m_title = title; }
    const std::wstring& GetTitle() const { return m_title; }
    // The work of the next run, started from the window's initialisation (never before the
    // window can hear its end). When it returns false the run ends at once as failed with the text.
    void SetWork(std::function<bool()> start, const std::wstring& startFailure) override;
    // Called once on the user-interface thread when the window of the next run has shown itself
    // painted whole, children too, or at the run's end when it never did.
    void SetOnShown(std::function<void()> shown) { m_onShown = std::move(shown); }
    // Called by a cancel of the "Download" instance.
    void SetDownloadCancel(std::function<void()> cancel) override { m_downloadCancel = std::move(cancel); }

    // 1 finished, 2 failed or cancelled.
    INT_PTR DoModal() override;
    bool IsOpen() const override { return m_hWnd != nullptr; }
    bool IsDone() const override { return m_run.IsDone(); }
    // The text of the last failed or cancelled end, as the message showed it.
    const std::wstring& GetLastFailure() const { return m_lastFailure; }
    // The percentage the bar shows now (0 until the first shown report).
    int GetShownPercent() const { return m_shown; }

    // IEventSink, from any thread.
    void OnProgress(int percent) override;
    void OnValue(int) override {}
    void OnFinish(const wchar_t* text, int failed) override;
    bool IsCancelled() override { return m_run.IsCancelled(); }

    BOOL ProcessCommand(const std::wstring& name) override;

    // The window the module hands to the windows that run long operations.
    static std::unique_ptr<IProgressWindow> Make(const SViewLinks& block);

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The message of a failed end, owned by this window; tests answer it.
    virtual void ShowFailure(const std::wstring& text);

private:
    void ShowPercent(int percent);
    void OnFinishMessage();
    void CancelRun();
    void ReportShown();

    CProgressRun m_run;
    std::wstring m_title;
    std::function<bool()> m_work;
    std::wstring m_startFailure;
    std::function<void()> m_downloadCancel;
    std::function<void()> m_onShown;
    std::wstring m_lastFailure;
    int m_shown = 0;
};
