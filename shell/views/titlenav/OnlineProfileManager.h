// The process's template downloads: the download engine of "Streamlift.dll", the shared progress
// window, and the install of a downloaded package into the template store. One instance, made on
// first use and kept for the rest of the process.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "interfaces/DownloadEngine.h"
#include "interfaces/EventSink.h"
#include "interfaces/ProductInfo.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/ProgressWindow.h"
#include "shell/views/titlenav/PackageInstallRun.h"

class CDlgOnlineProfile;

namespace nsTitleNav {
struct SLink;
}

class COnlineProfileManager final : public IDownState {
public:
    static COnlineProfileManager* GetInstance();

    // The shared "Download" progress window (made by the user-interface module at start-up); the
    // manager titles it and makes its cancel button stop the running task.
    void SetProgressWindow(IProgressWindow* progress);
    IProgressWindow* GetProgressWindow() const { return m_progress; }
    // Runs the progress window modally over the asking window, which waits disabled; `start` is
    // called once the window is open. One download at a time: 2 while the window is already
    // open, or without a window. Otherwise 1 when the download finished, 2 when it failed or was
    // cancelled.
    INT_PTR RunDownload(const std::function<bool()>& start);
    void SetProductInfo(IProductInfo* product) { m_product = product; }
    const std::wstring& GetTemplateFolder() const { return m_templateFolder; }
    // Another template folder (tests, a second installation).
    void SetTemplateFolder(const std::wstring& folder) { m_templateFolder = folder; }
    bool HasEngine() const { return m_engine != nullptr; }
    // Another download engine (tests); the one it replaces is given back, not released.
    IDownloadEngine* UseEngine(IDownloadEngine* engine);

    // Starts downloading the address into "<template folder>//<file name>". False when there is
    // no engine or it refused; the sink then hears nothing.
    bool Download(const std::wstring& address, const std::wstring& fileName, int expectedKB, IEventSink* sink);
    // True while the download started last has not ended: from before its thread can report.
    // Its reports wait until StartDownload has given the task back, so that a cancel asked for at
    // the first of them reaches the task at once.
    bool HasRunningTask();
    void CancelTask();

    // Installs a downloaded package of the template folder: its title folder is named by the
    // file name without extension. The path of the installed "Template.xml", or empty (problem
    // says why). The package file is deleted either way.
    std::wstring InstallTemplate(const std::wstring& fileName, std::wstring* problem = nullptr);

    // A template link's whole way: download and install with the progress window (the install
    // runs on a thread of its own once the download has finished), load into the template store. False with a sentence
    // for the user, or with an empty one when the progress window has already said it (a failed or cancelled download).
    // The address must be one the page at `pageAddress` may send downloads to (IsAllowedPackageAddress).
    bool FetchTemplate(int id, int expectedKB, const std::wstring& address, const std::wstring& pageAddress,
                       std::wstring& problem);

    // The online template page, made on first use and kept, modal over the main window; 1 when a
    // template was installed.
    int ShowOnlineTemplates(HWND owner);
    // What the skinned online page is made with (the skin, the settings, the texts).
    void SetViewBlock(const SViewLinks& block) { m_viewBlock = block; }
    // The page's address: "OnlineTemplateUrl", else the installation's default.
    std::wstring OnlineTemplatesAddress() const;

    // IDownState (on the engine's thread)
    void OnProgress(unsigned int low, unsigned int high) override;
    void OnState(int state) override;

    // The package's file name of a template id.
    static std::wstring PackageFileName(int id);

private:
    COnlineProfileManager();
    ~COnlineProfileManager() = delete;
    // Releases the task started last, once its reports have ended.
    void ForgetTask();
    // On the engine's thread: holds a report while StartDownload has not given its task back.
    void WaitUntilTaskKnown();

    HMODULE m_library = nullptr;
    IDownloadEngine* m_engine = nullptr;
    // The engine's thread reports and cancels before StartDownload has given the task back.
    std::mutex m_taskLock;
    IDownloadTask* m_task = nullptr;
    bool m_running = false;
    bool m_cancelAsked = false;
    // While StartDownload runs, and on which thread (an engine reporting from the call itself
    // is not held).
    bool m_starting = false;
    DWORD m_startingThread = 0;
    std::condition_variable m_taskKnown;
    std::unique_ptr<CDlgOnlineProfile> m_onlineDialog;
    std::wstring m_templateFolder;
    int m_expectedKB = 0;
    IEventSink* m_sink = nullptr;
    IProgressWindow* m_progress = nullptr;
    IProductInfo* m_product = nullptr;
    SViewLinks m_viewBlock;
    // While FetchTemplate runs: the package its finished download is installed from.
    std::wstring m_installFile;
    nsTitleNav::CPackageInstallRun m_install;
};
