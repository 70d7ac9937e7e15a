// The modal progress window of a long operation as the windows that run one see it: a worker
// reports through its IEventSink from any thread, and the window closes at the reported end. The
// user-interface module makes the real one.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "interfaces/EventSink.h"
#include "shell/dialogs/ViewBlock.h"

struct IProgressWindow : IEventSink {
    virtual ~IProgressWindow() = default;

    // Shown as the window's title when not empty; "Download" also cancels the running download.
    virtual void SetTitle(const std::wstring& title) = 0;
    // The work of the next run, started once the window exists. When it returns false the run
    // ends at once as failed with the text.
    virtual void SetWork(std::function<bool()> start, const std::wstring& startFailure) = 0;
    // Called by a cancel of the "Download" window.
    virtual void SetDownloadCancel(std::function<void()> cancel) = 0;
    // 1 finished, 2 failed or cancelled.
    virtual INT_PTR DoModal() = 0;
    // Whether a run shows the window now.
    virtual bool IsOpen() const = 0;
    virtual bool IsDone() const = 0;
};

// Makes a progress window over the windows of the block.
using ProgressWindowMaker = std::function<std::unique_ptr<IProgressWindow>(const SViewLinks& block)>;
