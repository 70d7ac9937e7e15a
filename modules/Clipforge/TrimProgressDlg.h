// The progress window of a trim: the production's progress window (skin section
// "TotalProgressDlg") over a job that runs on its own thread. The job gets a progress report and
// a stop flag; "Cancel" sets the flag, and the window ends once the job has returned.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "classlib/UITask.h"
#include "modules/Clipforge/EditorServices.h"
#include "skin/SkinDialog.h"

class CTrimProgressDlg : public nsSkin::CSkinDialog {
public:
    static constexpr wchar_t kSection[] = L"TotalProgressDlg";
    using Job = std::function<bool(const std::function<void(int)>& progress, const std::atomic<bool>& stop)>;
    enum class EEnd { Done, Failed, Cancelled };

    CTrimProgressDlg(Job job, const std::wstring& title, const SEditorServices& services, HWND owner);
    ~CTrimProgressDlg() override;

    // Runs the window until the job has ended.
    EEnd Run();

    BOOL OnInitDialog() override;
    void TranslateText(std::wstring& text, int mode) override;
    void OnButtonClicked(const std::wstring& name) override;

private:
    CWnd* Control(const std::wstring& name) const;
    void ShowPercent(int percent);

    Job m_job;
    std::wstring m_title;
    SEditorServices m_services;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    bool m_succeeded = false;
    CUITaskQueue m_ui; // the job's progress and its end come back to this thread
};
