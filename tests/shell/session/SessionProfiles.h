// The output profiles as the shipped profile store has them, seen from the session: which one the
// export dialog shows, which one a user picks for a short run, and what its video must be.
#pragma once

#include <windows.h>

#include <string>

#include "engine/profiles/ConvertProfile.h"

namespace sessiontest {

// What ffprobe must report of a video made with a profile's defaults.
struct SProbedProfile {
    std::wstring extension;
    std::string container; // one of the names in ffprobe's format_name
    std::string videoCodec;
    std::string audioCodec;
    int width = 0;
    int height = 0;
};
SProbedProfile ProbedProfileOf(const CConvertProfile& profile);

// The shipped profile whose name the window shows; null when it shows none (or the store could
// not be read).
const CConvertProfile* ShownProfile(HWND window);

// The profile of the category's groups ("Device" or "Format") a user picks for a short run: a
// container other than that of the given profile, the smallest default frame; and where the popup
// over those groups holds it. Null when the category has none.
const CConvertProfile* ProfileForAShortRun(const wchar_t* category, const CConvertProfile& other, int* group,
                                           int* item);

// The store's reason when it could not be read; empty when it was.
std::string ProfileStoreProblem();

} // namespace sessiontest
