// The product's six libraries of the program folder in the fixed chain, answering the interfaces
// the user-interface module and the production ask for; and the settings module taking the
// product's texts from the version-information module over the bus.
#include <gtest/gtest.h>

#include <objbase.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/StringConv.h"
#include "interfaces/AppSettings.h"
#include "interfaces/CommandLineBuilder.h"
#include "interfaces/FileReader.h"
#include "interfaces/FrameCapture.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/MediaEditor.h"
#include "interfaces/ProductInfo.h"
#include "modules/Buildmark/BuildmarkModule.h"
#include "modules/Setkeeper/SetkeeperModule.h"
#include "shell/framework/Application.h"
#include "shell/framework/SoftBus.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/modules/SettingsTestSupport.h"

namespace {

// Starts the product's libraries through CApplication and checks what they answer on the bus.
// CStartupProbe takes the place of the user-interface module, so its Init runs last in the chain,
// asks for each interface and leaves the results in SStartupAnswers for the test to compare. The
// order of the chain is read back from the bus's trace lines, turned into identifiers by
// InitialisedIds. Two further tests look at the settings module alone: its product texts, taken
// over a bus with just two modules, and its folders.
struct SStartupAnswers {
    // Every result starts as a failure, so a probe that never ran cannot pass for one that got its
    // answers.
    HRESULT settings = E_UNEXPECTED;
    HRESULT language = E_UNEXPECTED;
    HRESULT product = E_UNEXPECTED;
    HRESULT editor = E_UNEXPECTED;
    HRESULT fileReader = E_UNEXPECTED;
    HRESULT commandLineBuilder = E_UNEXPECTED;
    HRESULT frameCapture = E_UNEXPECTED;
    std::wstring templatePage;
};

// Asks the bus for what the user-interface module needs before it builds any window, and for the
// objects it hands to the profile store and the production dispatcher.
class CStartupProbe final : public CMorviAppModuleBase {
public:
    // Keeps a reference, so the answers must outlive the application that owns the probe.
    explicit CStartupProbe(SStartupAnswers& answers) : m_answers(answers) {}
    // Returns S_OK whatever the answers were: the start then goes on and the test can report each
    // missing interface by itself.
    HRESULT Init() override
    {
        void* out = nullptr;
        m_answers.settings = QueryBusInterface(ID_SetkeeperModule, IID_IAppSettings, &out);
        m_answers.language = QueryBusInterface(ID_SetkeeperModule, IID_ILanguageManager, &out);
        m_answers.editor = QueryBusInterface(ID_EditingObject, IID_IMediaEditor, &out);
        // Asked last of these four because they share one out pointer, and the text below is read
        // through it. Another query in between would make the cast wrong.
        m_answers.product = QueryBusInterface(ID_BuildmarkModule, IID_IProductInfo, &out);
        wchar_t* page = nullptr;
        if (SUCCEEDED(m_answers.product) &&
            SUCCEEDED(static_cast<IProductInfo*>(out)->GetInfoString(L"OnlineTemplateUrl", &page, 0))) {
            // The text is copied before it is freed; the caller owns what GetInfoString hands out.
            m_answers.templatePage = page;
            CoTaskMemFree(page);
        }
        m_answers.fileReader = Answer(ID_FiledeckModule, IID_IFileReader);
        m_answers.commandLineBuilder = Answer(ID_MediamorphModule, IID_ICommandLineBuilder);
        m_answers.frameCapture = Answer(ID_FramegrabModule, IID_IFrameCapture);
        return S_OK;
    }

private:
    // S_OK only with an object: a library that says yes and gives nothing has not answered.
    HRESULT Answer(const GUID& objectId, const GUID& interfaceId)
    {
        void* out = nullptr;
        const HRESULT result = QueryBusInterface(objectId, interfaceId, &out);
        return SUCCEEDED(result) && !out ? E_POINTER : result;
    }

    SStartupAnswers& m_answers;
};

// The object identifiers of the bus's start-up trace lines, in the order they were initialised.
std::vector<std::wstring> InitialisedIds(const std::vector<std::wstring>& lines)
{
    std::vector<std::wstring> ids;
    // The pattern must match a whole line, its newline and its spelling included. Lines of another
    // form are left out, so the caller can find them by comparing the two counts.
    const std::wregex line(L"Cost [0-9]+ Init Module (\\{[0-9A-F-]{36}\\}) Sucess\n");
    for (const std::wstring& each : lines) {
        std::wsmatch match;
        if (std::regex_match(each, match, line))
            ids.push_back(match[1].str());
    }
    return ids;
}

// Gives the same form as the trace: braces and capital hex digits. That is 38 characters and the
// terminator, which fit into 40.
std::wstring GuidText(const GUID& id)
{
    wchar_t text[40] = {};
    StringFromGUID2(id, text, 40);
    return text;
}

// Loads the real libraries from the program folder, so they must have been built and put there
// first.
TEST(ProductChainTest, TheSixLibrariesOfTheProgramFolderLoadInOrderAndAnswerTheirInterfaces)
{
    const std::wstring program = testsupport::ProgramFolder();
    const std::vector<SModuleLibrary>& libraries = ProductModuleLibraries();
    // Checked up front so that a missing library is named, instead of showing up only as a failed
    // start.
    for (const SModuleLibrary& library : libraries)
        ASSERT_TRUE(testsupport::FileExists(program + library.fileName)) << nsWin::WideToUtf8(library.fileName);
    // The debug file turns on the bus's trace, which names every object as it is initialised.
    testsupport::ScratchFolder folder(L"chain");
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"debug"), ""));

    moduletest::CRecordingOutput output;
    const CDiagnostics diagnostics(output, CDebugSwitch(folder.Path()));
    // Declared outside the inner block because the probe writes into it for as long as the
    // application lives.
    SStartupAnswers answers;
    {
        // The factory at the end supplies the last module. The block ends the application's life
        // before the check that the libraries are unloaded.
        CApplication application(
            {libraries, program, [&answers]() -> IMorviAppModule* { return new CStartupProbe(answers); }}, diagnostics);
        ASSERT_EQ(S_OK, application.Initialize());
        EXPECT_EQ(S_OK, answers.settings);
        EXPECT_EQ(S_OK, answers.language);
        EXPECT_EQ(S_OK, answers.product);
        EXPECT_EQ(S_OK, answers.editor);
        EXPECT_EQ(S_OK, answers.fileReader);
        EXPECT_EQ(S_OK, answers.commandLineBuilder);
        EXPECT_EQ(S_OK, answers.frameCapture);
        // Position 0 means that the address begins with https, not merely that it contains it.
        EXPECT_EQ(0u, answers.templatePage.find(L"https://"));

        // Every line is a successful start; the module objects come in the fixed order (a
        // library's class objects may come before its module), the user-interface module last.
        const std::vector<std::wstring> ids = InitialisedIds(output.lines);
        EXPECT_EQ(output.lines.size(), ids.size()) << "a start-up line that is not a successful Init";
        std::vector<std::wstring> moduleIds;
        // Going through the trace on the outside keeps the order of initialisation; class objects
        // match no library identifier and drop out.
        for (const std::wstring& id : ids)
            for (const SModuleLibrary& library : libraries)
                if (id == GuidText(library.id))
                    moduleIds.push_back(id);
        std::vector<std::wstring> expected;
        for (const SModuleLibrary& library : libraries)
            expected.push_back(GuidText(library.id));
        EXPECT_EQ(expected, moduleIds);
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(GuidText(ID_UIMainModule), ids.back());
        application.Uninitialize();
    }
    // A handle found here would mean that something still holds the library loaded after the
    // shutdown.
    for (const SModuleLibrary& library : libraries)
        EXPECT_FALSE(GetModuleHandleW((program + library.fileName).c_str())) << nsWin::WideToUtf8(library.fileName);
}

// Uses an own product file with made-up texts, so the values can only have come from the version
// module.
TEST(SetkeeperModuleTest, TakesTheProductNameAndUpdateAddressFromTheVersionModule)
{
    testsupport::ScratchFolder folder(L"setkeeper");
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"Product.ini"),
                                        "[Product]\nProductName=Testprodukt\nUpdateUrl=https://updates.example/\n"));
    moduletest::CRecordingOutput output;
    // Records the addresses to open, so that the update check starts no browser.
    settingstest::CRecordingActions actions;
    const CDiagnostics diagnostics(output, CDebugSwitch(folder.Path()));
    std::unique_ptr<IMorviSoftBus, moduletest::ReleaseBus> bus(new CMorviSoftBus(diagnostics));
    // The plain pointer is kept because the test goes on asking the module after the bus has taken
    // it.
    auto* setkeeper = new CSetkeeperModule(
        {folder.File(L"user\\Settings.ini"), settingstest::ShippedLanguageFolder(), folder.Path()}, actions, output);
    ASSERT_EQ(S_OK,
              bus->Register(ID_BuildmarkModule, new CBuildmarkModule(folder.File(L"Product.ini"), output), nullptr));
    ASSERT_EQ(S_OK, bus->Register(ID_SetkeeperModule, setkeeper, nullptr));
    // Both modules are registered before this call, so the settings module can find the version
    // module on the bus.
    ASSERT_EQ(S_OK, bus->InitAll());

    void* out = nullptr;
    ASSERT_EQ(S_OK, setkeeper->QueryInterface(IID_IAppSettings, &out));
    auto& settings = *static_cast<IAppSettings*>(out);
    wchar_t name[260] = {};
    settings.GetString(L"AppName", name, 260, 0);
    EXPECT_STREQ(L"Testprodukt", name);
    EXPECT_EQ(S_OK, settings.CheckForUpdates());
    // The address from the product file must arrive unchanged and be opened exactly once.
    EXPECT_EQ(std::vector<std::wstring>{L"https://updates.example/"}, actions.opened);
    EXPECT_EQ(S_OK, setkeeper->QueryInterface(IID_ILanguageManager, &out));
    // The language manager answered is the module's own object, not a second one with its own
    // state.
    EXPECT_EQ(&setkeeper->Language(), out);
    // This folder holds no debug file, so the trace is off and a line here would be a complaint of
    // one of the modules.
    EXPECT_TRUE(output.lines.empty());
}

TEST(SetkeeperModuleTest, ThePlacesOfTheProductAreTheUsersDataFolderAndTheFoldersBesideTheLibrary)
{
    const SSetkeeperPlaces places = SSetkeeperPlaces::ForProduct();
    // Only the end of the path is compared, since the user's data folder differs between machines.
    EXPECT_NE(std::wstring::npos, places.settingsFile.find(L"\\Vostrel\\Settings.ini"));
    EXPECT_EQ(testsupport::ProgramFolder(), places.programFolder) << "linked into the test program here";
    EXPECT_EQ(testsupport::ProgramFolder() + L"Language\\", places.languageFolder);
}

} // namespace
