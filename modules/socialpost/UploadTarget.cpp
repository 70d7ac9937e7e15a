// The upload endpoint and access token from the settings file.
#include "modules/socialpost/UploadTarget.h"

#include <wincrypt.h>
#include <winhttp.h>

#include <vector>

#include "common/CaseFold.h"
#include "common/StringConv.h"
#include "modules/Setkeeper/SettingsStore.h"

namespace {

constexpr wchar_t kHttpsOnly[] =
    L"The upload address must start with https:// (plain http:// is accepted only for this computer).";

// The token text of a setting: protected ("dpapi:...") or as the user wrote it.
bool UnprotectToken(const std::string& stored, std::string& token)
{
    const std::string prefix = kProtectedTokenPrefix;
    if (stored.compare(0, prefix.size(), prefix) != 0) {
        token = stored;
        return true;
    }
    const std::string encoded = stored.substr(prefix.size());
    DWORD size = 0;
    if (!CryptStringToBinaryA(encoded.c_str(), static_cast<DWORD>(encoded.size()), CRYPT_STRING_BASE64, nullptr, &size,
                              nullptr, nullptr))
        return false;
    std::vector<BYTE> bytes(size);
    if (!CryptStringToBinaryA(encoded.c_str(), static_cast<DWORD>(encoded.size()), CRYPT_STRING_BASE64, bytes.data(),
                              &size, nullptr, nullptr))
        return false;
    DATA_BLOB in{size, bytes.data()};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    token.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

bool IsDecimalOctet(const std::wstring& text)
{
    if (text.empty() || text.size() > 3)
        return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9')
            return false;
    return std::stoi(text) <= 255;
}

} // namespace

bool ReadUploadTarget(CSettingsStore& settings, SUploadTarget& target, std::wstring& failure)
{
    target.endpoint = settings.Get(kUploadEndpointSetting).value_or(L"");
    if (target.endpoint.empty()) {
        failure = L"No upload address is configured (setting \"UploadEndpoint\").";
        return false;
    }
    std::wstring stored = settings.Get(kUploadTokenSetting).value_or(L"");
    std::string storedText = nsWin::WideToUtf8(stored);
    SecureZeroMemory(stored.data(), stored.size() * sizeof(wchar_t));
    const bool readable = UnprotectToken(storedText, target.token);
    SecureZeroMemory(storedText.data(), storedText.size());
    if (!readable) {
        failure = L"The stored access token cannot be read by this Windows user; store it again.";
        return false;
    }
    if (target.token.empty()) {
        failure = L"No access token is configured (setting \"UploadAccessToken\").";
        return false;
    }
    for (char c : target.token) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
            failure =
                L"The stored access token is not valid (it holds blanks or other characters a token cannot have).";
            return false;
        }
    }
    return true;
}

bool IsLoopbackHost(const std::wstring& host)
{
    if (nsWin::EqualsNoCase(host, L"localhost") || host == L"::1" || host == L"[::1]")
        return true;
    // 127.0.0.0/8 written as four decimal octets.
    std::vector<std::wstring> parts(1);
    for (wchar_t c : host) {
        if (c == L'.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 4)
        return false;
    for (const std::wstring& part : parts)
        if (!IsDecimalOctet(part))
            return false;
    return parts[0] == L"127";
}

bool ParseUploadEndpoint(const std::wstring& address, SUploadEndpoint& endpoint, std::wstring& failure)
{
    const std::wstring_view text(address);
    const bool web =
        nsWin::EqualsNoCase(text.substr(0, 8), L"https://") || nsWin::EqualsNoCase(text.substr(0, 7), L"http://");
    if (!web && text.find(L"://") != std::wstring_view::npos) {
        failure = kHttpsOnly;
        return false;
    }
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (address.empty() || !WinHttpCrackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts) ||
        parts.dwHostNameLength == 0) {
        failure = L"The upload address \"" + address + L"\" is not a valid web address.";
        return false;
    }
    endpoint.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    endpoint.port = parts.nPort;
    endpoint.pathAndQuery.assign(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
    endpoint.pathAndQuery.append(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
    if (endpoint.pathAndQuery.empty())
        endpoint.pathAndQuery = L"/";
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) {
        endpoint.secure = true;
        return true;
    }
    if (parts.nScheme == INTERNET_SCHEME_HTTP && IsLoopbackHost(endpoint.host)) {
        endpoint.secure = false;
        return true;
    }
    failure = kHttpsOnly;
    return false;
}

HRESULT StoreUploadAccessToken(CSettingsStore& settings, const std::string& token)
{
    DATA_BLOB in{static_cast<DWORD>(token.size()), reinterpret_cast<BYTE*>(const_cast<char*>(token.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"upload access token", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return HRESULT_FROM_WIN32(GetLastError());
    DWORD length = 0;
    std::wstring text;
    if (CryptBinaryToStringW(out.pbData, out.cbData, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, nullptr, &length)) {
        text.resize(length);
        if (!CryptBinaryToStringW(out.pbData, out.cbData, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, text.data(),
                                  &length))
            text.clear();
        text.resize(length);
    }
    LocalFree(out.pbData);
    if (text.empty())
        return E_FAIL;
    return settings.Set(kUploadTokenSetting, nsWin::Utf8ToWide(kProtectedTokenPrefix) + text);
}
