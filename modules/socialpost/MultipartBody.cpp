// The multipart form of a video upload.
#include "modules/socialpost/MultipartBody.h"

#include <windows.h>

#include <bcrypt.h>

#include <cstdio>

namespace {

void AddField(std::string& body, const std::string& boundary, const char* name, const std::string& value)
{
    if (value.empty())
        return;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    body += value + "\r\n";
}

std::string CleanFileName(const std::string& name)
{
    std::string clean;
    for (char c : name)
        clean += c == '"' || c == '\r' || c == '\n' || c == '\\' ? '_' : c;
    return clean.empty() ? std::string("video") : clean;
}

} // namespace

std::wstring SMultipartBody::ContentTypeHeader() const
{
    return L"Content-Type: multipart/form-data; boundary=" + std::wstring(boundary.begin(), boundary.end());
}

std::string MakeMultipartBoundary()
{
    unsigned char random[16] = {};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random, sizeof(random), BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        const ULONGLONG tick = GetTickCount64() ^ (static_cast<ULONGLONG>(GetCurrentThreadId()) << 32);
        for (size_t i = 0; i < sizeof(random); ++i)
            random[i] = static_cast<unsigned char>(tick >> (8 * (i % 8)) ^ i * 37);
    }
    std::string boundary = "----VostrelUpload";
    char hex[3] = {};
    for (unsigned char byte : random) {
        std::snprintf(hex, sizeof(hex), "%02x", byte);
        boundary += hex;
    }
    return boundary;
}

SMultipartBody BuildMultipartBody(const std::string& title, const std::string& description, const std::string& fileName)
{
    SMultipartBody body;
    body.boundary = MakeMultipartBoundary();
    AddField(body.head, body.boundary, "title", title);
    AddField(body.head, body.boundary, "description", description);
    body.head += "--" + body.boundary + "\r\nContent-Disposition: form-data; name=\"source\"; filename=\"" +
                 CleanFileName(fileName) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    body.tail = "\r\n--" + body.boundary + "--\r\n";
    return body;
}
