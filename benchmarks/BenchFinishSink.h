// The end report of a benchmark's production run: its text, its code and when it came (Unix
// seconds, the clock a watcher outside Wine reads), and a cancel at a set moment.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "interfaces/EventSink.h"

namespace nsBench {

inline double UnixSecondsNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (static_cast<double>(ticks) - 116444736000000000.0) / 1e7;
}

class CFinishSink final : public IEventSink {
public:
    void OnProgress(int) override {}
    void OnFinish(const wchar_t* text, int failed) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text ? text : L"";
        m_code = failed;
        m_finishedAt = UnixSecondsNow();
    }
    bool IsCancelled() override { return m_cancelAt > 0.0 && UnixSecondsNow() >= m_cancelAt; }
    void CancelAt(double unixSeconds) { m_cancelAt = unixSeconds; }

    std::wstring Text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }
    int Code() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_code;
    }
    double FinishedAt() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finishedAt;
    }

private:
    mutable std::mutex m_mutex;
    std::wstring m_text;
    int m_code = -1;
    double m_finishedAt = 0.0;
    std::atomic<double> m_cancelAt{0.0};
};

} // namespace nsBench
