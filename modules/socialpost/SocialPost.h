// The upload library's object: each UploadVideo runs its transfer on a thread of the library and
// waits for it or for Cancel. A cancelled transfer is detached from its caller (no further
// progress calls, no write to the caller's buffers) and stops at its next step on its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Handle.h"
#include "interfaces/SocialPost.h"
#include "modules/socialpost/UploadRequest.h"
#include "modulekit/DebugOutput.h"

class CUploadJob;

struct SSocialPostOptions {
    std::wstring settingsFile; // the settings module's file, read at every upload
    SUploadTimeouts timeouts;
};

class CSocialPost final : public ISocialPost {
public:
    // Lengths the caller's buffers are read to, whatever their terminators.
    static constexpr size_t kMaxTitleBytes = 511;
    static constexpr size_t kMaxDescriptionBytes = 4095;
    static constexpr size_t kMaxPathBytes = 259;

    CSocialPost(SSocialPostOptions options, IDebugOutput& debug);
    ~CSocialPost();
    CSocialPost(const CSocialPost&) = delete;
    CSocialPost& operator=(const CSocialPost&) = delete;

    // *resultSize: the buffer's size in bytes on the way in, the result's length on the way out.
    int UploadVideo(const char* title, const char* description, const char* filePath, char* result, int* resultSize,
                    void* context, SocialPostProgressCallback progress) override;
    int Cancel() override;
    int GetLastFailure(wchar_t* text, int capacity) override;

private:
    int Fail(HRESULT code, const std::wstring& text, const std::wstring& file);
    bool StartJob(const std::shared_ptr<CUploadJob>& job);

    const SSocialPostOptions m_options;
    IDebugOutput& m_debug;
    nsWin::CCriticalSection m_lock;
    std::vector<std::shared_ptr<CUploadJob>> m_running;
    std::wstring m_lastFailure;
};
