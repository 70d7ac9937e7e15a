// The output settings of an export, built from the chosen profile and what the user left in the
// export dialog: the profile's codec names and format, the chosen list items, folder and name.
// The dialog calls these; they touch no window.
#pragma once

#include <string>
#include <vector>

#include "engine/profiles/ConvertProfile.h"
#include "interfaces/CodecInfo.h"

namespace nsExport {

// A profile list, the combo of the dialog that offers it and the format its text is read with.
struct SProfileListKey {
    const wchar_t* key;    // the profile's list and default key
    const wchar_t* combo;  // the combo on the advanced page
    const wchar_t* format; // how the chosen text is read back
};
inline constexpr SProfileListKey kProfileListKeys[] = {
    {L"resolution", L"cbResolution", L"%dx%d"},
    {L"vbr", L"cbVideoRate", L"%dkbps"},
    {L"abr", L"cbAudioRate", L"%dkbps"},
    {L"sr", L"cbSampleRate", L"%dHz"},
};

// What the dialog keeps of the chosen profile.
struct SExportProfile {
    std::wstring format;     // "fmt" without dots
    std::wstring videoCodec; // "ovc"
    std::wstring audioCodec; // "oac"
    int frameRate = 0;       // the default "fps", truncated toward zero
    int channels = 0;        // the default "channel"
};
SExportProfile ReadExportProfile(const CConvertProfile& profile);

// The caption over the video bit rate (English; the dialog translates it in "AdvsetCofWnd"): a
// format whose encoder cannot keep to a rate says that the quality list sets it instead.
const wchar_t* VideoRateCaption(const SExportProfile& profile);

// The items a combo lists for a profile key, in token order (empty ones and "default" left out).
std::vector<std::wstring> ProfileListItems(const CConvertProfile& profile, const std::wstring& key);
// The index of the item equal to the profile's default for the key (exact comparison), or -1.
int DefaultItemIndex(const std::vector<std::wstring>& items, const std::wstring& defaultValue);

// The texts the user left in the dialog.
struct SExportSelection {
    std::wstring resolution; // selected item of "cbResolution", empty when none
    std::wstring videoRate;  // "cbVideoRate"
    std::wstring audioRate;  // "cbAudioRate"
    std::wstring sampleRate; // "cbSampleRate"
    std::wstring folder;     // "editFolder"
    std::wstring name;       // "editName"
    int quality = 0;         // selected index of "cbOutPutMode"
};
// The selection of a dialog whose combos show the profile's defaults.
SExportSelection DefaultSelection(const CConvertProfile& profile, const std::wstring& folder, const std::wstring& name,
                                  int quality);

enum class EExportProblem {
    None,
    EmptyName,    // no file name
    NameNotAFile, // the name holds a folder separator or a character no file name may have
    PathTooLong,  // folder, name and extension do not fit the record's 260 characters
    CodecTooLong, // a codec name or the extension does not fit its field
};
// A sentence for the user about the problem (English; the dialog translates it).
const wchar_t* DescribeExportProblem(EExportProblem problem);

// The output path: folder + "\" + name + "." + format (one backslash between folder and name).
std::wstring ExportOutputPath(const std::wstring& folder, const std::wstring& name, const std::wstring& format);

// Fills the record's codec, size, rate, path and quality fields; numbers that cannot be read are 0.
// Nothing is cut: a text that does not fit its field leaves the record untouched and says why.
// The upload fields are the caller's.
EExportProblem FillCodecInfo(const SExportProfile& profile, const SExportSelection& selection, SCodecInfo& codec);

} // namespace nsExport
