// The output settings the export dialog builds from a profile's defaults.
#include "tests/engine/profile_runs/ExportChoice.h"

#include <windows.h>

#include <cwchar>

#include "common/CaseFold.h"
#include "common/Helpers.h"

namespace profile_runs {

namespace {

// A combo's selected text read with the dialog's format; what cannot be read is 0.
int ReadNumber(const std::wstring& text, const wchar_t* format)
{
    int value = 0;
    return !text.empty() && swscanf(text.c_str(), format, &value) == 1 ? value : 0;
}

} // namespace

std::vector<std::wstring> OfferedItems(const CConvertProfile& profile, const std::wstring& key)
{
    std::vector<std::wstring> items;
    std::wstring list = profile.GetValue(key);
    while (!list.empty()) {
        const std::wstring token = ReadSkinToken(list);
        if (!token.empty() && !nsWin::EqualsNoCase(token, L"default"))
            items.push_back(token);
    }
    return items;
}

std::wstring SelectedItem(const CConvertProfile& profile, const std::wstring& key)
{
    const std::wstring wanted = profile.GetDefault(key);
    for (const std::wstring& item : OfferedItems(profile, key))
        if (item == wanted)
            return item;
    return std::wstring();
}

SCodecInfo ExportCodecInfo(const CConvertProfile& profile, const std::wstring& folder, const std::wstring& name,
                           int quality)
{
    SCodecInfo codec;
    const std::wstring format = profile.GetFormat();
    lstrcpynW(codec.videoCodec, profile.GetVideoCodec().c_str(), 16);
    lstrcpynW(codec.audioCodec, profile.GetAudioCodec().c_str(), 16);
    lstrcpynW(codec.extension, format.c_str(), 8);
    codec.frameRate = static_cast<float>(static_cast<int>(GetProfileFps(profile.Defaults())));
    codec.channels = GetProfileChannels(profile.Defaults());

    const std::wstring size = SelectedItem(profile, L"resolution");
    if (swscanf(size.c_str(), L"%dx%d", &codec.width, &codec.height) != 2)
        codec.width = codec.height = 0;
    codec.videoBitrate = ReadNumber(SelectedItem(profile, L"vbr"), L"%dkbps");
    codec.audioBitrate = static_cast<float>(ReadNumber(SelectedItem(profile, L"abr"), L"%dkbps"));
    codec.sampleRate = ReadNumber(SelectedItem(profile, L"sr"), L"%dHz");
    codec.quality = quality;

    std::wstring path = folder;
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    path += L"\\" + name + L"." + format;
    lstrcpynW(codec.outputPath, path.c_str(), 260);
    return codec;
}

} // namespace profile_runs
