// The module base classes: bus lookups, the event-sink base, the class factory and the routing of
// DestroyView to the module that owns a view name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/CaseFold.h"
#include "common/StringConv.h"
#include "modulekit/ClassFactory.h"
#include "modulekit/EventSinkModule.h"
#include "modulekit/FeatureModule.h"
#include "shell/framework/SoftBus.h"
#include "modulekit/UICtrlBase.h"
#include "tests/framework/ModuleEventLog.h"

namespace {

constexpr GUID kObjectId = {0xAAAA0001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr GUID kInterfaceId = {0xAAAA0002, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr GUID kOtherId = {0xAAAA0003, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};

struct IAnswer {
    virtual int Value() = 0;
};

class CAnswer final : public IAnswer {
public:
    int Value() override { return 42; }
};

class CAnsweringModule final : public CFeatureModule {
public:
    CAnswer answer;

protected:
    HRESULT QueryFeature(REFIID iid, void** object) override
    {
        return IsEqualGUID(iid, kInterfaceId) ? AnswerInterface<IAnswer>(&answer, object) : E_NOINTERFACE;
    }
};

class CPlainModule final : public CMorviAppModuleBase {};

class ModuleBaseTest : public testing::Test {
protected:
    moduletest::CRecordingOutput output;
    CDiagnostics diagnostics{output, CDebugSwitch(L"C:\\no-such-folder")};
    std::unique_ptr<IMorviSoftBus, moduletest::ReleaseBus> bus{new CMorviSoftBus(diagnostics)};
};

TEST_F(ModuleBaseTest, BusLookupsNeedABus)
{
    auto* module = new CPlainModule;
    void* out = nullptr;
    EXPECT_EQ(E_POINTER, module->QueryBusObject(kObjectId, &out));
    EXPECT_EQ(E_POINTER, module->QueryBusInterface(kObjectId, kInterfaceId, &out));
    EXPECT_EQ(E_NOINTERFACE, module->QueryInterface(kInterfaceId, &out));
    EXPECT_EQ(E_POINTER, module->QueryInterface(kInterfaceId, nullptr));
    module->Release();
}

TEST_F(ModuleBaseTest, QueryBusInterfaceFindsTheObjectThenAsksItForTheInterface)
{
    auto* answering = new CAnsweringModule;
    auto* asking = new CPlainModule;
    ASSERT_EQ(S_OK, bus->Register(kObjectId, answering, nullptr));
    ASSERT_EQ(S_OK, bus->Register(kOtherId, asking, nullptr));

    void* out = nullptr;
    ASSERT_EQ(S_OK, asking->QueryBusInterface(kObjectId, kInterfaceId, &out));
    EXPECT_EQ(42, static_cast<IAnswer*>(out)->Value());
    EXPECT_EQ(S_OK, asking->QueryBusObject(kObjectId, &out));
    EXPECT_EQ(static_cast<IMorviAppModule*>(answering), out);
    EXPECT_EQ(E_NOINTERFACE, asking->QueryBusInterface(kObjectId, kOtherId, &out)) << "the object's answer";
    EXPECT_EQ(E_NOINTERFACE, asking->QueryBusInterface(kInterfaceId, kInterfaceId, &out)) << "nobody registered";
}

TEST_F(ModuleBaseTest, AFeatureModuleAnswersItsClassFactory)
{
    auto* module = new CAnsweringModule;
    void* out = nullptr;
    ASSERT_EQ(S_OK, module->QueryInterface(IID_IMorviClassFactory, &out));
    GUID ids[IMorviClassFactory::kMaxClassIds] = {};
    int count = IMorviClassFactory::kMaxClassIds;
    EXPECT_EQ(S_OK, static_cast<IMorviClassFactory*>(out)->GetClassIds(ids, &count));
    EXPECT_EQ(0, count);
    module->Release();
}

class CSinkModule final : public IInterface<IMorviEventSink, CMorviAppModuleBase, CSinkModule, IID_IMorviEventSink> {
public:
    int OnEvent(INT_PTR a, INT_PTR b, INT_PTR c, INT_PTR d) { return static_cast<int>(a + b + c + d); }
};

TEST_F(ModuleBaseTest, TheEventSinkBaseAnswersOnlyTheSinkAndForwardsItsEvents)
{
    auto* module = new CSinkModule;
    void* out = nullptr;
    ASSERT_EQ(S_OK, module->QueryInterface(IID_IMorviEventSink, &out));
    EXPECT_EQ(10, static_cast<IMorviEventSink*>(out)->OnEvent(1, 2, 3, 4));
    EXPECT_EQ(E_NOINTERFACE, module->QueryInterface(kInterfaceId, &out));
    EXPECT_EQ(E_POINTER, module->QueryInterface(IID_IMorviEventSink, nullptr));
    module->Release();
}

TEST(ClassFactoryTest, ListsItsClassesInOrderWithinTheRoomGiven)
{
    CMorviClassFactory factory;
    factory.Add(kObjectId, [] { return static_cast<IMorviAppModule*>(new CPlainModule); });
    factory.Add(kOtherId, [] { return static_cast<IMorviAppModule*>(new CPlainModule); });
    GUID ids[2] = {};
    int count = 2;
    EXPECT_EQ(S_OK, factory.GetClassIds(ids, &count));
    EXPECT_EQ(2, count);
    EXPECT_TRUE(IsEqualGUID(kObjectId, ids[0]));
    EXPECT_TRUE(IsEqualGUID(kOtherId, ids[1]));
    count = 1;
    EXPECT_EQ(S_FALSE, factory.GetClassIds(ids, &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(E_POINTER, factory.GetClassIds(nullptr, &count));
}

TEST(ClassFactoryTest, CreatesKnownClassesAndReportsMakersThatFail)
{
    CMorviClassFactory factory;
    factory.Add(kObjectId, [] { return static_cast<IMorviAppModule*>(new CPlainModule); });
    factory.Add(kOtherId, []() -> IMorviAppModule* { throw std::runtime_error("no"); });
    factory.Add(kInterfaceId, []() -> IMorviAppModule* { return nullptr; });
    IMorviAppModule* object = nullptr;
    ASSERT_EQ(S_OK, factory.CreateObject(kObjectId, &object));
    ASSERT_NE(nullptr, object);
    object->Release();
    EXPECT_EQ(E_OUTOFMEMORY, factory.CreateObject(kOtherId, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_OUTOFMEMORY, factory.CreateObject(kInterfaceId, &object));
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, factory.CreateObject(GUID{}, &object));
    EXPECT_EQ(E_POINTER, factory.CreateObject(kObjectId, nullptr));
}

// A view that records whether it destroyed itself.
class CFakeView final : public IMorviAppModuleView {
public:
    CFakeView(const wchar_t* name, HRESULT nameResult = S_OK) : m_name(name), m_nameResult(nameResult) {}
    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void OnNotify(IMorviAppModuleView*, LPARAM) override {}
    HWND GetHwnd() override { return nullptr; }
    HRESULT GetName(wchar_t* buffer, int size) override
    {
        if (FAILED(m_nameResult))
            return m_nameResult;
        nsWin::CopyBounded(buffer, static_cast<size_t>(size), m_name);
        return S_OK;
    }
    HRESULT Destroy() override
    {
        destroyed = true;
        return S_OK;
    }
    bool destroyed = false;

private:
    std::wstring m_name;
    HRESULT m_nameResult;
};

class CFactory final : public CAppModuleUICtrlBaseT<CFactory> {
public:
    HRESULT CreateView(const wchar_t*, HWND, const RECT*, const wchar_t*, IMorviAppModuleView**) override
    {
        return E_NOTIMPL;
    }
    HRESULT DestroyView(IMorviAppModuleView* view) override
    {
        routedHere.push_back(view);
        return CAppModuleUICtrlBaseT<CFactory>::DestroyView(view);
    }
    HRESULT FindViewOwner(const wchar_t* name, IMorviAppModuleUICtrl** owner)
    {
        *owner = nullptr;
        if (nsWin::EqualsNoCase(name, L"EditingDialog")) {
            *owner = other;
            return S_OK;
        }
        if (nsWin::EqualsNoCase(name, L"Loop")) {
            *owner = this;
            return S_OK;
        }
        return nsWin::EqualsNoCase(name, L"SlideList") ? S_OK : E_FAIL;
    }
    IMorviAppModuleUICtrl* other = nullptr;
    std::vector<IMorviAppModuleView*> routedHere;
};

TEST(ViewFactoryBaseTest, DestroyViewRoutesByTheViewsName)
{
    CFactory host;
    CFactory editor;
    host.other = &editor;

    CFakeView own(L"slidelist");
    EXPECT_EQ(S_OK, host.DestroyView(&own));
    EXPECT_TRUE(own.destroyed);

    CFakeView foreign(L"EditingDialog");
    EXPECT_EQ(S_OK, host.DestroyView(&foreign));
    EXPECT_EQ(std::vector<IMorviAppModuleView*>{&foreign}, editor.routedHere) << "handed to its owner";
    EXPECT_TRUE(foreign.destroyed);

    CFakeView unknown(L"Nobody");
    EXPECT_EQ(E_FAIL, host.DestroyView(&unknown));
    EXPECT_FALSE(unknown.destroyed);

    CFakeView nameless(L"", E_ACCESSDENIED);
    EXPECT_EQ(E_ACCESSDENIED, host.DestroyView(&nameless));

    CFakeView loop(L"Loop");
    EXPECT_EQ(S_OK, host.DestroyView(&loop));
    EXPECT_TRUE(loop.destroyed) << "an owner that is the factory itself does not route back";

    EXPECT_EQ(E_POINTER, host.DestroyView(nullptr));
    EXPECT_EQ(E_NOTIMPL, host.AddListener(&own));
    EXPECT_EQ(E_NOTIMPL, host.RemoveListener(&own));
}

} // namespace
