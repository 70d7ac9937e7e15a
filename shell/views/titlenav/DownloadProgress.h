// What the template download needs of the shared "Download" progress window: its sink, and a
// modal run that starts the download only once the window listens (a small local package can
// finish before a window would otherwise exist to hear its end).
#pragma once

#include <windows.h>

#include <functional>

#include "interfaces/EventSink.h"

struct IDownloadProgress {
    virtual IEventSink* GetSink() = 0;
    // Runs the window modally; `start` is called once it is open: false ends the run as failed
    // at once. Returns 1 when the download finished, 2 when it failed or was cancelled.
    virtual INT_PTR RunDownload(const std::function<bool()>& start) = 0;

protected:
    ~IDownloadProgress() = default;
};
