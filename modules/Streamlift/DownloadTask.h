// One download of the engine: a thread that reads the source into "<destination>.part", renames
// it to the destination when everything arrived, and reports started, bytes and its end state.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "interfaces/DownloadEngine.h"

namespace nsStreamlift {

class CDownloadTask final : public IDownloadTask {
public:
    CDownloadTask(std::wstring address, std::wstring destination, IDownState* state);
    ~CDownloadTask();
    CDownloadTask(const CDownloadTask&) = delete;
    CDownloadTask& operator=(const CDownloadTask&) = delete;

    void Start();
    void Cancel() override { m_stop = true; }
    BOOL IsRunning() override { return m_running ? TRUE : FALSE; }
    void Release() override;

    bool IsReleased() const { return m_released; }
    // The engine's release: stop and wait.
    void StopAndWait();

private:
    void Run();
    int Download();

    std::wstring m_address;
    std::wstring m_destination;
    IDownState* m_state;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

} // namespace nsStreamlift
