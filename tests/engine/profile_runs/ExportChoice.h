// The output settings the export dialog builds from a profile when the user keeps its defaults:
// the codec names and format of the profile, its default frame rate and channels, and the default
// item of each list, selected and read back the way the dialog's combos are read.
#pragma once

#include <string>
#include <vector>

#include "interfaces/CodecInfo.h"
#include "engine/profiles/ConvertProfile.h"

namespace profile_runs {

// The items the dialog lists for a profile key, in token order (empty and "default" left out).
std::vector<std::wstring> OfferedItems(const CConvertProfile& profile, const std::wstring& key);

// The item the dialog selects for a key: the profile's default when it is one of the items
// (exact comparison), otherwise nothing (empty).
std::wstring SelectedItem(const CConvertProfile& profile, const std::wstring& key);

// The record "BtnSaveVideo" makes: output path = folder + "\" + name + "." + format.
SCodecInfo ExportCodecInfo(const CConvertProfile& profile, const std::wstring& folder, const std::wstring& name,
                           int quality);

} // namespace profile_runs
