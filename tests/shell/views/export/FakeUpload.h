// A stand-in for the upload library, shared by the tests of the share page and of production runs.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>

#include "interfaces/SocialPost.h"

namespace exporttest {

// Stands in for the upload library: records what it is given; ends after a moment, or, when
// told to wait, only when cancelled, or fails at once with the reason it is given.
class CFakeUpload final : public ISocialPost {
public:
    CFakeUpload() : m_cancelled(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CFakeUpload() { ::CloseHandle(m_cancelled); }

    bool waitForCancel = false;
    std::wstring failure; // not empty: the upload fails with this reason
    std::string title, description, file;
    std::atomic<int> cancels{0};
    std::atomic<int> calls{0};

    int UploadVideo(const char* t, const char* d, const char* f, char* result, int* resultSize, void* context,
                    SocialPostProgressCallback progress) override
    {
        title = t;
        description = d;
        file = f;
        ++calls;
        if (progress)
            progress(context, 100.0, 50.0);
        if (!failure.empty()) {
            result[0] = 0;
            return -1;
        }
        if (waitForCancel) {
            ::WaitForSingleObject(m_cancelled, 20000);
            result[0] = 0;
            return -1;
        }
        ::Sleep(200);
        strncpy(result, "video-1", static_cast<size_t>(*resultSize));
        return 0;
    }
    int Cancel() override
    {
        ++cancels;
        ::SetEvent(m_cancelled);
        return 1;
    }
    int GetLastFailure(wchar_t* text, int capacity) override
    {
        if (capacity > 0)
            lstrcpynW(text, failure.c_str(), capacity);
        return static_cast<int>(failure.size());
    }

private:
    HANDLE m_cancelled;
};

} // namespace exporttest
