// The progress window of a trim.
#include "modules/Clipforge/TrimProgressDlg.h"

#include <algorithm>

#include "classlib/DialogTemplate.h"
#include "common/DialogPlacement.h"
#include "modules/Clipforge/EditorWindow.h"
#include "skin/AnimatedLabel.h"
#include "skin/BitmapProgress.h"

namespace {

// Runs a trim job on a worker thread behind a modal window and reports how it ended. Run enters
// the modal loop, in which OnInitDialog dresses the window and then starts the thread. The thread
// posts its progress and its result through m_ui, so the controls and m_succeeded are touched on
// the window's thread. Cancel sets m_stop, which the job holds by reference.
const CDialogTemplate& ProgressTemplate()
{
    static const CDialogTemplate dialog(L"Trimming your clip", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 110);
    return dialog;
}

} // namespace

CTrimProgressDlg::CTrimProgressDlg(Job job, const std::wstring& title, const SEditorServices& services, HWND owner)
    : nsSkin::CSkinDialog(ProgressTemplate().Get(), ProgressTemplate().Size(),
                          owner ? CWnd::FromHandle(owner) : nullptr),
      m_job(std::move(job)), m_title(title), m_services(services)
{
}

CTrimProgressDlg::~CTrimProgressDlg()
{
    // The flag goes up before the join, so that a job which heeds it ends early instead of holding
    // up the destructor.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CTrimProgressDlg::TranslateText(std::wstring& text, int)
{
    text = TranslateEditorText(m_services, text, kSection);
}

CTrimProgressDlg::EEnd CTrimProgressDlg::Run()
{
    DoModal();
    // The end report is posted from inside the thread, so the thread may still be finishing when
    // the modal loop returns.
    if (m_worker.joinable())
        m_worker.join();
    // A stop outranks the result: a cancel that comes just as the job succeeds is still Cancelled.
    if (m_stop)
        return EEnd::Cancelled;
    return m_succeeded ? EEnd::Done : EEnd::Failed;
}

CWnd* CTrimProgressDlg::Control(const std::wstring& name) const
{
    return FindEditorControl(*this, name);
}

BOOL CTrimProgressDlg::OnInitDialog()
{
    StartEditorSkin(*this, m_services, kSection);
    const std::wstring title = TranslateEditorText(m_services, m_title, kSection);
    ::SetWindowTextW(m_hWnd, title.c_str());
    if (auto* label = dynamic_cast<nsSkin::CAnimatedLabel*>(Control(L"labTotalProgressTitle")))
        label->SetText(title);

    nsDialogs::CentreOverOwner(m_hWnd);
    ShowPercent(0);

    // The queue has to run before the thread starts, since the thread posts to it.
    if (!m_ui.IsRunning())
        m_ui.Start();
    m_worker = std::thread([this] {
        const bool succeeded = m_job(
            [this](int percent) {
                m_ui.Post([this, percent] {
                    if (m_hWnd)
                        ShowPercent(percent);
                });
            },
            m_stop);
        // The one end report: the window closes on it, whatever the job did.
        m_ui.Post([this, succeeded] {
            m_succeeded = succeeded;
            if (m_hWnd)
                EndDialog(IDOK);
        });
    });
    return TRUE;
}

void CTrimProgressDlg::ShowPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (auto* bar = dynamic_cast<nsSkin::CBitmapProgress*>(Control(L"TotalProgress")))
        bar->SetPos(static_cast<unsigned>(percent));
    if (auto* label = dynamic_cast<nsSkin::CAnimatedLabel*>(Control(L"labTotalPos")))
        label->SetText(std::to_wstring(percent) + L"%");
}

void CTrimProgressDlg::OnButtonClicked(const std::wstring& name)
{
    // The window stays until the job has seen the flag and returned.
    if (IsControlName(name, L"BtnProgressCancel"))
        m_stop = true;
}
