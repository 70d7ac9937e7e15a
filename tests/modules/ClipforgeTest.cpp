// The editing module: it loads and registers its editing object; its views answer "not
// available" without changing anything.
#include <gtest/gtest.h>

#include <memory>

#include "interfaces/MediaEditor.h"
#include "interfaces/ModuleView.h"
#include "modules/Clipforge/EditingObject.h"
#include "shell/framework/ModuleLoader.h"
#include "shell/framework/SoftBus.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(ClipforgeTest, TheLibraryRegistersItsEditingObjectBeforeItsModuleObject)
{
    moduletest::CRecordingOutput output;
    const CDiagnostics diagnostics(output, CDebugSwitch(L"C:\\no-such-folder"));
    std::unique_ptr<IMorviSoftBus, moduletest::ReleaseBus> bus(new CMorviSoftBus(diagnostics));
    const std::wstring path = testsupport::ProgramFolder() + L"Clipforge.dll";
    ASSERT_TRUE(LoadAppModule(bus.get(), ID_ClipforgeModule, path.c_str()));
    const auto& entries = static_cast<CMorviSoftBus*>(bus.get())->Entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_TRUE(IsEqualGUID(ID_EditingObject, entries[0].id));
    EXPECT_TRUE(IsEqualGUID(ID_ClipforgeModule, entries[1].id));
    EXPECT_EQ(S_OK, bus->InitAll());

    void* object = nullptr;
    ASSERT_EQ(S_OK, bus->Query(ID_EditingObject, &object));
    void* editor = nullptr;
    ASSERT_EQ(S_OK, static_cast<IMorviAppModule*>(object)->QueryInterface(IID_IMediaEditor, &editor));
    EXPECT_EQ(nullptr, static_cast<IMediaEditor*>(editor)->EditTitle(nullptr));
    bus->UninitAll();
}

TEST(ClipforgeTest, TheViewsSayNotAvailable)
{
    moduletest::CRecordingOutput output;
    auto* object = new CEditingObject(output);
    void* answer = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IMediaEditor, &answer));
    IMediaEditor& editor = *static_cast<IMediaEditor*>(answer);

    EXPECT_EQ(nullptr, editor.EditTitle(nullptr));

    ASSERT_EQ(S_OK, object->QueryInterface(IID_IMorviAppModuleUICtrl, &answer));
    auto& views = *static_cast<IMorviAppModuleUICtrl*>(answer);
    auto* view = reinterpret_cast<IMorviAppModuleView*>(1);
    const RECT rect{0, 0, 10, 10};
    EXPECT_EQ(E_NOTIMPL, views.CreateView(L"EditingDialog", GetDesktopWindow(), &rect, L"", &view));
    EXPECT_EQ(nullptr, view);

    EXPECT_EQ((std::vector<std::wstring>{L"Clipforge: the view \"EditingDialog\" is not available in this version.\n"}),
              output.lines);
    EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IMorviClassFactory, &answer));
    object->Release();
}

} // namespace
