// One output profile: the encoder settings for one target device or file format, as text values
// and defaults read from Profile.xml.
#pragma once

#include <cstdint>
#include <map>
#include <string>

using ProfileStringMap = std::map<std::wstring, std::wstring>;

class CConvertProfile {
public:
    explicit CConvertProfile(uint32_t id) : m_id(id) {}

    uint32_t GetId() const { return m_id; }

    // The first value stored under a key stays.
    void AddValue(const std::wstring& key, const std::wstring& value) { m_values.emplace(key, value); }
    void AddDefault(const std::wstring& key, const std::wstring& value) { m_defaults.emplace(key, value); }

    // The value or default under a key; empty when absent.
    std::wstring GetValue(const std::wstring& key) const;
    std::wstring GetDefault(const std::wstring& key) const;
    const ProfileStringMap& Values() const { return m_values; }
    const ProfileStringMap& Defaults() const { return m_defaults; }

    std::wstring GetVideoCodec() const { return GetValue(L"ovc"); }
    std::wstring GetAudioCodec() const { return GetValue(L"oac"); }
    std::wstring GetIcon() const { return GetValue(L"icon"); }
    // The file extension with every dot removed (".mp4" and "mp4" both give "mp4").
    std::wstring GetFormat() const;

private:
    uint32_t m_id;
    ProfileStringMap m_values;
    ProfileStringMap m_defaults; // declared last: destroyed first
};

// Copies every key of the source into the target, replacing values the target has already.
void CopyStringMap(const ProfileStringMap& source, ProfileStringMap& target);
// "channel" read as a decimal number and truncated; 0 when absent.
int GetProfileChannels(const ProfileStringMap& map);
// "fps" read as a decimal number; 0 when absent.
float GetProfileFps(const ProfileStringMap& map);
