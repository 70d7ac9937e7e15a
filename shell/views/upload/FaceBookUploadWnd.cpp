// The share page: its texts, the create-and-upload switch, the file choice and the upload now.
#include "shell/views/upload/FaceBookUploadWnd.h"

#include "classlib/FileDialog.h"
#include "common/CaseFold.h"
#include "common/Thread.h"
#include "engine/production/CreateVideoDispat.h"
#include "shell/views/VideoFileFilters.h"
#include "skin/SkinButton.h"
#include "skin/SkinValues.h"

namespace {

// Runs a page that feeds an upload in two modes and keeps its controls in step with them. With the
// switch on, the file box is locked to the path given by SetOutputFile; with it off, ChooseFile
// fills the box and enables the owner's upload button. UploadNow copies the texts into members,
// then shows the modal progress window, whose work starts WatchUpload on a second thread. That
// thread starts the dispatcher's upload, polls for its end or a cancel, and reads the page's
// members, so the page waits for it before it goes.
constexpr int kCreateAndUploadOn = 2;
constexpr DWORD kWatchPauseMs = 50;

// Description and pattern alternate, parted by bars, and a double bar ends the list.
// kVideoFormatFilters is spliced in between two pairs, so it has to end with a bar itself. The
// string is built on the first call and kept, so its pointer stays valid for the dialog.
const std::wstring& VideoFilterText()
{
    static const std::wstring text =
        std::wstring(L"Supported Files|*.RM;*.RMVB;*.AVI;*.DIVX;*.WMV;*.ASF;*.MPG;*.MPEG;*.MPE;*.M1V;*.MPV2;*.MP4;"
                     L"*.DAT;*.MOV;*.VOB;*.3GP;*.FLV;*.3G2;*.M2TS;*.MTS;*.M4V;*.MKV;*.DV;*.DVR-MS;*.WEBM;*.MPV;*.NUT;"
                     L"*.NSV;*.H261;*.H264;*.TS|") +
        kVideoFormatFilters + L"All Files(*.*)|*.*||";
    return text;
}

// False for a cancelled dialog, which leaves the file as it was, and for an empty path.
bool PickVideoFile(HWND owner, const std::wstring& title, std::wstring& file, ILanguageManager* language)
{
    CFileDialog dialog(true, L"", L"",
                       OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       VideoFilterText().c_str(), owner);
    dialog.SetTitle(title);
    dialog.SetLanguage(language);
    if (dialog.DoModal() != IDOK)
        return false;
    file = dialog.GetPathName();
    return !file.empty();
}

} // namespace

CDescriptionEdit::CDescriptionEdit() : m_well(::CreateSolidBrush(RGB(0, 0, 0))) {}

bool CDescriptionEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message != WM_CTLCOLOREDIT)
        return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    ::SetTextColor(dc, RGB(236, 240, 245));
    ::SetBkColor(dc, RGB(0, 0, 0));
    // Windows paints the edit's background with this brush and does not take it over, so it has to
    // live as long as the control.
    result = reinterpret_cast<LRESULT>(m_well.Get());
    return true;
}

CFaceBookUploadWnd::CFaceBookUploadWnd()
    : CSkinDialogChild(kChildTemplate), m_filePicker([this](HWND owner, std::wstring& file) {
          // The title and the file types' descriptions are words of the interface.
          const std::wstring title = TranslateString(L"Select Files", L"FaceBookUploadWnd");
          return PickVideoFile(owner, title.empty() ? L"Select Files" : title, file, GetViewBlock().language);
      })
{
    SetSkinName(L"FaceBookUploadWnd");
}

CFaceBookUploadWnd::~CFaceBookUploadWnd()
{
    // The watcher reads this page: it is gone before the page is.
    if (m_watcher.IsValid())
        ::WaitForSingleObject(m_watcher.Get(), INFINITE);
}

BOOL CFaceBookUploadWnd::CreateChild(const RECT* rect, CWnd* parent, const wchar_t* params, UINT templateId)
{
    std::wstring where = params ? params : L"";
    // Read before the base creates the dialog, because OnInitDialog places the description edit in
    // this rectangle.
    m_descriptionRect = nsSkin::ReadSkinRect(where);
    return CSkinDialogChild::CreateChild(rect, parent, params, templateId);
}

BOOL CFaceBookUploadWnd::OnInitDialog()
{
    const BOOL result = CSkinDialogChild::OnInitDialog();
    if (!m_description.m_hWnd &&
        m_description.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, m_descriptionRect,
                             this, kDescriptionId)) {
        m_description.LimitText(kDescriptionLimit);
        // The same inset as the skin's one-line edits.
        m_description.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(6, 6));
        if (HFONT font = reinterpret_cast<HFONT>(::SendMessageW(::GetParent(m_hWnd), WM_GETFONT, 0, 0)))
            m_description.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (CWnd* title = FindEdit(L"editTiltelF"))
        title->SendMessage(EM_LIMITTEXT, kTitleLimit);
    // The dispatcher must drop its pointer to the old window before the assignment below destroys
    // it.
    ReleaseProgress();
    m_progress = m_makeProgress ? m_makeProgress(GetViewBlock()) : nullptr;
    if (m_progress)
        m_progress->SetTitle(L"Upload Video");
    return result;
}

void CFaceBookUploadWnd::OnDestroy()
{
    // The watcher thread still uses the progress window, so it has to end before the sink is
    // released.
    if (m_watcher.IsValid())
        ::WaitForSingleObject(m_watcher.Get(), INFINITE);
    ReleaseProgress();
    CSkinDialogChild::OnDestroy();
}

void CFaceBookUploadWnd::ReleaseProgress()
{
    // The upload reports to the progress window: the dispatcher lets go of it before it goes.
    if (m_dispatcher && m_progress)
        m_dispatcher->ReleaseSink(m_progress.get());
}

void CFaceBookUploadWnd::SetCommandText(const wchar_t* name, const std::wstring& text)
{
    if (Executive())
        Executive()->SetText(name, text.c_str(), FALSE);
}

void CFaceBookUploadWnd::Enable(const wchar_t* name, bool enabled)
{
    EnableControl(name, enabled ? 1 : 0);
}

// With lock, puts the page in create-and-upload mode and remembers the path, so that
// ToggleCreateAndUpload can bring it back after the user has switched the mode off and on. Without
// it, just the file text changes and the switch stays as it is.
void CFaceBookUploadWnd::SetOutputFile(const std::wstring& path, bool lock)
{
    if (!Executive())
        SetExecutive(GetViewBlock().executive);
    SetCommandText(L"editFolderF", path);
    if (lock) {
        Enable(L"editFolderF", false);
        Enable(L"BtnFolderF", false);
        if (Executive())
            Executive()->SetValue(L"BtnCreateUpload", kCreateAndUploadOn, FALSE);
        m_lockedPath = path;
    }
    UpdateUI(L"editFolderF,BtnFolderF,BtnCreateUpload");
    ShowCreateAndUpload();
}

// The switch is on at value 2, which the check box would not show as checked.
void CFaceBookUploadWnd::ShowCreateAndUpload()
{
    if (auto* button = FindButton(L"BtnCreateUpload")) {
        button->SetCheck(GetControlValue(L"BtnCreateUpload") == kCreateAndUploadOn);
        button->Invalidate();
    }
}

void CFaceBookUploadWnd::GetTitleAndDescription(std::wstring& title, std::wstring& description)
{
    GetControlText(title, L"editTiltelF");
    // The description is an edit made in OnInitDialog, not one of the skin's, so it is read from
    // its own window; before that window exists the text is empty.
    description = m_description.m_hWnd ? m_description.GetWindowText() : std::wstring();
}

void CFaceBookUploadWnd::OnTextChanged(const std::wstring& name, const std::wstring& text)
{
    if (Executive() && (nsWin::EqualsNoCase(name, L"editFolderF") || nsWin::EqualsNoCase(name, L"editTiltelF")))
        Executive()->SetText(name.c_str(), text.c_str(), FALSE);
}

BOOL CFaceBookUploadWnd::ProcessCommand(const std::wstring& name)
{
    if (nsWin::EqualsNoCase(name, L"BtnCreateUpload")) {
        ToggleCreateAndUpload();
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnFolderF")) {
        ChooseFile();
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnUpload")) {
        UploadNow();
        return TRUE;
    }
    return CSkinDialogChild::ProcessCommand(name);
}

// Switching off clears the file and unlocks its controls; switching on locks them and restores
// m_lockedPath. The owner's upload and save buttons swap visibility to match.
void CFaceBookUploadWnd::ToggleCreateAndUpload()
{
    if (!Executive())
        return;
    if (GetControlValue(L"BtnCreateUpload") == kCreateAndUploadOn) {
        Executive()->SetValue(L"BtnCreateUpload", 0, FALSE);
        Enable(L"editFolderF", true);
        Enable(L"BtnFolderF", true);
        SetCommandText(L"editFolderF", L"");
        if (m_owner) {
            ShowOwnerControl(L"BtnUpload", true);
            // No file is chosen yet: ChooseFile enables the button once there is one.
            m_owner->EnableControl(L"BtnUpload", 0);
            // The save button is hidden if the dialog has an upload button to take its place;
            // otherwise it stays.
            if (m_owner->FindControl(L"BtnUpload"))
                ShowOwnerControl(L"BtnSaveVideo", false);
        }
    } else {
        Executive()->SetValue(L"BtnCreateUpload", kCreateAndUploadOn, FALSE);
        Enable(L"editFolderF", false);
        Enable(L"BtnFolderF", false);
        SetCommandText(L"editFolderF", m_lockedPath);
        if (m_owner) {
            ShowOwnerControl(L"BtnUpload", false);
            if (m_owner->FindControl(L"BtnUpload"))
                ShowOwnerControl(L"BtnSaveVideo", true);
        }
    }
    UpdateUI(L"editFolderF,BtnFolderF,BtnCreateUpload");
    ShowCreateAndUpload();
}

void CFaceBookUploadWnd::ShowOwnerControl(const wchar_t* name, bool show)
{
    if (CWnd* control = m_owner ? m_owner->FindControl(name) : nullptr)
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFaceBookUploadWnd::ChooseFile()
{
    std::wstring file;
    if (!m_filePicker || !m_filePicker(m_hWnd, file))
        return;
    SetCommandText(L"editFolderF", file);
    UpdateUI(L"editFolderF,BtnFolderF,BtnCreateUpload");
    if (m_owner)
        m_owner->EnableControl(L"BtnUpload", 1);
}

void CFaceBookUploadWnd::UploadNow()
{
    // A valid watcher handle means an upload is still being handled, so a second one is refused.
    if (!m_dispatcher || !m_progress || m_watcher.IsValid())
        return;
    GetControlText(m_uploadFile, L"editFolderF");
    GetTitleAndDescription(m_uploadTitle, m_uploadDescription);
    if (m_uploadFile.empty())
        return;
    m_progress->SetWork([this] { return nsWin::StartThread(&CFaceBookUploadWnd::WatchUpload, this, m_watcher); },
                        L"Upload File Failed!");
    // The export dialog stays out of reach while the upload runs (the progress window's owner is
    // the main window).
    HWND exportDialog = ::GetAncestor(m_hWnd, GA_ROOT);
    // Remembers whether the dialog was enabled, so that one disabled elsewhere is not enabled
    // afterwards.
    const bool disable = exportDialog && ::IsWindowEnabled(exportDialog);
    if (disable)
        ::EnableWindow(exportDialog, FALSE);
    m_progress->DoModal();
    if (disable)
        ::EnableWindow(exportDialog, TRUE);
    if (m_watcher.IsValid()) {
        ::WaitForSingleObject(m_watcher.Get(), INFINITE);
        // Closing the handle clears the mark checked at the top, which lets the next upload start.
        m_watcher.Close();
    }
}

// Body of the watcher thread. It ends in one of three ways: the upload does not start, it
// finishes, or the user cancels. In the last two it waits for the dispatcher's upload before
// returning, so UploadNow's wait on this thread covers both.
DWORD WINAPI CFaceBookUploadWnd::WatchUpload(void* argument)
{
    auto* self = static_cast<CFaceBookUploadWnd*>(argument);
    IProgressWindow* progress = self->m_progress.get();
    CCreateVideoDispat* dispatcher = self->m_dispatcher;
    if (!dispatcher->StartUpload(self->m_uploadTitle, self->m_uploadDescription, self->m_uploadFile, progress)) {
        progress->OnFinish(L"Upload File Failed!", 1);
        return 0;
    }
    while (!progress->IsCancelled()) {
        // Either sign ends the loop: the progress window is done, or the dispatcher no longer
        // uploads.
        if (progress->IsDone() || !dispatcher->IsUploading()) {
            dispatcher->WaitForUpload();
            return 0;
        }
        ::Sleep(kWatchPauseMs);
    }
    // The library stops cooperatively: its thread ends without another report.
    dispatcher->CancelUpload();
    progress->OnFinish(L"Upload File Failed!", 1);
    dispatcher->WaitForUpload();
    return 0;
}
