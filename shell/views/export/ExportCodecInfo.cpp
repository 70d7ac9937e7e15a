// Building an export's output settings from its profile and the dialog's choices.
#include "shell/views/export/ExportCodecInfo.h"

#include <windows.h>

#include <cwchar>

#include "common/CaseFold.h"
#include "common/Helpers.h"
#include "engine/console/VideoRateControl.h"

namespace nsExport {

namespace {

// A chosen text read with the combo's format; what cannot be read is 0.
int ReadNumber(const std::wstring& text, const wchar_t* format)
{
    int value = 0;
    // The count of 1 says that the number was read; the unit after it is not checked. "128kbps"
    // gives 128, while a text that starts with letters, or an empty one, gives 0.
    return !text.empty() && swscanf(text.c_str(), format, &value) == 1 ? value : 0;
}

// N is deduced from the field's array type, so the limit follows the record's declaration. The
// strict comparison keeps one place for the closing zero: a field of 260 characters takes a text
// of at most 259.
template <size_t N>
bool Fits(const std::wstring& text, const wchar_t (&)[N])
{
    return text.size() < N;
}

template <size_t N>
void Copy(wchar_t (&field)[N], const std::wstring& text)
{
    // lstrcpynW cuts a long text without a word and always ends it with a zero. FillCodecInfo
    // therefore asks Fits about each text before it copies any.
    lstrcpynW(field, text.c_str(), static_cast<int>(N));
}

} // namespace

SExportProfile ReadExportProfile(const CConvertProfile& profile)
{
    SExportProfile chosen;
    chosen.format = profile.GetFormat();
    chosen.videoCodec = profile.GetVideoCodec();
    chosen.audioCodec = profile.GetAudioCodec();
    ProfileStringMap defaults;
    CopyStringMap(profile.Defaults(), defaults);
    // The cast drops the fraction, so a default of 29.97 becomes 29.
    chosen.frameRate = static_cast<int>(GetProfileFps(defaults));
    chosen.channels = GetProfileChannels(defaults);
    return chosen;
}

const wchar_t* VideoRateCaption(const SExportProfile& profile)
{
    return VideoRateControlOf(profile.videoCodec) == EVideoRateControl::QualityList ? L"Video bit rate: set by Quality"
                                                                                    : L"Video bit rate";
}

std::vector<std::wstring> ProfileListItems(const CConvertProfile& profile, const std::wstring& key)
{
    std::vector<std::wstring> items;
    std::wstring list = profile.GetValue(key);
    // Each ReadSkinToken call has to take its token off the front of list, or the loop would not
    // end. Tokens default, 640x480 and 1280x720 leave two items, with 640x480 at index 0.
    while (!list.empty()) {
        const std::wstring token = ReadSkinToken(list);
        if (!token.empty() && !nsWin::EqualsNoCase(token, L"default"))
            items.push_back(token);
    }
    return items;
}

int DefaultItemIndex(const std::vector<std::wstring>& items, const std::wstring& defaultValue)
{
    // With duplicates the first one wins. The index is also valid in the combo, because FillCombo
    // adds the same items in the same order.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == defaultValue)
            return static_cast<int>(i);
    return -1;
}

SExportSelection DefaultSelection(const CConvertProfile& profile, const std::wstring& folder, const std::wstring& name,
                                  int quality)
{
    // The four places follow the order of kProfileListKeys: resolution, video rate, audio rate,
    // sample rate. The assignments below count on that order, so a change to the table must be
    // made here as well.
    std::wstring chosen[4];
    for (size_t k = 0; k < 4; ++k) {
        const std::vector<std::wstring> items = ProfileListItems(profile, kProfileListKeys[k].key);
        const int index = DefaultItemIndex(items, profile.GetDefault(kProfileListKeys[k].key));
        // A default that its own list does not hold leaves the text empty, which FillCodecInfo
        // turns into 0.
        if (index >= 0)
            chosen[k] = items[static_cast<size_t>(index)];
    }
    SExportSelection selection;
    selection.resolution = chosen[0];
    selection.videoRate = chosen[1];
    selection.audioRate = chosen[2];
    selection.sampleRate = chosen[3];
    selection.folder = folder;
    selection.name = name;
    selection.quality = quality;
    return selection;
}

const wchar_t* DescribeExportProblem(EExportProblem problem)
{
    switch (problem) {
    case EExportProblem::None:
        return L"";
    case EExportProblem::EmptyName:
        return L"Please enter a name for the video.";
    case EExportProblem::NameNotAFile:
        return L"The video name cannot contain any of these characters: \\ / : * ? \" < > |";
    case EExportProblem::PathTooLong:
        return L"The output folder and video name are too long. Please choose a shorter one.";
    case EExportProblem::CodecTooLong:
        return L"The chosen output profile cannot be used: its codec names are too long.";
    }
    // Reached only by a value outside the enumeration; it reads as no problem text.
    return L"";
}

std::wstring ExportOutputPath(const std::wstring& folder, const std::wstring& name, const std::wstring& format)
{
    std::wstring path = folder;
    // All closing separators go, of either kind, before one backslash is added: "D:\Out\\" with
    // the name Trip and the format mp4 gives "D:\Out\Trip.mp4". A drive root works the same way,
    // "C:\" shrinking to "C:" and getting its backslash back.
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path + L"\\" + name + L"." + format;
}

EExportProblem FillCodecInfo(const SExportProfile& profile, const SExportSelection& selection, SCodecInfo& codec)
{
    // Every check stands above the first Copy, which is what keeps the record unchanged on
    // failure. A new check belongs up here too.
    if (selection.name.empty())
        return EExportProblem::EmptyName;
    // The name is a file name in the chosen folder, never a way to another folder.
    if (selection.name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos || selection.name == L"." ||
        selection.name == L"..")
        return EExportProblem::NameNotAFile;
    // The length is judged on the joined path, so the separator, the dot and the extension count
    // as well as the folder and the name.
    const std::wstring path = ExportOutputPath(selection.folder, selection.name, profile.format);
    if (!Fits(path, codec.outputPath))
        return EExportProblem::PathTooLong;
    if (!Fits(profile.videoCodec, codec.videoCodec) || !Fits(profile.audioCodec, codec.audioCodec) ||
        !Fits(profile.format, codec.extension))
        return EExportProblem::CodecTooLong;

    Copy(codec.outputPath, path);
    Copy(codec.videoCodec, profile.videoCodec);
    Copy(codec.audioCodec, profile.audioCodec);
    Copy(codec.extension, profile.format);
    // The formats used from here on repeat those in kProfileListKeys, and the two must change
    // together. "1500kbps" gives 1500.
    codec.videoBitrate = ReadNumber(selection.videoRate, L"%dkbps");
    codec.frameRate = static_cast<float>(profile.frameRate);
    int width = 0, height = 0;
    // Both numbers have to be read. "1280x720" gives 1280 and 720, but "1280" alone converts just
    // one, and the width already stored is then reset, so that no half size gets through.
    if (selection.resolution.empty() || swscanf(selection.resolution.c_str(), L"%dx%d", &width, &height) != 2)
        width = height = 0;
    codec.width = width;
    codec.height = height;
    codec.audioBitrate = static_cast<float>(ReadNumber(selection.audioRate, L"%dkbps"));
    codec.sampleRate = ReadNumber(selection.sampleRate, L"%dHz");
    codec.channels = profile.channels;
    codec.quality = selection.quality;
    return EExportProblem::None;
}

} // namespace nsExport
