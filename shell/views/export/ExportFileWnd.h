// The modal export dialog between "make the video" and the production run: the profile (device
// or format groups through the profile popup), the advanced settings, the output name, folder and
// quality on the device page, and the share page. It builds the SCodecInfo of the run.
#pragma once

#include <functional>
#include <string>

#include "interfaces/CodecInfo.h"
#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/ProfilePopupOpener.h"
#include "shell/views/export/ExportCodecInfo.h"

class CCreateVideoDispat;
class CDeviceWnd;
struct ISharePage;
class CConvertProfile;

class CExportFileWnd : public CSkinDialogInfoEx, private IPageOwner {
public:
    // The profile every opening starts with.
    static constexpr int kStartProfileId = 203;
    // Asks for a folder; true with the choice. Tests replace the system's folder picker.
    using FolderPicker = std::function<bool(HWND owner, std::wstring& folder)>;

    CExportFileWnd();
    ~CExportFileWnd() override;

    void SetDispatcher(CCreateVideoDispat* dispatcher) { m_dispatcher = dispatcher; }
    CCreateVideoDispat* GetDispatcher() const { return m_dispatcher; }
    void SetFolderPicker(FolderPicker picker) { m_folderPicker = std::move(picker); }
    // Opens the profile lists of "BtnDev" and "BtnFmt"; without it they do not open.
    void SetProfilePopupOpener(ProfilePopupOpener open) { m_openProfilePopup = std::move(open); }

    // After an end with 1: the output settings "BtnSaveVideo" built, and whether the user agreed
    // to replace a file of that name.
    const SCodecInfo& GetResult() const { return m_result; }
    bool ReplaceAgreed() const { return m_replaceAgreed; }

    BOOL ProcessCommand(const std::wstring& name) override;
    // The chosen profile; 0 when the id is not in the store and nothing changed.
    LRESULT OnProfileSelected(int profileId);
    // "cbResolution"'s selected text becomes the setting "CurrResolu".
    void SaveCurrentResolution();

    int GetTabState() const { return m_tabState; }
    int GetListKind() const { return m_listKind; }
    const nsExport::SExportProfile& GetExportProfile() const { return m_profile; }
    CSkinDialogEx* GetAdvancedPage() const { return m_advancedPage; }
    CDeviceWnd* GetDevicePage() const { return m_devicePage; }
    CSkinDialogEx* GetFaceBookPage() const { return m_faceBookPage; }

    // Shows or hides one of the dialog's controls by name.
    void ShowControl(const wchar_t* name, bool show);
    void DestroyInSteps(CUITaskQueue& queue) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    // Its pages' folder and advanced buttons and their frame-size combo are the dialog's own.
    BOOL OnPageButton(const std::wstring& name) override;
    BOOL OnPageComboChanged(const std::wstring& name, int selection) override;
    void FillFromProfile(const CConvertProfile& profile);
    void FillCombo(const nsExport::SProfileListKey& key, const CConvertProfile& profile);
    // The caption over the video bit rate says what the rate does for the chosen profile.
    void ShowVideoRateCaption();
    void OpenProfilePopup(const wchar_t* name, const wchar_t* category, int item);
    void LightTab(const wchar_t* tab);
    void LightShownTab();
    RECT PopupBounds(const RECT& anchor);
    void SwitchToFaceBook();
    void ChooseFolder();
    void ToggleAdvanced();
    bool BuildResult();
    std::wstring MessageWithPath(const wchar_t* text, const std::wstring& path);
    std::wstring ComboText(const wchar_t* name) const;
    std::wstring CommandText(const wchar_t* name);
    void SetCommandValue(const wchar_t* name, int value);
    void ShowPage(CWnd* page, bool show);

    CSkinDialogEx* m_advancedPage = nullptr;
    CSkinDialogEx* m_faceBookPage = nullptr; // the share page's window
    ISharePage* m_sharePage = nullptr;
    CDeviceWnd* m_devicePage = nullptr;
    int m_listKind = 0;
    int m_shownListKind = 0; // the list of the profile the dialog shows
    bool m_picked = false;   // a profile came from the popup since it opened
    bool m_tipsHeld = false; // while a profile popup is open
    nsExport::SExportProfile m_profile;
    SIZE m_maxTrack{};
    int m_tabState = 0;
    CCreateVideoDispat* m_dispatcher = nullptr;
    SCodecInfo m_result;
    bool m_replaceAgreed = false;
    FolderPicker m_folderPicker;
    ProfilePopupOpener m_openProfilePopup;
};
