// The install of a downloaded package beside its progress window.
#include "shell/views/titlenav/PackageInstallRun.h"

#include "shell/views/titlenav/TemplatePackage.h"

namespace nsTitleNav {

// Runs one package install at a time on its own thread and hands the result over through members.
// Start launches the thread, which reports to the sink, and Wait joins it and takes the result.
// The join orders the unlocked result writes before the reads. The destructor waits too, because
// destroying a joinable std::thread ends the process.
CPackageInstallRun::~CPackageInstallRun()
{
    std::wstring ignored;
    Wait(ignored);
}

void CPackageInstallRun::Start(const std::wstring& packagePath, const std::wstring& templateFolder,
                               const std::wstring& folderName, IEventSink& sink)
{
    std::lock_guard lock(m_lock);
    if (m_thread.joinable())
        m_thread.join();
    m_started = true;
    m_path.clear();
    m_problem.clear();
    // The strings are copied, but the sink is held by reference and must outlive the thread.
    m_thread = std::thread([this, packagePath, templateFolder, folderName, &sink] {
        SInstallControl control;
        control.progress = [&sink](int percent) { sink.OnProgress(percent); };
        control.cancelled = [&sink] { return sink.IsCancelled(); };
        std::wstring problem;
        const std::wstring path = InstallTemplatePackage(packagePath, templateFolder, folderName, problem, control);
        // A cancel that comes after the install succeeded does not count.
        const bool cancelled = path.empty() && sink.IsCancelled();
        m_path = path;
        m_problem = problem;
        // The last thing this thread does: the window closes on it.
        sink.OnFinish(L"", cancelled ? 1 : 0);
    });
}

std::wstring CPackageInstallRun::Wait(std::wstring& problem)
{
    std::lock_guard lock(m_lock);
    if (m_thread.joinable())
        m_thread.join();
    if (!m_started) {
        problem = L"The downloaded template was not installed.";
        return {};
    }
    m_started = false;
    problem = m_problem;
    return m_path;
}

} // namespace nsTitleNav
