// One output profile and the map helpers of the export dialog.
#include "engine/profiles/ConvertProfile.h"

#include <cwchar>

namespace {

std::wstring Lookup(const ProfileStringMap& map, const std::wstring& key)
{
    const auto found = map.find(key);
    return found == map.end() ? std::wstring() : found->second;
}

// Only the numeric start of the text counts: "29.97 fps" gives 29.97, and text without a number
// gives 0, the same as a missing key.
double ReadNumber(const ProfileStringMap& map, const wchar_t* key)
{
    const auto found = map.find(key);
    return found == map.end() ? 0.0 : std::wcstod(found->second.c_str(), nullptr);
}

} // namespace

std::wstring CConvertProfile::GetValue(const std::wstring& key) const
{
    return Lookup(m_values, key);
}
std::wstring CConvertProfile::GetDefault(const std::wstring& key) const
{
    return Lookup(m_defaults, key);
}

std::wstring CConvertProfile::GetFormat() const
{
    std::wstring format = GetValue(L"fmt");
    // Works on the copy that GetValue returned; the stored value keeps its dots.
    std::erase(format, L'.');
    return format;
}

void CopyStringMap(const ProfileStringMap& source, ProfileStringMap& target)
{
    // Keys that only the target has stay as they are, so values can be laid over a filled map.
    for (const auto& [key, value] : source)
        target[key] = value;
}

int GetProfileChannels(const ProfileStringMap& map)
{
    // Read as a double first, so "2.9" gives 2. A value that is not a number fails both
    // comparisons below and gives 0 too.
    const double channels = ReadNumber(map, L"channel");
    // Out-of-range numbers cannot be truncated to an int; they mean nothing here.
    return channels > -2147483648.0 && channels < 2147483648.0 ? static_cast<int>(channels) : 0;
}

float GetProfileFps(const ProfileStringMap& map)
{
    return static_cast<float>(ReadNumber(map, L"fps"));
}
