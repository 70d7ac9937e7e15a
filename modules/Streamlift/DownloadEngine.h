// The download engine the library's export gives out: it starts tasks and keeps them until they
// are released or the engine goes.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "interfaces/DownloadEngine.h"

namespace nsStreamlift {

class CDownloadTask;

class CDownloadEngine final : public IDownloadEngine {
public:
    CDownloadEngine();
    ~CDownloadEngine();
    CDownloadEngine(const CDownloadEngine&) = delete;
    CDownloadEngine& operator=(const CDownloadEngine&) = delete;

    void Release() override;
    IDownloadTask* StartDownload(const char* address, const wchar_t* destination, IDownState* state) override;

private:
    void DropReleased();

    std::mutex m_lock;
    std::vector<std::unique_ptr<CDownloadTask>> m_tasks;
};

} // namespace nsStreamlift
