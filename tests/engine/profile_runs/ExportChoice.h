// The output settings the export dialog builds from a profile when the user keeps its defaults,
// made by the export dialog's own code.
#pragma once

#include <string>

#include "engine/profiles/ConvertProfile.h"
#include "interfaces/CodecInfo.h"

namespace profile_runs {

// The record "BtnSaveVideo" makes: output path = folder + "\" + name + "." + format. A profile the
// dialog cannot use gives an empty record, which the run then refuses.
SCodecInfo ExportCodecInfo(const CConvertProfile& profile, const std::wstring& folder, const std::wstring& name,
                           int quality);

} // namespace profile_runs
