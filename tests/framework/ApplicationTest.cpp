// The program's module host over a folder of test libraries named like the product's: the fixed
// load order, the failure lines, and what happens to the modules loaded before a failure.
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/StringConv.h"
#include "shell/framework/Application.h"
#include "modulekit/ModuleBase.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

extern "C" void TestModuleEvent(const wchar_t* event);

namespace {

using moduletest::CRecordingOutput;
using moduletest::EventsWith;

// The in-process module registered after the libraries.
class CUserInterfaceStandIn final : public CMorviAppModuleBase {
public:
    explicit CUserInterfaceStandIn(HRESULT initResult = S_OK, HRESULT setBusResult = S_OK)
        : m_initResult(initResult), m_setBusResult(setBusResult)
    {
    }
    HRESULT SetBus(IMorviSoftBus* bus) override
    {
        TestModuleEvent(L"UIMain:module:SetBus");
        return FAILED(m_setBusResult) ? m_setBusResult : CMorviAppModuleBase::SetBus(bus);
    }
    HRESULT Init() override
    {
        TestModuleEvent(L"UIMain:module:Init");
        return m_initResult;
    }
    HRESULT Uninit() override
    {
        TestModuleEvent(L"UIMain:module:Uninit");
        return S_OK;
    }
    ULONG Release() override
    {
        TestModuleEvent(L"UIMain:module:Release");
        return CMorviAppModuleBase::Release();
    }

private:
    HRESULT m_initResult;
    HRESULT m_setBusResult;
};

class CTestApplication final : public CApplication {
public:
    using CApplication::CApplication;
    std::vector<std::string> reportedFailures;

protected:
    void ReportUserInterfaceFailure(std::exception_ptr failure) override
    {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            reportedFailures.push_back(error.what());
        }
    }
};

// Which test library stands in for which product library.
const std::vector<std::pair<std::wstring, std::wstring>> kStandIns = {
    {L"Buildmark", L"Basic"},   {L"Setkeeper", L"Basic"},  {L"Filedeck", L"Basic"},
    {L"Clipforge", L"Classes"}, {L"Mediamorph", L"Basic"}, {L"Framegrab", L"Basic"},
};

// The libraries whose object events are expected, in registration order, up to but not including `upTo`.
std::vector<std::wstring> RegistrationOrder(const std::wstring& upTo = L"")
{
    std::vector<std::wstring> order;
    for (const auto& [name, variant] : kStandIns) {
        if (name == upTo)
            break;
        if (variant == L"Classes") {
            order.push_back(name + L":A");
            order.push_back(name + L":B");
        }
        order.push_back(name + L":module");
    }
    return order;
}

std::vector<std::wstring> WithSuffix(std::vector<std::wstring> tags, const std::wstring& suffix)
{
    for (std::wstring& tag : tags)
        tag += suffix;
    return tags;
}

class ApplicationTest : public testing::Test {
protected:
    ApplicationTest() : diagnostics(output, CDebugSwitch(folder.Path()))
    {
        moduletest::ClearEvents();
        for (const auto& [name, variant] : kStandIns) {
            const std::wstring from =
                testsupport::ProgramFolder() + L"testtools\\modules\\TestModule" + variant + L".dll";
            EXPECT_TRUE(CopyFileW(from.c_str(), Library(name).c_str(), FALSE));
        }
    }

    std::wstring Library(const std::wstring& name) const { return folder.File(name + L".dll"); }
    CApplication::SConfiguration Configuration(CApplication::UserInterfaceFactory makeUserInterface)
    {
        return {ProductModuleLibraries(), folder.Path(), std::move(makeUserInterface)};
    }
    static CApplication::UserInterfaceFactory StandIn(HRESULT initResult = S_OK, HRESULT setBusResult = S_OK)
    {
        return [initResult, setBusResult]() -> IMorviAppModule* {
            return new CUserInterfaceStandIn(initResult, setBusResult);
        };
    }

    testsupport::ScratchFolder folder{L"application"};
    CRecordingOutput output;
    CDiagnostics diagnostics;
};

TEST_F(ApplicationTest, LoadsTheSixLibrariesInTheFixedOrderThenTheUserInterfaceModule)
{
    std::vector<std::wstring> registered = RegistrationOrder();
    registered.push_back(L"UIMain:module");
    {
        CTestApplication application(Configuration(StandIn()), diagnostics);
        ASSERT_EQ(S_OK, application.Initialize());
        EXPECT_TRUE(output.lines.empty());
        EXPECT_EQ(WithSuffix(registered, L":SetBus"), EventsWith(L":SetBus"));
        EXPECT_EQ(WithSuffix(registered, L":Init"), EventsWith(L":Init"));

        EXPECT_EQ(S_OK, application.Uninitialize());
        EXPECT_EQ(WithSuffix({registered.rbegin(), registered.rend()}, L":Uninit"), EventsWith(L":Uninit"));
        for (const auto& [name, variant] : kStandIns)
            EXPECT_TRUE(GetModuleHandleW(Library(name).c_str())) << "still loaded";
    }
    // The user-interface module goes first: its windows may run code of the libraries.
    std::vector<std::wstring> released = {L"UIMain:module"};
    released.insert(released.end(), registered.begin(), registered.end() - 1);
    EXPECT_EQ(WithSuffix(released, L":Release"), EventsWith(L":Release"));
    for (const auto& [name, variant] : kStandIns)
        EXPECT_FALSE(GetModuleHandleW(Library(name).c_str())) << "freed at the end";
}

TEST_F(ApplicationTest, WithTheDebugFileEveryRegisteredObjectGetsATraceLineTheUserInterfaceLast)
{
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"debug"), ""));
    CTestApplication application(Configuration(StandIn()), diagnostics);
    ASSERT_EQ(S_OK, application.Initialize());
    ASSERT_EQ(RegistrationOrder().size() + 1, output.lines.size());
    const std::wregex line(L"Cost [0-9]+ Init Module \\{[0-9A-F-]{36}\\} Sucess\n");
    for (const std::wstring& each : output.lines)
        EXPECT_TRUE(std::regex_match(each, line)) << nsWin::WideToUtf8(each);
    EXPECT_NE(std::wstring::npos, output.lines.back().find(L"{6EA5A959-E4BD-4D88-9F72-5D6843B026AF}"));
}

struct SMissingLibrary {
    const wchar_t* name;
    const wchar_t* line; // empty: the row has none
};

class MissingLibraryTest : public ApplicationTest, public testing::WithParamInterface<SMissingLibrary> {};

TEST_P(MissingLibraryTest, StopsTheChainWithItsLineAndUninitialisesAndFreesWhatCameBefore)
{
    const std::wstring missing = GetParam().name;
    ASSERT_TRUE(DeleteFileW(Library(missing).c_str()));
    const std::vector<std::wstring> before = RegistrationOrder(missing);
    bool userInterfaceMade = false;
    {
        CTestApplication application(Configuration([&userInterfaceMade]() -> IMorviAppModule* {
                                         userInterfaceMade = true;
                                         return new CUserInterfaceStandIn;
                                     }),
                                     diagnostics);
        EXPECT_EQ(E_FAIL, application.Initialize());
        if (*GetParam().line)
            EXPECT_EQ(std::vector<std::wstring>{GetParam().line}, output.lines);
        else
            EXPECT_TRUE(output.lines.empty());
        EXPECT_FALSE(userInterfaceMade);
        EXPECT_TRUE(EventsWith(L":Init").empty()) << "nothing is initialised after a failed load";
        EXPECT_EQ(WithSuffix(before, L":SetBus"), EventsWith(L":SetBus")) << "later libraries are not loaded";

        application.Uninitialize();
        EXPECT_EQ(WithSuffix({before.rbegin(), before.rend()}, L":Uninit"), EventsWith(L":Uninit"));
    }
    EXPECT_EQ(WithSuffix(before, L":Release"), EventsWith(L":Release"));
    for (const auto& [name, variant] : kStandIns)
        EXPECT_FALSE(GetModuleHandleW(Library(name).c_str()));
}

INSTANTIATE_TEST_SUITE_P(ProductRows, MissingLibraryTest,
                         testing::Values(SMissingLibrary{L"Buildmark", L"Init Buildmark Module Error.\n"},
                                         SMissingLibrary{L"Setkeeper", L"Init Setkeeper Module Error.\n"},
                                         SMissingLibrary{L"Filedeck", L"Init Filedeck Module Error.\n"},
                                         SMissingLibrary{L"Clipforge", L"Init Clipforge Module Error. \n"},
                                         SMissingLibrary{L"Mediamorph", L"Init Mediamorph Module Error.\n"},
                                         SMissingLibrary{L"Framegrab", L""}));

TEST_F(ApplicationTest, AUserInterfaceModuleThatCannotBeRegisteredWritesItsLineAndLoadingFails)
{
    CTestApplication application(Configuration(StandIn(S_OK, E_FAIL)), diagnostics);
    EXPECT_EQ(E_FAIL, application.Initialize());
    EXPECT_EQ(std::vector<std::wstring>{L"Init UIMain Module Error.\n"}, output.lines);
    EXPECT_TRUE(EventsWith(L"UIMain:module:Init").empty());
    EXPECT_EQ(1u, EventsWith(L"UIMain:module:Release").size()) << "refused, so released at once";
}

TEST_F(ApplicationTest, NoUserInterfaceModuleAtAllCountsAsARefusedRegistration)
{
    CTestApplication application(Configuration(nullptr), diagnostics);
    EXPECT_EQ(E_FAIL, application.Initialize());
    EXPECT_EQ(std::vector<std::wstring>{L"Init UIMain Module Error.\n"}, output.lines);
}

TEST_F(ApplicationTest, AUserInterfaceModuleThatThrowsIsReportedAndStartUpFailsWithoutInitialisingAnything)
{
    CTestApplication application(
        Configuration([]() -> IMorviAppModule* { throw std::runtime_error("media database library missing"); }),
        diagnostics);
    EXPECT_EQ(E_FAIL, application.Initialize());
    EXPECT_EQ(std::vector<std::string>{"media database library missing"}, application.reportedFailures);
    EXPECT_TRUE(output.lines.empty());
    EXPECT_TRUE(EventsWith(L":Init").empty());
}

TEST_F(ApplicationTest, InitialiseReturnsTheFailureOfAModuleInitAndAPositiveResultCountsAsSuccess)
{
    {
        CTestApplication application(Configuration(StandIn(E_ABORT)), diagnostics);
        EXPECT_EQ(E_ABORT, application.Initialize());
    }
    {
        CTestApplication application(Configuration(StandIn(1)), diagnostics);
        EXPECT_EQ(S_OK, application.Initialize());
    }
}

TEST_F(ApplicationTest, QueryObjectFindsModulesByIdentifier)
{
    CTestApplication application(Configuration(StandIn()), diagnostics);
    ASSERT_EQ(S_OK, application.Initialize());
    void* found = nullptr;
    EXPECT_EQ(S_OK, application.QueryObject(ID_FramegrabModule, &found));
    EXPECT_NE(nullptr, found);
    EXPECT_EQ(E_NOINTERFACE, application.QueryObject(GUID{}, &found));
}

TEST(ProductModuleLibrariesTest, AreTheSixLibrariesOfTheProductInLoadOrder)
{
    const std::vector<SModuleLibrary>& libraries = ProductModuleLibraries();
    ASSERT_EQ(6u, libraries.size());
    const wchar_t* names[] = {L"Buildmark.dll", L"Setkeeper.dll",  L"Filedeck.dll",
                              L"Clipforge.dll", L"Mediamorph.dll", L"Framegrab.dll"};
    const GUID ids[] = {ID_BuildmarkModule, ID_SetkeeperModule,  ID_FiledeckModule,
                        ID_ClipforgeModule, ID_MediamorphModule, ID_FramegrabModule};
    for (size_t i = 0; i < libraries.size(); ++i) {
        EXPECT_EQ(names[i], libraries[i].fileName);
        EXPECT_TRUE(IsEqualGUID(ids[i], libraries[i].id)) << i;
    }
}

} // namespace
