// Loading the test module libraries onto a bus: class objects before the module object, the
// listing rules, and libraries that cannot be used.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/framework/ModuleLoader.h"
#include "shell/framework/SoftBus.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/framework/testmodule/TestModuleProbe.h"
#include "tests/support/TestFiles.h"

namespace {

using moduletest::CRecordingOutput;
using moduletest::Events;

constexpr GUID kModuleId = {0x4D4D4D4D, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};

std::wstring TestLibrary(const wchar_t* variant)
{
    return testsupport::ProgramFolder() + L"testtools\\modules\\TestModule" + variant + L".dll";
}

bool IsLoaded(const std::wstring& path)
{
    return GetModuleHandleW(path.c_str()) != nullptr;
}

class ModuleLoaderTest : public testing::Test {
protected:
    ModuleLoaderTest() : diagnostics(output, CDebugSwitch(folder.Path())), bus(new CMorviSoftBus(diagnostics))
    {
        moduletest::ClearEvents();
    }
    ~ModuleLoaderTest() override { bus.reset(); }

    const std::vector<SBusEntry>& Entries() { return static_cast<CMorviSoftBus*>(bus.get())->Entries(); }
    std::wstring TagOf(size_t entry)
    {
        void* probe = nullptr;
        if (FAILED(Entries()[entry].object->QueryInterface(IID_ITestModuleProbe, &probe)))
            return L"?";
        return static_cast<ITestModuleProbe*>(probe)->Tag();
    }

    testsupport::ScratchFolder folder{L"loader"};
    CRecordingOutput output;
    CDiagnostics diagnostics;
    std::unique_ptr<IMorviSoftBus, moduletest::ReleaseBus> bus;
};

TEST_F(ModuleLoaderTest, ClassObjectsAreRegisteredBeforeTheModuleObjectWhichCarriesTheLibrary)
{
    const std::wstring path = TestLibrary(L"Classes");
    ASSERT_TRUE(LoadAppModule(bus.get(), kModuleId, path.c_str()));
    ASSERT_EQ(3u, Entries().size());
    EXPECT_EQ(L"TestModuleClasses:A", TagOf(0));
    EXPECT_EQ(L"TestModuleClasses:B", TagOf(1));
    EXPECT_EQ(L"TestModuleClasses:module", TagOf(2));
    EXPECT_TRUE(IsEqualGUID(ID_TestClassA, Entries()[0].id));
    EXPECT_TRUE(IsEqualGUID(ID_TestClassB, Entries()[1].id));
    EXPECT_TRUE(IsEqualGUID(kModuleId, Entries()[2].id));
    EXPECT_EQ(nullptr, Entries()[0].module);
    EXPECT_EQ(nullptr, Entries()[1].module);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), Entries()[2].module);
    EXPECT_EQ((std::vector<std::wstring>{
                  L"TestModuleClasses:module:Create", L"TestModuleClasses:A:Create", L"TestModuleClasses:A:SetBus",
                  L"TestModuleClasses:A:SetId", L"TestModuleClasses:B:Create", L"TestModuleClasses:B:SetBus",
                  L"TestModuleClasses:B:SetId", L"TestModuleClasses:module:SetBus", L"TestModuleClasses:module:SetId"}),
              Events());
}

TEST_F(ModuleLoaderTest, DestroyingTheBusReleasesTheObjectsAndThenFreesTheLibrary)
{
    const std::wstring path = TestLibrary(L"Classes");
    ASSERT_TRUE(LoadAppModule(bus.get(), kModuleId, path.c_str()));
    moduletest::ClearEvents();
    bus.reset();
    EXPECT_EQ((std::vector<std::wstring>{L"TestModuleClasses:A:Release", L"TestModuleClasses:B:Release",
                                         L"TestModuleClasses:module:Release"}),
              Events());
    EXPECT_FALSE(IsLoaded(path));
}

TEST_F(ModuleLoaderTest, AFactoryThatListsNoIdsRegistersOnlyTheModuleObject)
{
    ASSERT_TRUE(LoadAppModule(bus.get(), kModuleId, TestLibrary(L"Basic").c_str()));
    ASSERT_EQ(1u, Entries().size());
    EXPECT_EQ(L"TestModuleBasic:module", TagOf(0));
}

TEST_F(ModuleLoaderTest, AClassObjectThatCannotBeMadeEndsTheListingQuietly)
{
    ASSERT_TRUE(LoadAppModule(bus.get(), kModuleId, TestLibrary(L"StopList").c_str()));
    ASSERT_EQ(2u, Entries().size());
    EXPECT_EQ(L"TestModuleStopList:E", TagOf(0));
    EXPECT_EQ(L"TestModuleStopList:module", TagOf(1));
    EXPECT_TRUE(moduletest::EventsWith(L":G:").empty());
}

TEST_F(ModuleLoaderTest, AFailedLastClassRegistrationFailsTheLoadButTheModuleObjectStaysRegistered)
{
    const std::wstring path = TestLibrary(L"BadLastClass");
    EXPECT_FALSE(LoadAppModule(bus.get(), kModuleId, path.c_str()));
    ASSERT_EQ(2u, Entries().size());
    EXPECT_EQ(L"TestModuleBadLastClass:C", TagOf(0));
    EXPECT_EQ(L"TestModuleBadLastClass:module", TagOf(1));
    // The refused class object belongs to nobody, so the loader releases it at once.
    EXPECT_EQ(1u, moduletest::EventsWith(L"TestModuleBadLastClass:D:Release").size());
    EXPECT_TRUE(IsLoaded(path));
}

struct SUnusableLibrary {
    const wchar_t* variant;
    const char* why;
};

class UnusableLibraryTest : public ModuleLoaderTest, public testing::WithParamInterface<SUnusableLibrary> {};

TEST_P(UnusableLibraryTest, FailsRegistersNothingAndFreesTheLibrary)
{
    const std::wstring path = TestLibrary(GetParam().variant);
    EXPECT_FALSE(LoadAppModule(bus.get(), kModuleId, path.c_str())) << GetParam().why;
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(IsLoaded(path));
}

INSTANTIATE_TEST_SUITE_P(Libraries, UnusableLibraryTest,
                         testing::Values(SUnusableLibrary{L"NoOrdinal", "the entry is not ordinal 1"},
                                         SUnusableLibrary{L"NullObject", "the entry makes no module object"},
                                         SUnusableLibrary{L"Missing", "there is no such file"}));

TEST_F(ModuleLoaderTest, NoBusOrNoPathFails)
{
    EXPECT_FALSE(LoadAppModule(nullptr, kModuleId, TestLibrary(L"Basic").c_str()));
    EXPECT_FALSE(LoadAppModule(bus.get(), kModuleId, nullptr));
    EXPECT_FALSE(LoadAppModule(bus.get(), kModuleId, L""));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ModuleLoaderTest, TwoLibrariesListingOneClassIdLeaveTheFirstOneFound)
{
    ASSERT_TRUE(LoadAppModule(bus.get(), kModuleId, TestLibrary(L"Classes").c_str()));
    ASSERT_TRUE(LoadAppModule(bus.get(), kModuleId, TestLibrary(L"Duplicate").c_str()));
    void* found = nullptr;
    ASSERT_EQ(S_OK, bus->Query(ID_TestClassA, &found));
    void* probe = nullptr;
    ASSERT_EQ(S_OK, static_cast<IMorviAppModule*>(found)->QueryInterface(IID_ITestModuleProbe, &probe));
    EXPECT_STREQ(L"TestModuleClasses:A", static_cast<ITestModuleProbe*>(probe)->Tag());
    ASSERT_EQ(S_OK, bus->Query(kModuleId, &found));
    ASSERT_EQ(S_OK, static_cast<IMorviAppModule*>(found)->QueryInterface(IID_ITestModuleProbe, &probe));
    EXPECT_STREQ(L"TestModuleClasses:module", static_cast<ITestModuleProbe*>(probe)->Tag());
}

} // namespace
