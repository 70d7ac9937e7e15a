// A module library for the loader tests. TEST_MODULE_VARIANT picks what its factory lists:
//   1 nothing, 2 classes A and B, 3 class A again, 4 classes C and D (D refuses its identifier),
//   5 classes E, F and G (F cannot be made), 6 no module object at all.
// The libraries built without ordinal 1 use the same code with another .def file.
#include <string>

#include "modulekit/FeatureModule.h"
#include "tests/framework/testmodule/TestModuleProbe.h"

namespace {

std::wstring LibraryName()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&LibraryName), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring name = path;
    name = name.substr(name.find_last_of(L'\\') + 1);
    return name.substr(0, name.find_last_of(L'.'));
}

void Report(const std::wstring& tag, const wchar_t* event)
{
    auto report = reinterpret_cast<TestModuleEventFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), kTestModuleEventExport)));
    if (report)
        report((tag + L":" + event).c_str());
}

// Every object of these libraries: reports each call and answers the probe.
template <class Base>
class CReportingObject : public Base, public ITestModuleProbe {
public:
    explicit CReportingObject(const wchar_t* object, HRESULT setIdResult = S_OK)
        : m_tag(LibraryName() + L":" + object), m_setIdResult(setIdResult)
    {
        Report(m_tag, L"Create");
    }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (out && IsEqualGUID(iid, IID_ITestModuleProbe)) {
            *out = static_cast<ITestModuleProbe*>(this);
            return S_OK;
        }
        return Base::QueryInterface(iid, out);
    }
    ULONG Release() override
    {
        Report(m_tag, L"Release");
        return Base::Release();
    }
    HRESULT SetBus(IMorviSoftBus* bus) override
    {
        Report(m_tag, L"SetBus");
        return Base::SetBus(bus);
    }
    HRESULT SetId(const GUID& id) override
    {
        Report(m_tag, L"SetId");
        return FAILED(m_setIdResult) ? m_setIdResult : Base::SetId(id);
    }
    HRESULT Init() override
    {
        Report(m_tag, L"Init");
        return m_initResult;
    }
    HRESULT Uninit() override
    {
        Report(m_tag, L"Uninit");
        return S_OK;
    }

    const wchar_t* Tag() override { return m_tag.c_str(); }
    void SetInitResult(HRESULT result) override { m_initResult = result; }

private:
    std::wstring m_tag;
    HRESULT m_setIdResult;
    HRESULT m_initResult = S_OK;
};

using CTestClassObject = CReportingObject<CMorviAppModuleBase>;

class CTestModule final : public CReportingObject<CFeatureModule> {
public:
    CTestModule() : CReportingObject<CFeatureModule>(L"module")
    {
        auto add = [this](const GUID& id, const wchar_t* name, HRESULT setIdResult = S_OK) {
            Classes().Add(
                id, [name, setIdResult]() -> IMorviAppModule* { return new CTestClassObject(name, setIdResult); });
        };
#if TEST_MODULE_VARIANT == 2
        add(ID_TestClassA, L"A");
        add(ID_TestClassB, L"B");
#elif TEST_MODULE_VARIANT == 3
        add(ID_TestClassA, L"A");
#elif TEST_MODULE_VARIANT == 4
        add(ID_TestClassC, L"C");
        add(ID_TestClassD, L"D", E_FAIL);
#elif TEST_MODULE_VARIANT == 5
        add(ID_TestClassE, L"E");
        Classes().Add(ID_TestClassF, []() -> IMorviAppModule* { return nullptr; });
        add(ID_TestClassG, L"G");
#endif
        (void)add;
    }
};

} // namespace

extern "C" IMorviAppModule* CreateAppModule()
{
#if TEST_MODULE_VARIANT == 6
    return nullptr;
#else
    return new CTestModule;
#endif
}
