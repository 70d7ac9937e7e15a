// The in-process module that owns the user interface: the command executive with its handlers,
// the view factory that skinned dialogs call for the views their skins name, and the refresh
// entry of the main window. Its initialisation builds the visible program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/production/CreateVideoDispat.h"
#include "interfaces/CommandLineBuilder.h"
#include "interfaces/FrameCapture.h"
#include "interfaces/MediaEditor.h"
#include "interfaces/NavigationCtrl.h"
#include "interfaces/ProductInfo.h"
#include "interfaces/UIOperation.h"
#include "media/MediaDatabase.h"
#include "modulekit/EventSinkModule.h"
#include "modulekit/ModuleBase.h"
#include "modulekit/UICtrlBase.h"
#include "shell/framework/CommandExecutiveBase.h"
#include "shell/framework/CommandHandlers.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/storyboard/Storyboard.h"
#include "skin/SkinPreparedPictures.h"

class CMainAppDlg;
class CSkinDialogEx;
class CModuleCommandWindows;
class CUIMainCommands;
class CExportFileWnd;
class CTotalProcessPosWnd;
struct ITitleCard;

// Start-up problems the user must hear about; tests replace it so that no message box waits.
using StartupProblemReport = void (*)(const std::wstring& text);
void ShowStartupProblem(const std::wstring& text);

class CMorviAppModuleUIMain : public CAppModuleCmdExecBaseT<CMorviAppModuleUIMain>,
                              public CAppModuleUICtrlBaseT<CMorviAppModuleUIMain>,
                              public IInterface<IMorviEventSink, CMorviAppModuleBase, CMorviAppModuleUIMain>,
                              public IUIOperation,
                              public CCommandHandlers {
public:
    // Loads the media-database library of the program folder (or of libraryFolder). Null when it
    // cannot be loaded; the user has then been told which library is missing.
    static CMorviAppModuleUIMain* Make(const std::wstring& libraryFolder = std::wstring());

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 0; }
    ULONG Release() override;

    HRESULT Init() override;
    HRESULT Uninit() override { return S_OK; }
    int OnEvent(INT_PTR, INT_PTR, INT_PTR, INT_PTR) { return 1; }

    // The view factory.
    HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                       IMorviAppModuleView** view) override;
    HRESULT AddListener(IMorviAppModuleView* view) override;
    HRESULT RemoveListener(IMorviAppModuleView* view) override;
    HRESULT FindViewOwner(const wchar_t* name, IMorviAppModuleUICtrl** owner);

    // IUIOperation
    HRESULT UpdateUI(const wchar_t* names) override;
    HRESULT Refresh() override;
    LRESULT HandleEvent(const INT_PTR* eventWords) override;

    // Every handler of the command list: the module's own ones (power, production in
    // ProductionCommands.cpp, templates in TemplateCommands.cpp) and the forwards to the command
    // files (UIMainHandlers.cpp).
    VOSTREL_MODULE_HANDLERS(VOSTREL_OVERRIDE_HANDLER)
    VOSTREL_WINDOW_HANDLERS(VOSTREL_OVERRIDE_HANDLER)
    // The export dialog once "BtnStart" has made it, else null.
    CExportFileWnd* ExportDialog() const { return m_exportDialog.get(); }
    CUIMainCommands& Commands() { return *m_commands; }
    CModuleCommandWindows& CommandWindows() { return *m_commandWindows; }

    SViewLinks ViewBlock();
    CMainAppDlg* MainDialog() const { return m_mainDialog.get(); }
    // Destroys the windows the module made; the process's exit calls it before the libraries go.
    void DestroyWindows();

    static void SetProblemReport(StartupProblemReport report);

protected:
    explicit CMorviAppModuleUIMain(const std::wstring& libraryFolder);
    ~CMorviAppModuleUIMain() override;

private:
    HRESULT QueryFeatures();
    HRESULT InitOutputProfiles();
    HRESULT CheckSkin();
    CSkinDialogEx* CreateChildDialog(const std::wstring& name);
    HRESULT StartProduction(const SCodecInfo& codec);
    bool HoldsHiddenExportDialog() const;
    // The main window's profile button shows the current profile.
    void ShowCurrentProfile();
    HRESULT CreateProfileCombo(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                               IMorviAppModuleView** view);
    // The title card among the main dialog's views and the pages they host; null without one.
    ITitleCard* FindTitleCard() const;

    IAppSettings* m_settings = nullptr;
    ILanguageManager* m_language = nullptr;
    IProductInfo* m_product = nullptr;
    IMediaEditor* m_mediaEditor = nullptr;
    ICommandLineBuilder* m_commandLineBuilder = nullptr;
    IFrameCapture* m_frameCapture = nullptr;
    INavigationCtrl* m_navigation = nullptr;
    std::wstring m_constructionProblem; // before the database, which writes it
    std::unique_ptr<CMFDatabase> m_database;
    std::unique_ptr<CCreateVideoDispat> m_dispatcher;
    nsStoryboard::CStoryboard m_storyboard; // before the windows that show it, which go first
    std::unique_ptr<CMainAppDlg> m_mainDialog;
    std::unique_ptr<CExportFileWnd> m_exportDialog;
    std::unique_ptr<CTotalProcessPosWnd> m_productionProgress;
    nsSkin::CSectionPreparation m_progressPictures; // before the windows it prepares for
    RECT m_normalRect{};
    std::unique_ptr<CModuleCommandWindows> m_commandWindows;
    std::unique_ptr<CUIMainCommands> m_commands;
    void MakeCommands();
    // The media navigation dialog at start-up, unless the user asked to skip it.
    void RunStartupNavigation();
};
