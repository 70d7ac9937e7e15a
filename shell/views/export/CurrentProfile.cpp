// The current output profile in the profile store and the settings.
#include "shell/views/export/CurrentProfile.h"

#include "engine/profiles/ConvertProfileStore.h"
#include "interfaces/AppSettings.h"

namespace nsExport {

// Keeps the current output profile in two places, the store's selection and a saved setting.
// Questions are answered from the store alone; the setting is only written here, and only after
// the store has accepted the id.
bool MakeCurrentProfile(int profileId, IAppSettings* settings)
{
    CConvertProfileStore* store = GetConvertProfileStore();
    if (!store || profileId <= 0 || !store->FindProfile(static_cast<uint32_t>(profileId)))
        return false;
    store->SetSelectedProfileId(profileId);
    if (settings)
        settings->SetInt(L"LastSelectedProfileID", profileId, 0);
    return true;
}

int CurrentProfileId(int fallback)
{
    CConvertProfileStore* store = GetConvertProfileStore();
    const int id = store ? store->GetSelectedProfileId() : 0;
    // Without a store the id is 0, so the test stops before store is used. A selected id whose
    // profile the store no longer finds gives the fallback too.
    return id > 0 && store->FindProfile(static_cast<uint32_t>(id)) ? id : fallback;
}

bool IsDeviceProfile(int profileId)
{
    CConvertProfileStore* store = GetConvertProfileStore();
    if (!store || profileId <= 0)
        return false;
    for (const SProfileGroup& group : store->GetGroups(L"Device"))
        for (const SProfileItem& item : group.items)
            if (item.profileId == static_cast<uint32_t>(profileId))
                return true;
    return false;
}

} // namespace nsExport
