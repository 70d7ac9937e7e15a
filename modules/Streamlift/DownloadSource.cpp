// The two transports of the download library: local files and WinHTTP.
#include "modules/Streamlift/DownloadSource.h"

#include <windows.h>
#include <shlwapi.h>
#include <winhttp.h>

#include <vector>

#include "common/Handle.h"

namespace nsStreamlift {
namespace {

constexpr DWORD kBlock = 64 * 1024;

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

ETransfer ReadLocal(const std::wstring& path, const std::atomic<bool>& stop, const BlockSink& sink,
                    std::wstring& failure)
{
    nsWin::CHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid()) {
        failure = L"cannot open " + path;
        return ETransfer::Failed;
    }
    std::vector<char> block(kBlock);
    for (;;) {
        if (stop)
            return ETransfer::Stopped;
        DWORD got = 0;
        if (!::ReadFile(file.Get(), block.data(), kBlock, &got, nullptr)) {
            failure = L"cannot read " + path;
            return ETransfer::Failed;
        }
        if (got == 0)
            return ETransfer::Done;
        if (!sink(block.data(), got)) {
            failure = L"cannot write the downloaded file, or it is larger than any template";
            return ETransfer::Failed;
        }
    }
}

struct CInternet {
    HINTERNET handle = nullptr;
    explicit CInternet(HINTERNET h) : handle(h) {}
    ~CInternet()
    {
        if (handle)
            ::WinHttpCloseHandle(handle);
    }
    CInternet(const CInternet&) = delete;
    CInternet& operator=(const CInternet&) = delete;
};

ETransfer ReadHttp(const std::wstring& address, const std::atomic<bool>& stop, const BlockSink& sink,
                   std::wstring& failure)
{
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    wchar_t host[256] = {};
    std::vector<wchar_t> path(address.size() + 1);
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    std::vector<wchar_t> extra(address.size() + 1);
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!::WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) {
        failure = L"not an address: " + address;
        return ETransfer::Failed;
    }
    const std::wstring object = std::wstring(path.data()) + extra.data();
    CInternet session(::WinHttpOpen(L"Vostrel/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
    CInternet connection(session.handle ? ::WinHttpConnect(session.handle, host, parts.nPort, 0) : nullptr);
    const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    CInternet request(connection.handle ? ::WinHttpOpenRequest(connection.handle, L"GET", object.c_str(), nullptr,
                                                               WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags)
                                        : nullptr);
    if (!request.handle ||
        !::WinHttpSendRequest(request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request.handle, nullptr)) {
        failure = L"no answer from " + address + L" (error " + std::to_wstring(::GetLastError()) + L")";
        return ETransfer::Failed;
    }
    DWORD status = 0;
    DWORD size = sizeof(status);
    ::WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    if (status != 200) {
        failure = L"the server answered " + std::to_wstring(status);
        return ETransfer::Failed;
    }
    std::vector<char> block(kBlock);
    for (;;) {
        if (stop)
            return ETransfer::Stopped;
        DWORD got = 0;
        if (!::WinHttpReadData(request.handle, block.data(), kBlock, &got)) {
            failure = L"the transfer broke off";
            return ETransfer::Failed;
        }
        if (got == 0)
            return ETransfer::Done;
        if (!sink(block.data(), got)) {
            failure = L"cannot write the downloaded file, or it is larger than any template";
            return ETransfer::Failed;
        }
    }
}

} // namespace

std::wstring LocalPathOf(const std::wstring& address)
{
    if (StartsWithNoCase(address, L"file:")) {
        wchar_t path[MAX_PATH * 4] = {};
        DWORD length = static_cast<DWORD>(std::size(path));
        if (SUCCEEDED(::PathCreateFromUrlW(address.c_str(), path, &length, 0)))
            return path;
        return {};
    }
    const bool drive =
        address.size() > 2 && iswalpha(address[0]) && address[1] == L':' && (address[2] == L'\\' || address[2] == L'/');
    const bool unc = StartsWithNoCase(address, L"\\\\");
    return drive || unc ? address : std::wstring();
}

ETransfer Transfer(const std::wstring& address, const std::atomic<bool>& stop, const BlockSink& sink,
                   std::wstring& failure)
{
    const std::wstring local = LocalPathOf(address);
    if (!local.empty())
        return ReadLocal(local, stop, sink, failure);
    if (StartsWithNoCase(address, L"http://") || StartsWithNoCase(address, L"https://"))
        return ReadHttp(address, stop, sink, failure);
    failure = L"no transport for " + address;
    return ETransfer::Failed;
}

} // namespace nsStreamlift
