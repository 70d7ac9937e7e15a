// What the upload tests share: an upload object over a scratch settings file, a progress
// recorder that notices calls after the end, and readers of the multipart form that arrived.
#pragma once

#include <string>
#include <vector>

#include "common/Handle.h"
#include "modules/Setkeeper/SettingsStore.h"
#include "modules/socialpost/SocialPost.h"
#include "modules/socialpost/UploadTarget.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace uploadtest {

inline constexpr char kToken[] = "EAAtestTOKEN0123456789";

struct SProgressCall {
    double total;
    double done;
};

// Called from the library's thread.
class CProgressRecorder {
public:
    static void Callback(void* context, double total, double done)
    {
        auto* self = static_cast<CProgressRecorder*>(context);
        nsWin::CCriticalSectionLock lock(self->m_lock.Get());
        self->calls.push_back({total, done});
        if (self->closed)
            ++self->lateCalls;
    }
    // Calls from here on count as late.
    void Close()
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        closed = true;
    }
    size_t Count()
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        return calls.size();
    }

    std::vector<SProgressCall> calls;
    bool closed = false;
    int lateCalls = 0;

private:
    nsWin::CCriticalSection m_lock;
};

struct SUploadBench {
    explicit SUploadBench(const wchar_t* name) : folder(name), settings(folder.File(L"Settings.ini"), output)
    {
        SSocialPostOptions options{folder.File(L"Settings.ini"), {}};
        options.timeouts = {5000, 5000, 15000, 15000};
        post = std::make_unique<CSocialPost>(options, output);
    }
    void Configure(const std::wstring& endpoint, const char* token = kToken)
    {
        settings.Set(kUploadEndpointSetting, endpoint);
        settings.Set(kUploadTokenSetting, std::wstring(token, token + strlen(token)));
    }
    // A file of `size` bytes of a repeating pattern.
    std::wstring MakeVideo(size_t size, const wchar_t* name = L"clip.mp4")
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
        videoBytes = bytes;
        testsupport::WriteBytes(folder.File(name), bytes);
        return folder.File(name);
    }
    std::wstring LastFailure()
    {
        wchar_t text[512] = {};
        post->GetLastFailure(text, 512);
        return text;
    }
    // Runs one upload with the given texts; result gets what the library wrote.
    int Upload(const std::string& title, const std::string& description, const std::wstring& file, std::string& result)
    {
        char buffer[260];
        std::fill(buffer, buffer + sizeof(buffer), 'x');
        int size = sizeof(buffer);
        const std::string path(file.begin(), file.end());
        const int code = post->UploadVideo(title.c_str(), description.c_str(), path.c_str(), buffer, &size, &progress,
                                           &CProgressRecorder::Callback);
        progress.Close();
        result.assign(buffer, sizeof(buffer));
        resultSize = size;
        return code;
    }

    testsupport::ScratchFolder folder;
    moduletest::CRecordingOutput output;
    CSettingsStore settings;
    std::unique_ptr<CSocialPost> post;
    CProgressRecorder progress;
    std::string videoBytes;
    int resultSize = -1;
};

// The value of a form field in a multipart body, or "<missing>".
inline std::string FormField(const std::string& body, const std::string& name)
{
    const std::string start = "Content-Disposition: form-data; name=\"" + name + "\"";
    size_t at = body.find(start);
    if (at == std::string::npos)
        return "<missing>";
    at = body.find("\r\n\r\n", at);
    const size_t end = body.find("\r\n--", at + 4);
    return at == std::string::npos || end == std::string::npos ? "<missing>" : body.substr(at + 4, end - at - 4);
}

// True when the buffer holds only zero bytes.
inline bool IsEmptyResult(const std::string& result)
{
    return result.find_first_not_of('\0') == std::string::npos;
}

} // namespace uploadtest
