// The export dialog: opening, the chosen profile, the tabs and the dialog's own buttons.
#include "shell/views/export/ExportFileWnd.h"

#include <algorithm>

#include "common/CaseFold.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "media/FolderPicker.h"
#include "common/DialogPlacement.h"
#include "shell/views/export/CurrentProfile.h"
#include "shell/views/export/DeviceWnd.h"
#include "shell/views/export/ExportFolder.h"
#include "shell/views/ProfilePopupOpener.h"
#include "shell/views/SharePage.h"
#include "shell/views/WndMoveType.h"
#include "skin/AnimatedLabel.h"
#include "skin/BitmapComboBox.h"

// Runs the export dialog from opening to the final choice. Opening finds the page views, fills in
// folder and name, and shows the current profile. Each profile, whether the opening one or a pick
// from a popup, goes through OnProfileSelected, which fills the pages and lights the tab. The tabs
// depend on two shared fields: m_listKind is the list being asked for, m_shownListKind the one the
// shown profile came from, and a popup closed without a pick puts the first back to the second.
// Page pointers are valid only while the window lives, so they are tested before use.
CExportFileWnd::CExportFileWnd() : CSkinDialogInfoEx(kPopupTemplate)
{
    SetSkinName(L"ExportFileWnd");
    // The browser starts at the folder the video would go to now.
    m_folderPicker = [this](HWND owner, std::wstring& folder) {
        // folder is both the starting point and the result, so the start is copied first;
        // otherwise the picker would read from a string that it is also writing.
        const std::wstring start = folder;
        return BrowseForFolder(start.empty() ? nullptr : start.c_str(), owner, folder, GetViewBlock().language) !=
               FALSE;
    };
}

CExportFileWnd::~CExportFileWnd() = default;

BOOL CExportFileWnd::OnInitDialog()
{
    SetSkinName(L"ExportFileWnd");
    // The object is used for several openings, so page pointers from an earlier window are dropped
    // before the views are searched again.
    m_advancedPage = nullptr;
    m_faceBookPage = nullptr;
    m_sharePage = nullptr;
    m_devicePage = nullptr;
    const BOOL result = CSkinDialogInfoEx::OnInitDialog();
    if (ICommandExecutive* executive = Executive()) {
        // Folder and name are set afresh at each opening, so a name typed the last time does not
        // come back.
        executive->SetText(L"editFolder", nsExport::StartingOutputFolder(GetViewBlock().settings).c_str(), FALSE);
        // The default name is a word of the interface: a German user gets a German file name.
        const std::wstring name = TranslateString(L"My Video", L"ExportFileWnd");
        executive->SetText(L"editName", name.empty() ? L"My Video" : name.c_str(), FALSE);
        UpdateUI(L"editFolder,editName");
    }
    for (IMorviAppModuleView* view : GetAppViews()) {
        // A view without a window cannot be shown as a page, and its pointer stays null.
        if (!view->GetHwnd())
            continue;
        if (auto* page = dynamic_cast<CSkinDialogEx*>(view))
            page->SetPageOwner(this);
        wchar_t name[32] = {};
        view->GetName(name, 32);
        if (nsWin::EqualsNoCase(name, L"AdvsetCofWnd")) {
            m_advancedPage = dynamic_cast<CSkinDialogEx*>(view);
            ::ShowWindow(view->GetHwnd(), SW_HIDE);
        } else if (nsWin::EqualsNoCase(name, L"DeviceWnd")) {
            // If the view is of another type the cast gives null, and the dialog then works
            // without a device page.
            m_devicePage = dynamic_cast<CDeviceWnd*>(view);
        } else if (nsWin::EqualsNoCase(name, L"FaceBookUploadWnd")) {
            m_sharePage = dynamic_cast<ISharePage*>(view);
            // The page pointer is set only if the view also offers the share interface, so a view
            // of that name without it is ignored altogether.
            m_faceBookPage = m_sharePage ? dynamic_cast<CSkinDialogEx*>(view) : nullptr;
            if (m_sharePage)
                m_sharePage->SetDispatcher(m_dispatcher);
        }
    }
    // The tab and label of the list the current profile is in: a device kept from the last run
    // opens under "Devices".
    const int profileId = nsExport::CurrentProfileId(kStartProfileId);
    // This must be set before OnProfileSelected, which takes the tab and the label from it: 1
    // stands for the device list, 0 for the format list.
    m_listKind = nsExport::IsDeviceProfile(profileId) ? 1 : 0;
    OnProfileSelected(profileId);

    // The design size, centred over the window that opened the dialog.
    nsDialogs::CentreOverOwner(m_hWnd);
    return result;
}

void CExportFileWnd::SetCommandValue(const wchar_t* name, int value)
{
    // This stores the value only. Callers name the control in UpdateUI afterwards, often once for
    // several values.
    if (Executive())
        Executive()->SetValue(name, value, FALSE);
}

std::wstring CExportFileWnd::CommandText(const wchar_t* name)
{
    std::wstring text;
    return GetControlText(text, name);
}

void CExportFileWnd::ShowControl(const wchar_t* name, bool show)
{
    if (CWnd* control = FindControl(name))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CExportFileWnd::ShowPage(CWnd* page, bool show)
{
    // A page object can exist while its window does not, so both are tested.
    if (page && page->m_hWnd)
        page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

LRESULT CExportFileWnd::OnProfileSelected(int profileId)
{
    CConvertProfileStore* store = GetConvertProfileStore();
    // The sign is tested before the cast, because -1 would turn into the large unsigned id
    // 4294967295. An id that is not found leaves the dialog as it was.
    const CConvertProfile* profile =
        store && profileId > 0 ? store->FindProfile(static_cast<uint32_t>(profileId)) : nullptr;
    if (!profile)
        return 0;
    FillFromProfile(*profile);
    ICommandExecutive* executive = Executive();
    if (!executive)
        return 0;
    const bool devices = m_listKind == 1;
    // From here on this list counts as the shown one, and LightShownTab returns to it when a later
    // popup closes without a pick.
    m_shownListKind = m_listKind;
    LightTab(devices ? L"BtnDev" : L"BtnFmt");
    const std::wstring label = devices ? L"Device:" : L"Profile:";
    const std::wstring translated = TranslateString(label, L"ExportFileWnd");
    executive->SetText(L"LabDevice", translated.empty() ? label.c_str() : translated.c_str(), FALSE);
    // The state is 0 for devices and 1 for formats. LightShownTab treats 2 as the Facebook page,
    // so a pick made from there also leaves that state.
    m_tabState = devices ? 0 : 1;
    if (GetControlValue(L"BtnAdvset") == 1)
        ShowPage(m_advancedPage, true);
    // The advanced button's lit look follows its page, which a new opening shows as it was left.
    UpdateUI(L"BtnDev,BtnFmt,BtnYoutebe,BtnFacebook,LabDevice,BtnAdvset");
    // A pick can come while the upload page is open, so the pages and the two action buttons are
    // set back to the save layout each time.
    ShowPage(m_faceBookPage, false);
    ShowPage(m_devicePage, true);
    ShowControl(L"BtnUpload", false);
    ShowControl(L"BtnSaveVideo", true);
    return 0;
}

void CExportFileWnd::FillFromProfile(const CConvertProfile& profile)
{
    if (ICommandExecutive* executive = Executive()) {
        std::wstring name = profile.GetValue(L"name");
        const std::wstring translated = TranslateString(name, L"PopupProfile");
        // A profile name with no translation is shown as the profile gives it.
        executive->SetText(L"LabDeviceValue", translated.empty() ? name.c_str() : translated.c_str(), FALSE);
        UpdateUI(L"LabDeviceValue");
    }
    if (m_devicePage)
        m_devicePage->LoadDevicePicture(profile.GetIcon());
    // This has to come before ShowVideoRateCaption, which chooses its text by the codec kept in
    // m_profile.
    m_profile = nsExport::ReadExportProfile(profile);
    for (const nsExport::SProfileListKey& key : nsExport::kProfileListKeys)
        FillCombo(key, profile);
    UpdateUI(L"cbResolution,cbVideoRate,cbSampleRate,cbAudioRate");
    ShowVideoRateCaption();
}

void CExportFileWnd::ShowVideoRateCaption()
{
    // The caption sits on the advanced page. Without that page, or if the control is of another
    // type, there is nothing to change.
    auto* caption = dynamic_cast<nsSkin::CAnimatedLabel*>(
        m_advancedPage ? m_advancedPage->FindControl(L"LabVideoRateCaption") : nullptr);
    if (!caption)
        return;
    const wchar_t* text = nsExport::VideoRateCaption(m_profile);
    const std::wstring translated = TranslateString(text, L"AdvsetCofWnd");
    caption->SetText(translated.empty() ? text : translated);
    caption->Invalidate();
}

void CExportFileWnd::FillCombo(const nsExport::SProfileListKey& key, const CConvertProfile& profile)
{
    auto* combo =
        dynamic_cast<nsSkin::CBitmapComboBox*>(m_advancedPage ? m_advancedPage->FindComboBox(key.combo) : nullptr);
    if (!combo)
        return;
    // The old profile's items must go first, since the index set below counts from the start of
    // the new list.
    combo->ResetContent();
    const std::vector<std::wstring> items = nsExport::ProfileListItems(profile, key.key);
    for (const std::wstring& item : items)
        combo->AddString(item);
    const std::wstring defaultValue = profile.GetDefault(key.key);
    const int index = nsExport::DefaultItemIndex(items, defaultValue);
    // The index is -1 if the list does not hold the default. The combo then has no selection,
    // ComboText answers an empty text, and the number read from it is 0.
    combo->SetCurSelNoNotify(index);
    SetCommandValue(key.combo, index);
    // The silent selection above does not pass through OnPageComboChanged, so the resolution is
    // saved here. What is saved is the profile's default text, not the combo's item.
    if (wcscmp(key.key, L"resolution") == 0 && GetViewBlock().settings)
        GetViewBlock().settings->SetString(L"CurrResolu", defaultValue.c_str(), 0);
}

std::wstring CExportFileWnd::ComboText(const wchar_t* name) const
{
    auto* combo = dynamic_cast<nsSkin::CBitmapComboBox*>(m_advancedPage ? m_advancedPage->FindComboBox(name) : nullptr);
    std::wstring text;
    // The selection is tested because -1 is not an item that can be read; the text then stays
    // empty.
    if (combo && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return text;
}

void CExportFileWnd::SaveCurrentResolution()
{
    auto* combo = dynamic_cast<nsSkin::CBitmapComboBox*>(m_advancedPage ? m_advancedPage->FindComboBox(L"cbResolution")
                                                                        : nullptr);
    // Without the combo the saved resolution keeps its value. With a combo that has no selection
    // an empty text is saved.
    if (combo && GetViewBlock().settings)
        GetViewBlock().settings->SetString(L"CurrResolu", ComboText(L"cbResolution").c_str(), 0);
}

void CExportFileWnd::LightTab(const wchar_t* tab)
{
    // The chosen tab gets 1 and the other three 0, so at most one is lit. Comparing without case
    // lets a skin's own spelling match.
    for (const wchar_t* name : {L"BtnDev", L"BtnFmt", L"BtnYoutebe", L"BtnFacebook"})
        SetCommandValue(name, lstrcmpiW(name, tab) == 0 ? 1 : 0);
    UpdateUI(L"BtnDev,BtnFmt,BtnYoutebe,BtnFacebook");
}

// The tab of the page that shows, when a popup closed without a pick.
void CExportFileWnd::LightShownTab()
{
    // The tab button changed m_listKind before its popup opened, and this undoes it. With a format
    // profile shown, pressing Devices sets 1; closing the popup without a pick brings back 0 and
    // lights BtnFmt.
    m_listKind = m_shownListKind;
    LightTab(m_tabState == 2 ? L"BtnFacebook" : m_shownListKind == 1 ? L"BtnDev" : L"BtnFmt");
}

// Where the popup may lie: beside the tabs, over the pages, above the dialog's buttons, inside
// the dialog's frame.
RECT CExportFileWnd::PopupBounds(const RECT& anchor)
{
    const RECT dialog = GetWindowRect();
    // Half the gap between the frame and the tab serves as the margin: a dialog at 100 and a tab
    // at 140 give 20. A tab left of the frame would give a negative number, hence the floor of 0.
    const LONG margin = std::max<LONG>(0, (anchor.left - dialog.left) / 2);
    RECT bounds{anchor.right, anchor.top, dialog.right - margin, dialog.bottom - margin};
    // These are window rectangles in screen coordinates, so they combine with the anchor directly.
    // Without the device page the top stays level with the tab.
    if (m_devicePage && m_devicePage->m_hWnd)
        bounds.top = m_devicePage->GetWindowRect().top;
    if (CWnd* create = FindControl(L"BtnSaveVideo"); create && create->m_hWnd)
        bounds.bottom = create->GetWindowRect().top - margin;
    return bounds;
}

void CExportFileWnd::OpenProfilePopup(const wchar_t* name, const wchar_t* category, int item)
{
    CConvertProfileStore* store = GetConvertProfileStore();
    CWnd* anchorControl = FindControl(name);
    // The pressed tab is lit while its list is open.
    LightTab(name);
    // Cleared before the popup opens, so that an earlier pick cannot pass for one from this popup
    // when it closes.
    m_picked = false;
    bool opened = false;
    if (store && anchorControl) {
        const RECT anchor = anchorControl->GetWindowRect();
        const RECT bounds = PopupBounds(anchor);
        // The tab's tip would come back over the popup while the cursor rests on the tab; the
        // tips return when the dialog is active again.
        if (CToolTipCtrl* tips = GetToolTip(); tips && tips->m_hWnd) {
            tips->Activate(FALSE);
            m_tipsHeld = true;
        }
        // After a successful opening the tips stay off until WM_ACTIVATE brings them back. After a
        // failed one the dialog may never have lost activation, so they are switched on again at
        // once.
        if (m_openProfilePopup && m_openProfilePopup(store->GetGroups(category), this, GetViewBlock().settings,
                                                     GetViewBlock().language, anchor, bounds, item)) {
            opened = true;
        } else if (m_tipsHeld) {
            m_tipsHeld = false;
            GetToolTip()->Activate(TRUE);
        }
    }
    // No popup means no closing message either, so the tab and m_listKind are put back here.
    if (!opened)
        LightShownTab();
    ShowControl(L"BtnSaveVideo", true);
}

void CExportFileWnd::ToggleAdvanced()
{
    if (!m_advancedPage)
        return;
    // The command value, not the window's visibility, is the state. OnProfileSelected reads the
    // same value, which keeps the page and its button in step.
    const bool shown = GetControlValue(L"BtnAdvset") == 1;
    SetCommandValue(L"BtnAdvset", shown ? 0 : 1);
    ShowPage(m_advancedPage, !shown);
    UpdateUI(L"BtnAdvset");
}

void CExportFileWnd::ChooseFolder()
{
    std::wstring folder = CommandText(L"editFolder");
    HWND owner = m_hWnd;
    // A missing picker, a cancelled choice and an empty result all leave the edit and the
    // remembered folder as they were.
    if (!m_folderPicker || !m_folderPicker(owner, folder) || folder.empty())
        return;
    if (Executive()) {
        Executive()->SetText(L"editFolder", folder.c_str(), FALSE);
        UpdateUI(L"editFolder");
    }
    nsExport::RememberOutputFolder(GetViewBlock().settings, folder);
}

BOOL CExportFileWnd::ProcessCommand(const std::wstring& name)
{
    if (nsWin::EqualsNoCase(name, L"BtnSaveVideo")) {
        // The dialog closes only if the result could be built; otherwise it stays open with the
        // user's entries. It ends with 1 here and with 2 from the close button, so the caller can
        // tell them apart.
        if (BuildResult())
            EndDialog(1);
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnClose")) {
        EndDialog(2);
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnFolder")) {
        ChooseFolder();
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnAdvset")) {
        // Taken here, wherever the button sits, so that the command table does not toggle it again.
        if (!m_advancedPage)
            return FALSE;
        ToggleAdvanced();
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnDev")) {
        // Set before the popup opens, because a pick comes back as a bare profile id and
        // OnProfileSelected needs to know which list it was taken from.
        m_listKind = 1;
        OpenProfilePopup(L"BtnDev", L"Device", 501);
        return FALSE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnFmt")) {
        m_listKind = 0;
        OpenProfilePopup(L"BtnFmt", L"Format", 301);
        return FALSE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnUpload")) {
        // The upload belongs to the share page, which gets the command under the same name.
        // Without that page the button does nothing but still counts as handled.
        if (m_faceBookPage)
            m_faceBookPage->ProcessCommand(name);
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BtnFacebook")) {
        SwitchToFaceBook();
        return FALSE;
    }
    return CSkinDialogInfoEx::ProcessCommand(name);
}

BOOL CExportFileWnd::OnPageButton(const std::wstring& name)
{
    // Pages may hold these two buttons of the dialog. The others are answered with FALSE, as not
    // handled here.
    if (nsWin::EqualsNoCase(name, L"BtnFolder") || nsWin::EqualsNoCase(name, L"BtnAdvset"))
        return ProcessCommand(name);
    return FALSE;
}

BOOL CExportFileWnd::OnPageComboChanged(const std::wstring& name, int)
{
    // Only the resolution is saved as soon as it changes.
    if (name != L"cbResolution")
        return FALSE;
    SaveCurrentResolution();
    return TRUE;
}

LRESULT CExportFileWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pick has to arrive before this message. m_picked then keeps the new tab lit, whereas a
    // close without a pick resets m_listKind, and a pick coming after that would light the tab of
    // the old list.
    if (message == kProfilePopupClosed) {
        if (!m_picked)
            LightShownTab();
        m_picked = false;
        return 0;
    }
    if (message == kProfilePopupPick) {
        m_picked = true;
        // A pick here is the user's profile from now on, on the main window's button too.
        nsExport::MakeCurrentProfile(static_cast<int>(lParam), GetViewBlock().settings);
        // lParam carries the profile id. An id the store does not know is refused by both calls,
        // so neither the saved choice nor the pages change.
        return OnProfileSelected(static_cast<int>(lParam));
    }
    // The message is not used up here: after the tips are back it still goes on to the base class.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && m_tipsHeld) {
        m_tipsHeld = false;
        if (CToolTipCtrl* tips = GetToolTip(); tips && tips->m_hWnd)
            tips->Activate(TRUE);
    }
    if (message == WM_SIZE_NOTICE) {
        // Width comes in wParam and height in lParam. They are only stored, and take effect when
        // Windows next asks for the size limits.
        m_maxTrack = SIZE{static_cast<LONG>(wParam), static_cast<LONG>(lParam)};
        return 0;
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}

void CExportFileWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // Until both sizes are positive no limit of this dialog applies. The base class is called
    // last, so it sees this limit and can still change it.
    if (info && m_maxTrack.cx > 0 && m_maxTrack.cy > 0)
        info->ptMaxTrackSize = POINT{m_maxTrack.cx, m_maxTrack.cy};
    CSkinDialogInfoEx::OnGetMinMaxInfo(info);
}

// The pages go with the window; the object stays for the next opening.
void CExportFileWnd::OnDestroy()
{
    // Cleared before the base class handles the destruction, so that code running during it finds
    // null and not a page on its way out.
    m_advancedPage = nullptr;
    m_faceBookPage = nullptr;
    m_sharePage = nullptr;
    m_devicePage = nullptr;
    CSkinDialogInfoEx::OnDestroy();
}

void CExportFileWnd::DestroyInSteps(CUITaskQueue& queue)
{
    // The pages go before the window: nothing reaches them through these any more.
    m_advancedPage = nullptr;
    m_faceBookPage = nullptr;
    m_devicePage = nullptr;
    CSkinDialogInfoEx::DestroyInSteps(queue);
}

void CExportFileWnd::OnSize(UINT type, int cx, int cy)
{
    // The base class handles the new size first; the redraw then paints the window and its
    // children at once, without waiting for the next paint message.
    CSkinDialogInfoEx::OnSize(type, cx, cy);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
