// The module bus with in-process objects: registration, lookup, initialisation order and the trace.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "modulekit/ModuleBase.h"
#include "shell/framework/SoftBus.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace {

using moduletest::CRecordingOutput;

constexpr GUID kIdOne = {0x11111111, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr GUID kIdTwo = {0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr GUID kIdThree = {0x33333333, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};

class CFakeObject final : public CMorviAppModuleBase {
public:
    CFakeObject(std::wstring name, std::vector<std::wstring>& log, HRESULT initResult = S_OK)
        : m_name(std::move(name)), m_log(log), m_initResult(initResult)
    {
    }
    HRESULT SetBus(IMorviSoftBus* bus) override
    {
        m_log.push_back(m_name + L":SetBus");
        return FAILED(setBusResult) ? setBusResult : CMorviAppModuleBase::SetBus(bus);
    }
    HRESULT SetId(const GUID& id) override
    {
        m_log.push_back(m_name + L":SetId");
        return FAILED(setIdResult) ? setIdResult : CMorviAppModuleBase::SetId(id);
    }
    HRESULT Init() override
    {
        m_log.push_back(m_name + L":Init");
        return m_initResult;
    }
    HRESULT Uninit() override
    {
        m_log.push_back(m_name + L":Uninit");
        return S_OK;
    }
    ULONG Release() override
    {
        m_log.push_back(m_name + L":Release");
        return CMorviAppModuleBase::Release();
    }

    HRESULT setBusResult = S_OK;
    HRESULT setIdResult = S_OK;

private:
    std::wstring m_name;
    std::vector<std::wstring>& m_log;
    HRESULT m_initResult;
};

class SoftBusTest : public testing::Test {
protected:
    SoftBusTest() : diagnostics(output, CDebugSwitch(folder.Path())), bus(new CMorviSoftBus(diagnostics)) {}

    CMorviSoftBus& Bus() { return *static_cast<CMorviSoftBus*>(bus.get()); }
    CFakeObject* Add(const GUID& id, const wchar_t* name, HRESULT initResult = S_OK)
    {
        auto* object = new CFakeObject(name, log, initResult);
        EXPECT_EQ(S_OK, bus->Register(id, object, nullptr));
        return object;
    }
    void SwitchTraceOn() { ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"debug"), "")); }

    testsupport::ScratchFolder folder{L"softbus"};
    CRecordingOutput output;
    CDiagnostics diagnostics;
    std::vector<std::wstring> log;
    std::unique_ptr<IMorviSoftBus, moduletest::ReleaseBus> bus;
};

TEST_F(SoftBusTest, RegisterGivesTheObjectItsBusThenItsIdAndKeepsRegistrationOrder)
{
    CFakeObject* first = Add(kIdTwo, L"first");
    CFakeObject* second = Add(kIdOne, L"second");
    EXPECT_EQ((std::vector<std::wstring>{L"first:SetBus", L"first:SetId", L"second:SetBus", L"second:SetId"}), log);
    EXPECT_EQ(bus.get(), first->GetBus());
    EXPECT_TRUE(IsEqualGUID(kIdTwo, first->GetId()));
    ASSERT_EQ(2u, Bus().Entries().size());
    EXPECT_EQ(first, Bus().Entries()[0].object);
    EXPECT_EQ(second, Bus().Entries()[1].object);
}

TEST_F(SoftBusTest, RegisterRefusesANullObjectAndObjectsThatRefuseTheBusOrTheId)
{
    EXPECT_EQ(E_POINTER, bus->Register(kIdOne, nullptr, nullptr));

    auto* refusesBus = new CFakeObject(L"bus", log);
    refusesBus->setBusResult = E_ACCESSDENIED;
    EXPECT_EQ(E_ACCESSDENIED, bus->Register(kIdOne, refusesBus, nullptr));

    auto* refusesId = new CFakeObject(L"id", log);
    refusesId->setIdResult = E_INVALIDARG;
    EXPECT_EQ(E_INVALIDARG, bus->Register(kIdOne, refusesId, nullptr));

    EXPECT_TRUE(Bus().Entries().empty());
    EXPECT_EQ((std::vector<std::wstring>{L"bus:SetBus", L"id:SetBus", L"id:SetId"}), log);
    refusesBus->Release(); // refused objects stay their maker's
    refusesId->Release();
}

TEST_F(SoftBusTest, QueryFindsTheFirstOfTwoRegistrationsUnderOneId)
{
    CFakeObject* first = Add(kIdOne, L"first");
    Add(kIdTwo, L"other");
    Add(kIdOne, L"second");
    void* found = nullptr;
    EXPECT_EQ(S_OK, bus->Query(kIdOne, &found));
    EXPECT_EQ(static_cast<IMorviAppModule*>(first), found);
}

TEST_F(SoftBusTest, QueryForAnUnknownIdLeavesTheOutputAloneAndANullOutputIsRefused)
{
    Add(kIdOne, L"one");
    int marker = 0;
    void* found = &marker;
    EXPECT_EQ(E_NOINTERFACE, bus->Query(kIdThree, &found));
    EXPECT_EQ(&marker, found);
    EXPECT_EQ(E_INVALIDARG, bus->Query(kIdOne, nullptr));
}

TEST_F(SoftBusTest, InitAllRunsInRegistrationOrderAndUninitAllInReverse)
{
    Add(kIdOne, L"a");
    Add(kIdTwo, L"b");
    Add(kIdThree, L"c");
    log.clear();
    EXPECT_EQ(S_OK, bus->InitAll());
    EXPECT_EQ(S_OK, bus->UninitAll());
    EXPECT_EQ((std::vector<std::wstring>{L"a:Init", L"b:Init", L"c:Init", L"c:Uninit", L"b:Uninit", L"a:Uninit"}), log);
}

TEST_F(SoftBusTest, ANegativeInitStopsTheRestAndAPositiveOneDoesNot)
{
    Add(kIdOne, L"positive", 1);
    Add(kIdTwo, L"negative", E_ABORT);
    Add(kIdThree, L"never");
    log.clear();
    EXPECT_EQ(E_ABORT, bus->InitAll());
    EXPECT_EQ((std::vector<std::wstring>{L"positive:Init", L"negative:Init"}), log);
}

TEST_F(SoftBusTest, TimingTraceHasOneLinePerObjectOnlyWhileTheDebugFileExists)
{
    Add(kIdOne, L"ok");
    Add(kIdTwo, L"positive", 1);
    EXPECT_EQ(S_OK, bus->InitAll());
    EXPECT_TRUE(output.lines.empty());

    SwitchTraceOn();
    EXPECT_EQ(S_OK, bus->InitAll());
    ASSERT_EQ(2u, output.lines.size());
    const std::wregex line(L"Cost [0-9]+ Init Module (\\{[0-9A-F-]{36}\\}) (Sucess|Fail)\n");
    std::wsmatch match;
    ASSERT_TRUE(std::regex_match(output.lines[0], match, line)) << output.lines[0];
    EXPECT_EQ(L"{11111111-0000-0000-0000-000000000001}", match[1].str());
    EXPECT_EQ(L"Sucess", match[2].str());
    ASSERT_TRUE(std::regex_match(output.lines[1], match, line)) << output.lines[1];
    EXPECT_EQ(L"{22222222-0000-0000-0000-000000000002}", match[1].str());
    EXPECT_EQ(L"Fail", match[2].str());
}

TEST_F(SoftBusTest, AFolderNamedDebugDoesNotSwitchTheTraceOn)
{
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"debug").c_str(), nullptr));
    Add(kIdOne, L"ok");
    EXPECT_EQ(S_OK, bus->InitAll());
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(SoftBusTest, DestroyingTheBusReleasesEveryObjectInRegistrationOrder)
{
    Add(kIdOne, L"a");
    Add(kIdTwo, L"b");
    log.clear();
    bus.reset();
    EXPECT_EQ((std::vector<std::wstring>{L"a:Release", L"b:Release"}), log);
}

} // namespace
