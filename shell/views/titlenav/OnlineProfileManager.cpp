// The template download manager: engine, progress and install.
#include "shell/views/titlenav/OnlineProfileManager.h"

#include <objbase.h>

#include "common/Helpers.h"
#include "common/StringConv.h"
#include "engine/titles/TemplateStore.h"
#include "shell/views/titlenav/DlgOnlineProfile.h"
#include "shell/views/titlenav/PackageAddress.h"
#include "shell/views/titlenav/TemplatePackage.h"

namespace {

// No online template service exists yet: the reserved "example" domain says so plainly.
constexpr wchar_t kDefaultOnlineAddress[] = L"https://templates.vostrel.example/online/";

// Cuts at the last dot: "12.vtp" gives "12", and a name without a dot comes back unchanged.
std::wstring WithoutExtension(const std::wstring& name)
{
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

COnlineProfileManager* COnlineProfileManager::GetInstance()
{
    // Made at the first call and never deleted, so pointers to it hold until the process ends.
    static COnlineProfileManager* instance = new COnlineProfileManager();
    return instance;
}

COnlineProfileManager::COnlineProfileManager()
{
    const std::wstring folder = GetModuleFolder();
    // The folder is joined without a separator, so GetModuleFolder has to end with one.
    m_templateFolder = folder + L"template";
    m_library = ::LoadLibraryW((folder + L"Streamlift.dll").c_str());
    if (!m_library) {
        ::OutputDebugStringW(L"Streamlift.dll cannot be loaded: template downloads are not possible.\n");
        return;
    }
    // Without the library or its entry point m_engine stays null, and Download refuses each
    // request.
    if (auto create = reinterpret_cast<DllCreateObjectProc>(
            reinterpret_cast<void*>(::GetProcAddress(m_library, "DllCreateObject"))))
        m_engine = create();
}

// The number names both the package and the installed title: 12 gives "12.vtp", installed under
// "12".
std::wstring COnlineProfileManager::PackageFileName(int id)
{
    return std::to_wstring(id) + L".vtp";
}

IDownloadEngine* COnlineProfileManager::UseEngine(IDownloadEngine* engine)
{
    IDownloadEngine* previous = m_engine;
    // The running task came from the engine before, so it is released before the new engine takes
    // over. The old engine is returned and not released here.
    ForgetTask();
    m_engine = engine;
    return previous;
}

void COnlineProfileManager::ForgetTask()
{
    IDownloadTask* task = nullptr;
    {
        std::lock_guard lock(m_taskLock);
        // Taken out under the lock, so only one caller can release the task and CancelTask can no
        // longer reach it.
        task = m_task;
        m_task = nullptr;
        m_running = false;
    }
    // Outside the lock: a running task is stopped and waited for, and it may still report.
    if (task)
        task->Release();
}

// Starts the transfer and returns at once; the sink hears the rest through OnProgress and OnState.
// False means that no task was started.
bool COnlineProfileManager::Download(const std::wstring& address, const std::wstring& fileName, int expectedKB,
                                     IEventSink* sink)
{
    const std::wstring destination = m_templateFolder + L"//" + fileName;
    if (!m_engine)
        return false;
    // The engine takes narrow text; an address longer than it takes would name another file.
    const std::string narrow = nsWin::WideToAnsi(address);
    // The text is converted back and compared, because characters without a narrow form would be
    // replaced and change the address.
    if (narrow.empty() || narrow.size() > 1023 || nsWin::AnsiToWide(narrow) != address)
        return false;
    // The task before ends its reports to its own sink first.
    ForgetTask();
    // Set after the old task is gone, so that its last reports do not reach the new sink, and
    // before the start, as the new task may report at once.
    m_expectedKB = expectedKB;
    m_sink = sink;
    {
        std::lock_guard lock(m_taskLock);
        m_running = true;
        m_cancelAsked = false;
        // The engine may report before StartDownload has returned the task. Reports from other
        // threads wait for this flag to fall, and a cancel in the meantime is kept in
        // m_cancelAsked.
        m_starting = true;
        m_startingThread = ::GetCurrentThreadId();
    }
    // Called without the lock, since a report made on this thread inside the call takes the same
    // lock.
    IDownloadTask* task = m_engine->StartDownload(narrow.c_str(), destination.c_str(), this);
    {
        std::lock_guard lock(m_taskLock);
        // Now the task can be cancelled directly, and a cancel asked for during the start is
        // passed on.
        m_task = task;
        m_starting = false;
        m_startingThread = 0;
        if (!task)
            m_running = false;
        else if (m_cancelAsked)
            task->Cancel();
    }
    m_taskKnown.notify_all();
    return task != nullptr;
}

void COnlineProfileManager::WaitUntilTaskKnown()
{
    std::unique_lock lock(m_taskLock);
    // The starting thread must not wait: it would wait for itself, as only it can clear
    // m_starting.
    if (m_startingThread != ::GetCurrentThreadId())
        m_taskKnown.wait(lock, [&] { return !m_starting; });
}

bool COnlineProfileManager::HasRunningTask()
{
    std::lock_guard lock(m_taskLock);
    return m_running;
}

void COnlineProfileManager::CancelTask()
{
    // The lock is held over Cancel, so that ForgetTask cannot release the task in the middle of
    // the call.
    std::lock_guard lock(m_taskLock);
    if (!m_running)
        return;
    if (m_task)
        m_task->Cancel();
    else
        m_cancelAsked = true;
}

void COnlineProfileManager::SetProgressWindow(IProgressWindow* progress)
{
    m_progress = progress;
    if (!progress)
        return;
    progress->SetTitle(L"Download");
    progress->SetDownloadCancel([this] { CancelTask(); });
}

INT_PTR COnlineProfileManager::RunDownload(const std::function<bool()>& start)
{
    // The window is shared: a second download waits for none, it is refused.
    if (!m_progress || m_progress->IsOpen())
        return 2;
    // The window that asked (a dialog over the main window) waits as the main window does.
    const HWND asking = ::GetActiveWindow();
    // Remembers whether this call disabled the window, so that a window already disabled stays so.
    const bool disable = asking && ::IsWindowEnabled(asking);
    if (disable)
        ::EnableWindow(asking, FALSE);
    m_progress->SetWork(start, L"The download could not be started.");
    const INT_PTR result = m_progress->DoModal();
    if (disable) {
        ::EnableWindow(asking, TRUE);
        ::SetActiveWindow(asking);
    }
    return result == 1 ? 1 : 2;
}

void COnlineProfileManager::OnProgress(unsigned int low, unsigned int high)
{
    WaitUntilTaskKnown();
    IEventSink* sink = m_sink;
    // Without an expected size there is nothing to divide by, and no percentage is reported.
    if (!sink || m_expectedKB <= 0)
        return;
    const unsigned long long bytes = (static_cast<unsigned long long>(high) << 32) | low;
    // With 200 KB expected, 51200 bytes give 5120000 / 204800 = 25 percent. The cap below keeps a
    // huge value within an int.
    const unsigned long long percent = bytes * 100 / (1024ull * static_cast<unsigned long long>(m_expectedKB));
    // Above 100 (a package larger than its link said) the window keeps what it shows.
    sink->OnProgress(percent > 1000 ? 1000 : static_cast<int>(percent));
}

void COnlineProfileManager::OnState(int state)
{
    WaitUntilTaskKnown();
    // Cleared before the sink is told, so whoever reacts to the end already finds no running task.
    if (state == kDownFailed || state == kDownStopped || state == kDownFinished) {
        std::lock_guard lock(m_taskLock);
        m_running = false;
    }
    IEventSink* sink = m_sink;
    if (!sink)
        return;
    switch (state) {
    case kDownStarted:
        sink->OnProgress(0);
        break;
    case kDownFailed:
    case kDownStopped:
        sink->OnFinish(L"", 1);
        break;
    case kDownFinished:
        // The window stays open over the install, which ends the run.
        if (!m_installFile.empty())
            m_install.Start(m_templateFolder + L"\\" + m_installFile, m_templateFolder, WithoutExtension(m_installFile),
                            *sink);
        else
            sink->OnFinish(L"", 0);
        break;
    default:
        break;
    }
}

std::wstring COnlineProfileManager::InstallTemplate(const std::wstring& fileName, std::wstring* problem)
{
    const std::wstring package = m_templateFolder + L"\\" + fileName;
    std::wstring why;
    // An empty path means failure, with the reason in why. The package is deleted in either case,
    // as it is not needed after unpacking.
    const std::wstring path =
        nsTitleNav::InstallTemplatePackage(package, m_templateFolder, WithoutExtension(fileName), why);
    ::DeleteFileW(package.c_str());
    if (path.empty())
        ::OutputDebugStringW((L"Template not installed: " + why + L"\n").c_str());
    if (problem)
        *problem = why;
    return path;
}

// Checks the address, downloads and installs behind the progress window, then loads the title into
// the store. On false, an empty problem means that the window has already told the user.
bool COnlineProfileManager::FetchTemplate(int id, int expectedKB, const std::wstring& address,
                                          const std::wstring& pageAddress, std::wstring& problem)
{
    problem.clear();
    if (!nsTitleNav::IsAllowedPackageAddress(address, pageAddress)) {
        problem = L"The template is not downloaded from " + address +
                  L": a page's templates come from http or https addresses, or from the page's own folder.";
        return false;
    }
    if (!m_progress) {
        problem = L"Templates cannot be downloaded now.";
        return false;
    }
    const std::wstring fileName = PackageFileName(id);
    IEventSink* sink = m_progress;
    // Set before the run, because OnState reads it when the transfer finishes.
    m_installFile = fileName;
    // The function refers to locals here, which is possible because the run is modal and over
    // before this method goes on.
    const INT_PTR result = RunDownload([&] { return Download(address, fileName, expectedKB, sink); });
    // Later reports find no sink and are dropped.
    m_sink = nullptr;
    m_installFile.clear();
    std::wstring why;
    // Waits for the installer before the package is deleted, as it may still be reading the file.
    // This is done after a failed run too, so nothing is left working.
    const std::wstring path = m_install.Wait(why);
    ::DeleteFileW((m_templateFolder + L"\\" + fileName).c_str());
    if (result != 1)
        return false; // failed or cancelled: the progress window has said so
    if (path.empty()) {
        ::OutputDebugStringW((L"Template not installed: " + why + L"\n").c_str());
        problem = why;
        return false;
    }
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    if (!store || !store->LoadTitleTemplate(path)) {
        // The title was unpacked but cannot be used, so its folder is removed again and does not
        // stay among the templates.
        nsTitleNav::RemoveTitleFolder(m_templateFolder, WithoutExtension(fileName));
        problem = L"The downloaded template cannot be read.";
        return false;
    }
    return true;
}

std::wstring COnlineProfileManager::OnlineTemplatesAddress() const
{
    std::wstring address;
    wchar_t* text = nullptr;
    if (m_product && SUCCEEDED(m_product->GetInfoString(L"OnlineTemplateUrl", &text, 0)) && text)
        address = text;
    // The text is freed whenever the call set it, even if the call failed; it has been copied into
    // address by then.
    if (text)
        ::CoTaskMemFree(text);
    return address.empty() ? std::wstring(kDefaultOnlineAddress) : address;
}

int COnlineProfileManager::ShowOnlineTemplates(HWND)
{
    // Made at the first use and kept. The view block and the address are set again for each
    // showing, as they may have changed.
    if (!m_onlineDialog)
        m_onlineDialog = std::make_unique<CDlgOnlineProfile>();
    m_onlineDialog->SetViewBlock(m_viewBlock);
    m_onlineDialog->SetPageAddress(OnlineTemplatesAddress());
    // Turns the dialog's 1 or 2 into 1 for an installed template and 0 for none.
    return m_onlineDialog->Run() == 1 ? 1 : 0;
}
