// One upload under way: its request, its caller's progress callback (detachable under a lock),
// its cancel flag and its outcome, shared by the caller and the transfer thread.
#pragma once

#include <atomic>

#include "common/Handle.h"
#include "interfaces/SocialPost.h"
#include "modules/socialpost/UploadRequest.h"

class CUploadJob final : public IUploadObserver {
public:
    CUploadJob(void* context, SocialPostProgressCallback progress);
    CUploadJob(const CUploadJob&) = delete;
    CUploadJob& operator=(const CUploadJob&) = delete;

    SUploadRequest& Request() { return m_request; }
    SUploadTimeouts& Timeouts() { return m_timeouts; }

    // Runs the transfer on this thread, then signals its end.
    void Run();
    // Detaches the callback (waiting for a call under way) and asks the transfer to stop.
    void Cancel();

    HANDLE EndedEvent() const { return m_ended.Get(); }
    HANDLE CancelledEvent() const { return m_cancelled.Get(); }
    bool WasCancelled() const { return m_cancelFlag.load(); }
    // Valid once EndedEvent is set.
    const SUploadOutcome& Outcome() const { return m_outcome; }

    bool IsUploadCancelled() override { return m_cancelFlag.load(); }
    void OnUploadProgress(double total, double done) override;

private:
    SUploadRequest m_request;
    SUploadTimeouts m_timeouts;
    SUploadOutcome m_outcome;
    nsWin::CCriticalSection m_sinkLock;
    void* m_context;
    SocialPostProgressCallback m_progress;
    std::atomic<bool> m_cancelFlag{false};
    nsWin::CHandle m_ended;
    nsWin::CHandle m_cancelled;
};
