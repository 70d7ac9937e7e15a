// The current output profile: the one the main window's profile button shows and the export
// dialog opens on, kept in "LastSelectedProfileID" between runs.
#pragma once

struct IAppSettings;

namespace nsExport {

// Makes a profile of the store the current one and saves the choice; false (nothing changed) for
// an id the store does not know.
bool MakeCurrentProfile(int profileId, IAppSettings* settings);

// The store's current profile, or `fallback` when it has none it knows.
int CurrentProfileId(int fallback);

// True when one of the store's device groups lists the profile (the export dialog's "Devices"
// list), false for a format profile.
bool IsDeviceProfile(int profileId);

} // namespace nsExport
