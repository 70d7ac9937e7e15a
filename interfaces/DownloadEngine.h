// The download library "Streamlift.dll": its export "DllCreateObject" gives the engine, which
// downloads an address into a file on a thread of its own and reports to an IDownState there.
#pragma once

#include <windows.h>

// Reported states of a download.
enum EDownState : int {
    kDownStarted = 2,
    kDownFailed = 3,
    kDownFinished = 4,
    kDownStopped = 8, // cancelled, or stopped by the engine: counts as failed
};

struct IDownState {
    // Bytes received so far, as the low and high halves of a 64-bit count.
    virtual void OnProgress(unsigned int low, unsigned int high) = 0;
    virtual void OnState(int state) = 0;

protected:
    ~IDownState() = default;
};

struct IDownloadTask {
    // Stops the download; the task still reports its end (kDownStopped) afterwards. Nothing
    // happens once it has ended.
    virtual void Cancel() = 0;
    // True until the end state has been reported.
    virtual BOOL IsRunning() = 0;
    // The task object goes; a running download is cancelled first and waited for.
    virtual void Release() = 0;

protected:
    ~IDownloadTask() = default;
};

struct IDownloadEngine {
    // Every task still running is cancelled and waited for; then the engine goes.
    virtual void Release() = 0;
    // address: narrow text in the ANSI code page (file:// addresses, local paths, http and
    // https); destination: the file to write, which exists only when the download finished.
    // Null when the arguments are missing; the task otherwise reports every outcome itself.
    virtual IDownloadTask* StartDownload(const char* address, const wchar_t* destination, IDownState* state) = 0;

protected:
    ~IDownloadEngine() = default;
};

using DllCreateObjectProc = IDownloadEngine* (*)();
