// The product's libraries in the fixed chain (with test stand-ins for the three that are not built
// yet), answering the interfaces the user-interface module asks for at start-up; and the settings
// module taking the product's texts from the version-information module over the bus.
#include <gtest/gtest.h>

#include <objbase.h>

#include <memory>
#include <string>

#include "interfaces/AppSettings.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/MediaEditor.h"
#include "interfaces/ProductInfo.h"
#include "modules/Buildmark/BuildmarkModule.h"
#include "modules/Setkeeper/SetkeeperModule.h"
#include "shell/framework/Application.h"
#include "shell/framework/SoftBus.h"
#include "tests/modules/SettingsTestSupport.h"

namespace {

struct SStartupAnswers {
    HRESULT settings = E_UNEXPECTED;
    HRESULT language = E_UNEXPECTED;
    HRESULT product = E_UNEXPECTED;
    HRESULT editor = E_UNEXPECTED;
    std::wstring templatePage;
};

// Asks the bus for what the user-interface module needs before it builds any window.
class CStartupProbe final : public CMorviAppModuleBase {
public:
    explicit CStartupProbe(SStartupAnswers& answers) : m_answers(answers) {}
    HRESULT Init() override
    {
        void* out = nullptr;
        m_answers.settings = QueryBusInterface(ID_SetkeeperModule, IID_IAppSettings, &out);
        m_answers.language = QueryBusInterface(ID_SetkeeperModule, IID_ILanguageManager, &out);
        m_answers.editor = QueryBusInterface(ID_EditingObject, IID_IMediaEditor, &out);
        m_answers.product = QueryBusInterface(ID_BuildmarkModule, IID_IProductInfo, &out);
        wchar_t* page = nullptr;
        if (SUCCEEDED(m_answers.product) && SUCCEEDED(static_cast<IProductInfo*>(out)->GetInfoString(L"OnlineTemplateUrl", &page, 0))) {
            m_answers.templatePage = page;
            CoTaskMemFree(page);
        }
        return S_OK;
    }

private:
    SStartupAnswers& m_answers;
};

TEST(ProductChainTest, TheProductsLibrariesAnswerWhatTheUserInterfaceAsksForAtStartUp)
{
    testsupport::ScratchFolder folder(L"chain");
    const std::wstring program = testsupport::ProgramFolder();
    for (const wchar_t* name : {L"Buildmark.dll", L"Setkeeper.dll", L"Clipforge.dll", L"Product.ini"})
        ASSERT_TRUE(CopyFileW((program + name).c_str(), folder.File(name).c_str(), FALSE));
    for (const wchar_t* name : {L"Filedeck.dll", L"Mediamorph.dll", L"Framegrab.dll"})
        ASSERT_TRUE(CopyFileW((program + L"testtools\\modules\\TestModuleBasic.dll").c_str(), folder.File(name).c_str(), FALSE));

    moduletest::CRecordingOutput output;
    const CDiagnostics diagnostics(output, CDebugSwitch(folder.Path()));
    SStartupAnswers answers;
    {
        CApplication application({ProductModuleLibraries(), folder.Path(),
                                  [&answers]() -> IMorviAppModule* { return new CStartupProbe(answers); }},
                                 diagnostics);
        ASSERT_EQ(S_OK, application.Initialize());
        EXPECT_EQ(S_OK, answers.settings);
        EXPECT_EQ(S_OK, answers.language);
        EXPECT_EQ(S_OK, answers.product);
        EXPECT_EQ(S_OK, answers.editor);
        EXPECT_EQ(0u, answers.templatePage.find(L"https://"));
        EXPECT_TRUE(output.lines.empty());
        application.Uninitialize();
    }
    EXPECT_FALSE(GetModuleHandleW(folder.File(L"Setkeeper.dll").c_str()));
}

struct ReleaseBus {
    void operator()(IMorviSoftBus* bus) const { bus->Release(); }
};

TEST(SetkeeperModuleTest, TakesTheProductNameAndUpdateAddressFromTheVersionModule)
{
    testsupport::ScratchFolder folder(L"setkeeper");
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"Product.ini"),
                                        "[Product]\nProductName=Testprodukt\nUpdateUrl=https://updates.example/\n"));
    moduletest::CRecordingOutput output;
    settingstest::CRecordingActions actions;
    const CDiagnostics diagnostics(output, CDebugSwitch(folder.Path()));
    std::unique_ptr<IMorviSoftBus, ReleaseBus> bus(new CMorviSoftBus(diagnostics));
    auto* setkeeper = new CSetkeeperModule({folder.File(L"user\\Settings.ini"), settingstest::ShippedLanguageFolder(),
                                            folder.Path()},
                                           actions, output);
    ASSERT_EQ(S_OK, bus->Register(ID_BuildmarkModule, new CBuildmarkModule(folder.File(L"Product.ini"), output), nullptr));
    ASSERT_EQ(S_OK, bus->Register(ID_SetkeeperModule, setkeeper, nullptr));
    ASSERT_EQ(S_OK, bus->InitAll());

    void* out = nullptr;
    ASSERT_EQ(S_OK, setkeeper->QueryInterface(IID_IAppSettings, &out));
    auto& settings = *static_cast<IAppSettings*>(out);
    wchar_t name[260] = {};
    settings.GetString(L"AppName", name, 260, 0);
    EXPECT_STREQ(L"Testprodukt", name);
    EXPECT_EQ(S_OK, settings.CheckForUpdates());
    EXPECT_EQ(std::vector<std::wstring>{L"https://updates.example/"}, actions.opened);
    EXPECT_EQ(S_OK, setkeeper->QueryInterface(IID_ILanguageManager, &out));
    EXPECT_EQ(&setkeeper->Language(), out);
    EXPECT_TRUE(output.lines.empty());
}

TEST(SetkeeperModuleTest, ThePlacesOfTheProductAreTheUsersDataFolderAndTheFoldersBesideTheLibrary)
{
    const SSetkeeperPlaces places = SSetkeeperPlaces::ForProduct();
    EXPECT_NE(std::wstring::npos, places.settingsFile.find(L"\\Vostrel\\Settings.ini"));
    EXPECT_EQ(testsupport::ProgramFolder(), places.programFolder) << "linked into the test program here";
    EXPECT_EQ(testsupport::ProgramFolder() + L"Language\\", places.languageFolder);
}

} // namespace
