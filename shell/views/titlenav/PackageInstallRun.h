// Installs a downloaded template package on a thread of its own, so that the download window
// stays responsive over a large package: its bar shows the install, its cancel stops it.
#pragma once

#include <mutex>
#include <string>
#include <thread>

#include "interfaces/EventSink.h"

namespace nsTitleNav {

class CPackageInstallRun {
public:
    CPackageInstallRun() = default;
    ~CPackageInstallRun();
    CPackageInstallRun(const CPackageInstallRun&) = delete;
    CPackageInstallRun& operator=(const CPackageInstallRun&) = delete;

    // From any thread. The sink hears the percentages and one end: 0 when the install has ended
    // (done or refused: the caller tells the user why), 1 when it was cancelled.
    void Start(const std::wstring& packagePath, const std::wstring& templateFolder, const std::wstring& folderName,
               IEventSink& sink);
    // After the sink heard the end: waits for the thread and gives the installed "Template.xml",
    // or empty with the reason (also when no install was started).
    std::wstring Wait(std::wstring& problem);

private:
    std::mutex m_lock; // the thread object, set on the download's thread, joined on the caller's
    std::thread m_thread;
    bool m_started = false;
    std::wstring m_path;
    std::wstring m_problem;
};

} // namespace nsTitleNav
