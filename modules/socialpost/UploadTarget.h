// Where uploads go and with what right: the endpoint address and the access token, both from the
// user's settings file (the one the settings module keeps). The token is never logged or shown.
#pragma once

#include <windows.h>

#include <string>

class CSettingsStore;

inline constexpr wchar_t kUploadEndpointSetting[] = L"UploadEndpoint";
inline constexpr wchar_t kUploadTokenSetting[] = L"UploadAccessToken";
// A token stored by StoreUploadAccessToken: "dpapi:" + base64 of the data protected for the user.
inline constexpr char kProtectedTokenPrefix[] = "dpapi:";

struct SUploadTarget {
    std::wstring endpoint;
    std::string token; // UTF-8

    SUploadTarget() = default;
    SUploadTarget(const SUploadTarget&) = delete;
    SUploadTarget& operator=(const SUploadTarget&) = delete;
    ~SUploadTarget() { SecureZeroMemory(token.data(), token.size()); }
};

// An endpoint split for WinHTTP.
struct SUploadEndpoint {
    bool secure = false;
    std::wstring host;
    unsigned short port = 0;
    std::wstring pathAndQuery;
};

// Reads both settings; false with a reason for the user when one is missing or unusable.
bool ReadUploadTarget(CSettingsStore& settings, SUploadTarget& target, std::wstring& failure);

// https:// anywhere, http:// only to this machine (127.0.0.0/8, localhost, ::1).
bool ParseUploadEndpoint(const std::wstring& address, SUploadEndpoint& endpoint, std::wstring& failure);
bool IsLoopbackHost(const std::wstring& host);

// Writes the token protected for the current Windows user.
HRESULT StoreUploadAccessToken(CSettingsStore& settings, const std::string& token);
