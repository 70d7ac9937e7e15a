// Where the file dialogs for media and projects start: the folder the user took files from last
// time, else the user's own Pictures, Music or Documents folder, never the program folder.
#pragma once

#include <string>
#include <vector>

#include "interfaces/AppSettings.h"

namespace nsMedia {

enum class EMediaFolder { Pictures, Music, Projects };

// The user's own folder of that kind (made when missing); empty when the system has none.
std::wstring UserMediaFolder(EMediaFolder kind);
// The remembered folder of that kind when it still exists, else the user's folder.
std::wstring DialogStartFolder(IAppSettings* settings, EMediaFolder kind);
// Remembers the folder of the first chosen file for the next dialog of that kind.
void RememberDialogFolder(IAppSettings* settings, EMediaFolder kind, const std::vector<std::wstring>& chosen);
// Remembers a folder picked whole (a folder imported) for the next dialog of that kind.
void RememberPickedFolder(IAppSettings* settings, EMediaFolder kind, const std::wstring& folder);

} // namespace nsMedia
