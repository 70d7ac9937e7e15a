// One video upload over WinHTTP.
#include "modules/socialpost/UploadRequest.h"

#include <winhttp.h>

#include <vector>

#include "common/Handle.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "modules/socialpost/MultipartBody.h"
#include "modules/socialpost/ResponseText.h"
#include "modules/socialpost/UploadTarget.h"

namespace {

constexpr DWORD kBlockSize = 64 * 1024;
constexpr size_t kMaxAnswerBytes = 64 * 1024;

class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle = nullptr) : m_handle(handle) {}
    ~CInternetHandle()
    {
        if (m_handle)
            WinHttpCloseHandle(m_handle);
    }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;
    HINTERNET Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle;
};

SUploadOutcome Failed(HRESULT code, std::wstring text)
{
    SUploadOutcome outcome;
    outcome.code = code;
    outcome.failure = std::move(text);
    return outcome;
}

SUploadOutcome ConnectionFailed(const wchar_t* step)
{
    const DWORD error = GetLastError();
    std::wstring text = std::wstring(L"The upload failed while ") + step;
    switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
        text += L": the server did not answer in time.";
        break;
    case ERROR_WINHTTP_CANNOT_CONNECT:
        text += L": the server cannot be reached.";
        break;
    case ERROR_WINHTTP_CONNECTION_ERROR:
        text += L": the server closed the connection.";
        break;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        text += L": the server's name is not known.";
        break;
    case ERROR_WINHTTP_SECURE_FAILURE:
        text += L": the server's certificate is not trusted.";
        break;
    default:
        text += L" (network error " + std::to_wstring(error) + L").";
        break;
    }
    return Failed(HRESULT_FROM_WIN32(error ? error : ERROR_WINHTTP_CONNECTION_ERROR), text);
}

SUploadOutcome Cancelled()
{
    return Failed(E_ABORT, L"The upload was cancelled.");
}

bool WriteAll(HINTERNET request, const char* data, DWORD size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WinHttpWriteData(request, data, size, &written) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

std::string ReadAnswer(HINTERNET request)
{
    std::string answer;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request, &available) || available == 0)
            break;
        std::vector<char> block(available);
        DWORD got = 0;
        if (!WinHttpReadData(request, block.data(), available, &got) || got == 0)
            break;
        answer.append(block.data(), got);
        if (answer.size() >= kMaxAnswerBytes)
            break;
    }
    return answer;
}

DWORD StatusCode(HINTERNET request)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return 0;
    return status;
}

std::wstring RefusalText(DWORD status, const std::string& answer)
{
    std::wstring text = L"The video service refused the upload (HTTP " + std::to_wstring(status);
    const std::string message = FindJsonField(answer, "message");
    if (!message.empty())
        text += L": " + nsWin::Utf8ToWide(message.substr(0, 300));
    text += L").";
    if (status == 401 || status == 403)
        text += L" The access token is not accepted.";
    return text;
}

} // namespace

SUploadOutcome RunUploadRequest(const SUploadRequest& request, const SUploadTimeouts& timeouts,
                                IUploadObserver& observer)
{
    SUploadEndpoint endpoint;
    std::wstring failure;
    if (!ParseUploadEndpoint(request.endpoint, endpoint, failure))
        return Failed(E_INVALIDARG, failure);

    nsWin::CHandle file(CreateFileW(request.filePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER fileSize{};
    if (!file.IsValid() || !GetFileSizeEx(file, &fileSize))
        return Failed(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                      L"The video file \"" + request.filePath + L"\" cannot be read.");

    const SMultipartBody body =
        BuildMultipartBody(request.title, request.description, nsWin::WideToUtf8(nsWin::FileNameOf(request.filePath)));
    const ULONGLONG total = body.head.size() + static_cast<ULONGLONG>(fileSize.QuadPart) + body.tail.size();
    if (total > 0xFFFFFFFFull)
        return Failed(E_INVALIDARG, L"The video file is too large to upload in one piece (4 GB at most).");

    CInternetHandle session(WinHttpOpen(L"Vostrel/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                        WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        return ConnectionFailed(L"starting the network library");
    WinHttpSetTimeouts(session.Get(), timeouts.resolveMs, timeouts.connectMs, timeouts.sendMs, timeouts.receiveMs);
    CInternetHandle connection(WinHttpConnect(session.Get(), endpoint.host.c_str(), endpoint.port, 0));
    if (!connection)
        return ConnectionFailed(L"connecting");
    CInternetHandle http(WinHttpOpenRequest(connection.Get(), L"POST", endpoint.pathAndQuery.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            endpoint.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!http)
        return ConnectionFailed(L"connecting");
    // A redirect would carry the token to wherever it points.
    DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(http.Get(), WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof(redirects));

    std::wstring headers = body.ContentTypeHeader() + L"\r\nAccept: application/json\r\nAuthorization: Bearer " +
                           nsWin::Utf8ToWide(request.token);
    const BOOL sent = WinHttpSendRequest(http.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                         WINHTTP_NO_REQUEST_DATA, 0, static_cast<DWORD>(total), 0);
    SecureZeroMemory(headers.data(), headers.size() * sizeof(wchar_t));
    if (!sent)
        return ConnectionFailed(L"connecting");

    double done = 0;
    if (observer.IsUploadCancelled())
        return Cancelled();
    if (!WriteAll(http.Get(), body.head.data(), static_cast<DWORD>(body.head.size())))
        return ConnectionFailed(L"sending the video");
    done += static_cast<double>(body.head.size());
    observer.OnUploadProgress(static_cast<double>(total), done);

    std::vector<char> block(kBlockSize);
    for (LONGLONG left = fileSize.QuadPart; left > 0;) {
        if (observer.IsUploadCancelled())
            return Cancelled();
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(left < kBlockSize ? left : kBlockSize);
        if (!ReadFile(file, block.data(), want, &got, nullptr) || got != want)
            return Failed(HRESULT_FROM_WIN32(ERROR_READ_FAULT),
                          L"The video file changed or could not be read while it was sent.");
        if (!WriteAll(http.Get(), block.data(), got))
            return ConnectionFailed(L"sending the video");
        left -= got;
        done += got;
        observer.OnUploadProgress(static_cast<double>(total), done);
    }
    if (observer.IsUploadCancelled())
        return Cancelled();
    if (!WriteAll(http.Get(), body.tail.data(), static_cast<DWORD>(body.tail.size())))
        return ConnectionFailed(L"sending the video");
    observer.OnUploadProgress(static_cast<double>(total), static_cast<double>(total));

    if (!WinHttpReceiveResponse(http.Get(), nullptr))
        return ConnectionFailed(L"waiting for the service's answer");
    if (observer.IsUploadCancelled())
        return Cancelled();
    const DWORD status = StatusCode(http.Get());
    const std::string answer = ReadAnswer(http.Get());
    if (status < 200 || status > 299)
        return Failed(HRESULT_FROM_WIN32(status == 401 || status == 403 ? ERROR_ACCESS_DENIED : ERROR_BAD_NET_RESP),
                      RefusalText(status, answer));

    SUploadOutcome outcome;
    outcome.code = S_OK;
    outcome.videoId = FindJsonField(answer, "id");
    if (outcome.videoId.empty())
        outcome.videoId = "uploaded"; // the service took the video without naming it
    return outcome;
}
