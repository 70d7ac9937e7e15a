// A small "Download" progress window for the template downloads, behind IDownloadProgress until
// the shell's shared progress window takes its place: the skin section "TotalProgressDlg", the
// bar and the percentage, the cancel button (which stops the download task), and one end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "classlib/UITask.h"
#include "interfaces/EventSink.h"
#include "shell/uimain/SkinDialogInfo.h"
#include "shell/views/progress/ProgressRun.h"
#include "shell/views/titlenav/DownloadProgress.h"

class CDownloadProgressWnd : public CSkinDialogInfoEx, public IEventSink, public IDownloadProgress {
public:
    static constexpr const wchar_t* kSkinName = L"TotalProgressDlg";
    static constexpr const wchar_t* kTitle = L"Download";

    CDownloadProgressWnd();
    ~CDownloadProgressWnd() override;

    // IDownloadProgress
    IEventSink* GetSink() override { return this; }
    INT_PTR RunDownload(const std::function<bool()>& start) override;

    // IEventSink (any thread)
    void OnProgress(int percent) override { m_run.ReportProgress(percent); }
    void OnFinish(const wchar_t* text, int failed) override { m_run.ReportEnd(failed != 0, text ? text : L""); }
    bool IsCancelled() override { return m_run.IsCancelled(); }

    BOOL ProcessCommand(const std::wstring& name) override;
    int GetShownPercent() const { return m_shown; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    // The failure message; tests answer it.
    virtual void ShowFailure(const std::wstring& text);

private:
    void Show(int percent);

    CUITaskQueue m_queue;
    CProgressRun m_run;
    std::function<bool()> m_start;
    int m_shown = 0;
};
