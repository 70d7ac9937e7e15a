// One upload under way.
#include "modules/socialpost/UploadJob.h"

CUploadJob::CUploadJob(void* context, SocialPostProgressCallback progress)
    : m_context(context), m_progress(progress), m_ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_cancelled(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

void CUploadJob::Run()
{
    m_outcome = RunUploadRequest(m_request, m_timeouts, *this);
    SetEvent(m_ended.Get());
}

void CUploadJob::Cancel()
{
    m_cancelFlag.store(true);
    {
        nsWin::CCriticalSectionLock lock(m_sinkLock.Get());
        m_progress = nullptr;
        m_context = nullptr;
    }
    SetEvent(m_cancelled.Get());
}

void CUploadJob::OnUploadProgress(double total, double done)
{
    // Called under the lock, so that Cancel's return means no call is under way or to come.
    nsWin::CCriticalSectionLock lock(m_sinkLock.Get());
    if (m_progress && !m_cancelFlag.load())
        m_progress(m_context, total, done);
}
