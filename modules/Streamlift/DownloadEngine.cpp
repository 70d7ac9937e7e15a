// The engine: tasks live until released (a caller may still ask a finished task to cancel).
#include "modules/Streamlift/DownloadEngine.h"

#include <windows.h>

#include "common/StringConv.h"
#include "modules/Streamlift/DownloadTask.h"

namespace nsStreamlift {

CDownloadEngine::CDownloadEngine() = default;

CDownloadEngine::~CDownloadEngine()
{
    std::lock_guard lock(m_lock);
    for (auto& task : m_tasks)
        task->StopAndWait();
    m_tasks.clear();
}

void CDownloadEngine::Release()
{
    delete this;
}

void CDownloadEngine::DropReleased()
{
    std::erase_if(m_tasks, [](const std::unique_ptr<CDownloadTask>& task) { return task->IsReleased(); });
}

IDownloadTask* CDownloadEngine::StartDownload(const char* address, const wchar_t* destination, IDownState* state)
{
    if (!address || !*address || !destination || !*destination)
        return nullptr;
    auto task = std::make_unique<CDownloadTask>(nsWin::AnsiToWide(address), destination, state);
    CDownloadTask* started = task.get();
    {
        std::lock_guard lock(m_lock);
        DropReleased();
        m_tasks.push_back(std::move(task));
    }
    started->Start();
    return started;
}

} // namespace nsStreamlift
