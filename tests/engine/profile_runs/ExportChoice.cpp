// The output settings the export dialog builds from a profile's defaults.
#include "tests/engine/profile_runs/ExportChoice.h"

#include "shell/views/export/ExportCodecInfo.h"

namespace profile_runs {

SCodecInfo ExportCodecInfo(const CConvertProfile& profile, const std::wstring& folder, const std::wstring& name,
                           int quality)
{
    SCodecInfo codec;
    nsExport::FillCodecInfo(nsExport::ReadExportProfile(profile),
                            nsExport::DefaultSelection(profile, folder, name, quality), codec);
    return codec;
}

} // namespace profile_runs
