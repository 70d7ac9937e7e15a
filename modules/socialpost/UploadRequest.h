// One video upload over WinHTTP: a multipart POST of the file, title and description to the
// configured endpoint with the access token as a bearer token.
#pragma once

#include <windows.h>

#include <string>

struct SUploadTimeouts {
    int resolveMs = 30000;
    int connectMs = 30000;
    int sendMs = 60000;
    int receiveMs = 120000;
};

struct SUploadRequest {
    std::wstring endpoint;
    std::string token;       // UTF-8; goes into the Authorization header only
    std::string title;       // UTF-8
    std::string description; // UTF-8
    std::wstring filePath;

    SUploadRequest() = default;
    SUploadRequest(const SUploadRequest&) = delete;
    SUploadRequest& operator=(const SUploadRequest&) = delete;
    ~SUploadRequest() { SecureZeroMemory(token.data(), token.size()); }
};

struct SUploadOutcome {
    HRESULT code = E_FAIL;
    std::string videoId;  // what the service named the upload, when it succeeded
    std::wstring failure; // for the user, when it did not
};

// What the transfer asks while it runs: checked between steps.
struct IUploadObserver {
    virtual bool IsUploadCancelled() = 0;
    virtual void OnUploadProgress(double total, double done) = 0;

protected:
    ~IUploadObserver() = default;
};

// The transfer in bytes of the request body, reported after every block written.
SUploadOutcome RunUploadRequest(const SUploadRequest& request, const SUploadTimeouts& timeouts,
                                IUploadObserver& observer);
