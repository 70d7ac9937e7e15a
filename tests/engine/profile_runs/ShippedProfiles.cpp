// The shipped profile collection, read through Filedeck.dll.
#include "tests/engine/profile_runs/ShippedProfiles.h"

#include "common/Handle.h"
#include "interfaces/FileReader.h"
#include "interfaces/MorviModule.h"
#include "tests/support/TestFiles.h"

namespace profile_runs {

namespace {

struct SShippedStore {
    nsWin::CLibrary library; // stays loaded: the reader's code must outlive every use
    CConvertProfileStore* store = nullptr;
    std::string problem;
};

void Load(SShippedStore& shipped)
{
    const std::wstring program = testsupport::ProgramFolder();
    if (!shipped.library.Load((program + L"Filedeck.dll").c_str())) {
        shipped.problem = "Filedeck.dll of the program folder could not be loaded";
        return;
    }
    const auto create = shipped.library.Proc<CreateAppModuleFunction>(MAKEINTRESOURCEA(1));
    IMorviAppModule* module = create ? create() : nullptr;
    void* reader = nullptr;
    if (!module || module->QueryInterface(IID_IFileReader, &reader) != S_OK || !reader) {
        shipped.problem = "Filedeck.dll gave no IFileReader";
        if (module)
            module->Release();
        return;
    }
    SetProfileFileReader(static_cast<IFileReader*>(reader));
    shipped.store = GetConvertProfileStore();
    SetProfileFileReader(nullptr);
    module->Release();
    if (!shipped.store)
        shipped.problem = "the profile store could not load Profile\\Profile.xml and Group.xml of the program folder";
}

} // namespace

CConvertProfileStore* ShippedProfileStore(std::string* problem)
{
    static SShippedStore shipped;
    static const bool loaded = (Load(shipped), true);
    (void)loaded;
    if (problem)
        *problem = shipped.problem;
    return shipped.store;
}

std::vector<uint32_t> ShippedProfileIds()
{
    std::vector<uint32_t> ids;
    if (CConvertProfileStore* store = ShippedProfileStore())
        for (const auto& [id, profile] : store->Profiles())
            ids.push_back(id);
    if (ids.empty())
        ids.push_back(0);
    return ids;
}

} // namespace profile_runs
