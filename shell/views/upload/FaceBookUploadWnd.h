// The export dialog's share page: title, description and file of an upload. With create-and-
// upload on, the file is the video the coming run writes; off, the user picks a video and
// "BtnUpload" uploads it at once while the page's progress window runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "classlib/TextControls.h"
#include "common/Gdi.h"
#include "common/Handle.h"
#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/ProgressWindow.h"
#include "shell/views/SharePage.h"
#include "shell/views/SkinDialogChild.h"

class CCreateVideoDispat;

// The multi-line description: light text on the page's dark well, as the skin's own edits.
class CDescriptionEdit final : public CEdit {
public:
    CDescriptionEdit();

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    nsWin::CGdiObject<HBRUSH> m_well;
};

class CFaceBookUploadWnd : public CSkinDialogChild, public ISharePage {
public:
    static constexpr UINT kDescriptionId = 100;
    static constexpr int kTitleLimit = 50;
    static constexpr int kDescriptionLimit = 2048;
    // Asks for a video file; true with the choice. Tests replace the system's open dialog.
    using FilePicker = std::function<bool(HWND owner, std::wstring& file)>;

    CFaceBookUploadWnd();
    ~CFaceBookUploadWnd() override;

    void SetDispatcher(CCreateVideoDispat* dispatcher) override { m_dispatcher = dispatcher; }
    void SetOwner(CSkinDialogInfoEx* owner) override { m_owner = owner; }
    void SetFilePicker(FilePicker picker) { m_filePicker = std::move(picker); }
    // Makes the page's progress window when the page is made; without it nothing is uploaded.
    void SetProgressMaker(ProgressWindowMaker make) { m_makeProgress = std::move(make); }

    void SetOutputFile(const std::wstring& path, bool lock) override;
    void GetTitleAndDescription(std::wstring& title, std::wstring& description) override;
    const std::wstring& GetLockedPath() const { return m_lockedPath; }
    CEdit& GetDescriptionEdit() { return m_description; }
    IProgressWindow* GetProgressWindow() const { return m_progress.get(); }

    BOOL CreateChild(const RECT* rect, CWnd* parent, const wchar_t* params, UINT templateId) override;
    BOOL ProcessCommand(const std::wstring& name) override;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnTextChanged(const std::wstring& name, const std::wstring& text) override;

private:
    void ToggleCreateAndUpload();
    void ChooseFile();
    void UploadNow();
    static DWORD WINAPI WatchUpload(void* page);
    void SetCommandText(const wchar_t* name, const std::wstring& text);
    void Enable(const wchar_t* name, bool enabled);
    void ShowOwnerControl(const wchar_t* name, bool show);

    void ShowCreateAndUpload();
    void ReleaseProgress();

    CDescriptionEdit m_description;
    RECT m_descriptionRect{};
    std::wstring m_lockedPath;
    CCreateVideoDispat* m_dispatcher = nullptr;
    ProgressWindowMaker m_makeProgress;
    std::unique_ptr<IProgressWindow> m_progress;
    CSkinDialogInfoEx* m_owner = nullptr;
    FilePicker m_filePicker;
    nsWin::CHandle m_watcher;
    // What the watcher hands to the dispatcher, read on the user-interface thread before it starts.
    std::wstring m_uploadTitle, m_uploadDescription, m_uploadFile;
};

// The video-site page: a skinned page with nothing of its own.
class CYoutubeUploadWnd : public CSkinDialogChild {
public:
    CYoutubeUploadWnd() : CSkinDialogChild(kChildTemplate) { SetSkinName(L"YoutebeUploadWnd"); }
};
