// The user-interface module: interfaces, start-up and the refresh entry.
#include "shell/uimain/UIMainModule.h"

#include "classlib/App.h"
#include "common/FileSystem.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "engine/titles/TemplateStore.h"
#include "interfaces/FileReader.h"
#include "modulekit/DebugOutput.h"
#include "shell/uimain/ModuleCommandWindows.h"
#include "shell/uimain/UIMainCommands.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/export/ExportFileWnd.h"
#include "shell/views/profiles/IconManager.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "shell/views/titlenav/TitleNavStartup.h"
#include "skin/SkinIniFile.h"

namespace {

// Start-up runs in a fixed order: Make builds the module and its media database, Init connects it
// to the other modules and builds the visible program, and Release deletes it. Init fetches the
// interfaces first, because the profile, database and skin steps read the settings through them.
// Each of those steps can stop start-up, and the problem text goes through this one reporter,
// which the module's instances share. Once the main window exists, UpdateUI and Refresh pass
// requests on to it.
StartupProblemReport g_report = ShowStartupProblem;

// Null and the reason when the library cannot be loaded.
std::unique_ptr<CMFDatabase> OpenDatabaseLibrary(const std::wstring& folder, std::wstring& problem)
{
    // Used for the file check and the message texts; the database object gets the caller's folder
    // unchanged and, for an empty one, its default constructor.
    const std::wstring where = folder.empty() ? GetModuleFolder() : nsWin::WithTrailingBackslash(folder);
    // Looked for first: a missing library is the common case and needs no exception.
    if (!nsWin::IsExistingFile(where + L"mediavault.dll")) {
        problem = L"The media database library \"mediavault.dll\" is missing from " + where +
                  L". The program cannot start without it.";
        return nullptr;
    }
    try {
        // A file that exists can still fail to load, and that arrives as an exception. Only
        // CModuleFileException becomes a message here; other exceptions pass through to the
        // caller.
        return folder.empty() ? std::make_unique<CMFDatabase>() : std::make_unique<CMFDatabase>(folder);
    } catch (const CModuleFileException& failure) {
        problem = L"The media database library \"" + failure.GetFileName() + L"\" cannot be loaded from " + where +
                  L". The program cannot start without it.";
    }
    return nullptr;
}

} // namespace

void ShowStartupProblem(const std::wstring& text)
{
    ::MessageBoxW(nullptr, text.c_str(), L"Vostrel", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void CMorviAppModuleUIMain::SetProblemReport(StartupProblemReport report)
{
    // Null brings the message box back, so g_report can be called without a check.
    g_report = report ? report : ShowStartupProblem;
}

// A constructor cannot return a failure, so the reason stays in m_constructionProblem for Make to
// read. That string is declared before m_database and therefore already exists when
// OpenDatabaseLibrary writes to it. The dispatcher and the dialog object are made even when the
// library did not load; the dialog has no window until Init creates one.
CMorviAppModuleUIMain::CMorviAppModuleUIMain(const std::wstring& libraryFolder)
    : m_database(OpenDatabaseLibrary(libraryFolder, m_constructionProblem)),
      m_dispatcher(std::make_unique<CCreateVideoDispat>()), m_mainDialog(std::make_unique<CMainAppDlg>())
{
}

CMorviAppModuleUIMain* CMorviAppModuleUIMain::Make(const std::wstring& libraryFolder)
{
    auto* module = new CMorviAppModuleUIMain(libraryFolder);
    // An empty problem text is the sign of success. Otherwise the half-built module is deleted
    // through Release after the report, which still reads its string.
    if (module->m_constructionProblem.empty())
        return module;
    g_report(module->m_constructionProblem);
    module->Release();
    return nullptr;
}

CMorviAppModuleUIMain::~CMorviAppModuleUIMain()
{
    // The window goes while the members behind it still exist. The two resets then free the
    // dispatcher and the database ahead of the remaining members, which are destroyed after this
    // body in reverse order of declaration. The destructors of those members must therefore not
    // reach for either one.
    DestroyWindows();
    m_dispatcher.reset();
    m_database.reset();
}

void CMorviAppModuleUIMain::DestroyWindows()
{
    // Without a window there is nothing to do, as when Init stopped before Create. The
    // application's pointer is cleared first, so that it does not name a window that is being
    // destroyed.
    if (m_mainDialog && m_mainDialog->m_hWnd) {
        if (CWinApp* app = CWinApp::Get(); app && app->m_pMainWnd == m_mainDialog.get())
            app->m_pMainWnd = nullptr;
        m_mainDialog->DestroyWindow();
    }
}

// There is no reference count: AddRef returns 0 and the first Release deletes the module. A caller
// must not use the pointer afterwards, and extra AddRef calls do not keep the module alive.
ULONG CMorviAppModuleUIMain::Release()
{
    delete this;
    return 0;
}

// Each cast picks the base-class part that belongs to the requested interface. With several bases
// these addresses can differ, and the caller casts the void pointer straight back, so returning a
// plain "this" would be wrong. No reference is added. For an unknown id the caller's pointer is
// left as it was.
HRESULT CMorviAppModuleUIMain::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_ICommandExecutive)) {
        *object = static_cast<ICommandExecutive*>(this);
        return S_OK;
    }
    if (IsEqualGUID(iid, IID_IUIOperation)) {
        *object = static_cast<IUIOperation*>(this);
        return S_OK;
    }
    if (IsEqualGUID(iid, IID_IMorviAppModuleUICtrl)) {
        *object = static_cast<IMorviAppModuleUICtrl*>(this);
        return S_OK;
    }
    // The bus is a separate object that the module holds, not one of its own interfaces.
    if (IsEqualGUID(iid, IID_IMorviSoftBus)) {
        *object = GetBus();
        return S_OK;
    }
    return E_NOINTERFACE;
}

SViewLinks CMorviAppModuleUIMain::ViewBlock()
{
    // Built anew at each call from the current pointers. Before QueryFeatures has succeeded, the
    // settings or the language in it may still be null.
    return SViewLinks{static_cast<ICommandExecutive*>(this), static_cast<IMorviAppModuleUICtrl*>(this), m_settings,
                      m_language};
}

// Stops at the first interface that is missing, leaving the later pointers null, and Init then
// gives up. The variable "out" is reused, so each cast must match the interface id asked for just
// above it.
HRESULT CMorviAppModuleUIMain::QueryFeatures()
{
    void* out = nullptr;
    HRESULT hr = QueryBusInterface(ID_SetkeeperModule, IID_IAppSettings, &out);
    if (FAILED(hr))
        return hr;
    m_settings = static_cast<IAppSettings*>(out);
    hr = QueryBusInterface(ID_SetkeeperModule, IID_ILanguageManager, &out);
    if (FAILED(hr))
        return hr;
    m_language = static_cast<ILanguageManager*>(out);
    hr = QueryBusInterface(ID_BuildmarkModule, IID_IProductInfo, &out);
    if (FAILED(hr))
        return hr;
    m_product = static_cast<IProductInfo*>(out);
    hr = QueryBusInterface(ID_EditingObject, IID_IMediaEditor, &out);
    if (FAILED(hr))
        return hr;
    m_mediaEditor = static_cast<IMediaEditor*>(out);
    hr = QueryBusInterface(ID_MediamorphModule, IID_ICommandLineBuilder, &out);
    if (FAILED(hr))
        return hr;
    m_commandLineBuilder = static_cast<ICommandLineBuilder*>(out);
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::InitOutputProfiles()
{
    void* out = nullptr;
    // The reader is optional, but it has to be set before the profile store is first asked for
    // below.
    if (SUCCEEDED(QueryBusInterface(ID_FiledeckModule, IID_IFileReader, &out)))
        SetProfileFileReader(static_cast<IFileReader*>(out));
    const std::wstring profileFile = GetModuleFolder() + L"Profile\\Profile.xml";
    if (!nsWin::IsExistingFile(profileFile)) {
        g_report(L"The output profiles are missing: " + profileFile + L" does not exist.");
        return E_FAIL;
    }
    CConvertProfileStore* store = GetConvertProfileStore();
    if (!store) {
        g_report(L"The output profiles in " + GetModuleFolder() + L"Profile\\ cannot be read.");
        return E_FAIL;
    }
    // A stored 0 counts as no choice and becomes 501. If the store has that profile it is
    // selected; if not, the store keeps its own selection. A stored 7 with no such profile ends
    // the same way.
    int id = m_settings->GetInt(L"LastSelectedProfileID", 0, 1);
    if (id == 0)
        id = 501;
    if (store->FindProfile(static_cast<uint32_t>(id)))
        store->SetSelectedProfileId(id);
    // Written back from the store, not from "id", so the setting names the profile really
    // selected.
    m_settings->SetInt(L"LastSelectedProfileID", store->GetSelectedProfileId(), 0);
    return S_OK;
}

// The main window cannot exist without its skin: say which file is missing or has no section.
HRESULT CMorviAppModuleUIMain::CheckSkin()
{
    // The dialog needs its interfaces before it is asked for the skin path, which depends on a
    // setting.
    m_mainDialog->SetViewBlock(ViewBlock());
    const std::wstring path = m_mainDialog->GetSkinFilePath();
    if (!nsWin::IsExistingFile(path)) {
        g_report(L"The skin is missing: " + path +
                 L" does not exist.\n\nThe setting \"CurrentSkinPath\" names the "
                 L"skin folder; an empty setting means Skins\\Default\\ in the program folder.");
        return E_FAIL;
    }
    // The lines are read just to learn whether the section exists; their content is dropped.
    std::vector<std::wstring> lines;
    if (!CSkinIniFile(path).ReadSection(L"MainDlg", lines)) {
        g_report(L"The skin file " + path + L" has no section [MainDlg] for the main window.");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::Init()
{
    HRESULT hr = QueryFeatures();
    if (FAILED(hr)) {
        g_report(L"A feature module does not offer what the user interface needs (settings, languages, product "
                 L"texts, editing or conversion).");
        return hr;
    }
    MakeCommands();
    // The result is ignored: the call is there to have the template store ready before the title
    // dialog runs.
    SC_Profile_Templates::GetInstance();
    hr = InitOutputProfiles();
    if (FAILED(hr))
        return hr;

    wchar_t appData[MAX_PATH] = {};
    m_settings->GetString(L"AppDataPath", appData, MAX_PATH, 0);
    // Start-up goes on without a vault, and the result of opening the database is not examined.
    // With AppDataPath "C:\Data" the file is "C:\Data\database.mdb".
    if (IMediaVault* vault = m_database ? m_database->GetVault() : nullptr)
        vault->OpenDatabase((std::wstring(appData) + L"\\database.mdb").c_str());

    // Done before Create, so that a skin problem is reported by file name and not as a window that
    // could not be created.
    hr = CheckSkin();
    if (FAILED(hr))
        return hr;
    // The profile pickers' pictures come from the skin's "Icons" folder.
    CIconManager::GetInstance().SetFolder(nsWin::FolderOf(m_mainDialog->GetSkinFilePath()));
    if (!m_mainDialog->Create(CMainAppDlg::kTemplate)) {
        g_report(L"The main window could not be created.");
        return E_FAIL;
    }
    m_mainDialog->ModifyStyle(0, WS_MINIMIZEBOX);
    if (CWinApp* app = CWinApp::Get())
        app->m_pMainWnd = m_mainDialog.get();
    m_mainDialog->ShowWindow(SW_SHOW);
    m_mainDialog->Invalidate(TRUE);

    void* out = nullptr;
    // Frame capture is optional, unlike the interfaces of QueryFeatures. When it is missing, the
    // dispatcher is given null.
    if (SUCCEEDED(QueryBusInterface(ID_FramegrabModule, IID_IFrameCapture, &out)))
        m_frameCapture = static_cast<IFrameCapture*>(out);
    m_dispatcher->SetCommandLineBuilder(m_commandLineBuilder);
    m_dispatcher->SetFrameCapture(m_frameCapture);

    // These calls set the stored states, and UpdateUI then shows them in the window. It must
    // follow Create, since UpdateUI does nothing without a window.
    SetValue(L"BtnThumbnailAll", 1, TRUE);
    SetEnabled(L"BtnStart", 0, TRUE);
    SetEnabled(L"BtnDelete", 0, TRUE);
    SetEnabled(L"BtnClear", 0, TRUE);
    SetEnabled(L"BtnEdit", 0, TRUE);
    SetEnabled(L"BtnUnfiedTransi", 0, TRUE);
    UpdateUI(L"BtnThumbnailAll,BtnBroweFileWnd,BtnImportDev,BtnStart,BtnSaveVideo,BtnDelete,BtnClear,BtnEdit,"
             L"BtnUnfiedTransi");

    // The template downloads' shared progress window, then the title of the new show; closing
    // the title dialog ends the program.
    nsTitleNav::CreateDownloadProgress(ViewBlock(), &CTotalProcessPosWnd::Make);
    COnlineProfileManager::GetInstance()->SetProductInfo(m_product);
    // S_FALSE is a success code, so SUCCEEDED does not tell this early end from a normal start; a
    // caller has to compare with S_OK. The title card is looked up among the main dialog's views,
    // hence after Create.
    if (nsTitleNav::RunTitleNavigation(ViewBlock(), FindTitleCard(), m_mediaEditor, m_product) != 1) {
        m_mainDialog->ShowWindow(SW_HIDE);
        ::PostQuitMessage(0);
        return S_FALSE;
    }
    RunStartupNavigation();
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::UpdateUI(const wchar_t* names)
{
    // Having no window is not an error, so commands may ask for an update before Create or after
    // DestroyWindows.
    if (!m_mainDialog || !m_mainDialog->m_hWnd)
        return S_OK;
    return m_mainDialog->UpdateUI(names);
}

HRESULT CMorviAppModuleUIMain::Refresh()
{
    if (!m_mainDialog || !m_mainDialog->m_hWnd)
        return S_OK;
    // Hidden during the rebuild, so the user does not see it half done. The window is shown
    // afterwards even if it was hidden before the call.
    m_mainDialog->ShowWindow(SW_HIDE);
    m_mainDialog->Refresh();
    m_mainDialog->ShowWindow(SW_SHOW);
    return S_OK;
}

LRESULT CMorviAppModuleUIMain::HandleEvent(const INT_PTR*)
{
    return 0;
}

HRESULT CMorviAppModuleUIMain::AddListener(IMorviAppModuleView* view)
{
    if (!view)
        return E_INVALIDARG;
    // The dialog object exists from the constructor on, so listeners can be added before its
    // window is created.
    m_mainDialog->AddMessageListener(view);
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::RemoveListener(IMorviAppModuleView* view)
{
    if (!view)
        return E_INVALIDARG;
    m_mainDialog->RemoveMessageListener(view);
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::OnPowerOff(const wchar_t*, int, SCommandParam*)
{
    // S_FALSE means the storyboard is to be kept and nothing has been closed. Before MakeCommands
    // has run, the question is skipped.
    if (m_commands && !m_commands->MayDiscardStoryboard())
        return S_FALSE;
    // The window is hidden at once because the quit message only ends the message loop later;
    // destroying it is left to DestroyWindows.
    if (m_mainDialog && m_mainDialog->m_hWnd)
        m_mainDialog->ShowWindow(SW_HIDE);
    ::PostQuitMessage(0);
    return S_OK;
}
