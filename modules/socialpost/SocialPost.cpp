// The upload library's object.
#include "modules/socialpost/SocialPost.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/StringConv.h"
#include "common/Thread.h"
#include "modules/Setkeeper/SettingsStore.h"
#include "modules/socialpost/UploadJob.h"
#include "modules/socialpost/UploadTarget.h"

namespace {

// The caller's text up to its terminator or the limit, whichever comes first.
std::string BoundedText(const char* text, size_t limit)
{
    return text ? std::string(text, strnlen(text, limit)) : std::string();
}

void WriteResult(char* result, int* resultSize, const std::string& text)
{
    const int capacity = resultSize ? *resultSize : 0;
    if (!result || capacity <= 0) {
        if (resultSize)
            *resultSize = 0;
        return;
    }
    const size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memset(result, 0, static_cast<size_t>(capacity));
    std::memcpy(result, text.data(), length);
    *resultSize = static_cast<int>(length);
}

DWORD WINAPI TransferThread(void* argument)
{
    // The thread keeps the job alive: a cancelled caller no longer waits for it.
    std::unique_ptr<std::shared_ptr<CUploadJob>> job(static_cast<std::shared_ptr<CUploadJob>*>(argument));
    (*job)->Run();
    return 0;
}

} // namespace

CSocialPost::CSocialPost(SSocialPostOptions options, IDebugOutput& debug)
    : m_options(std::move(options)), m_debug(debug)
{
}

CSocialPost::~CSocialPost()
{
    Cancel();
}

int CSocialPost::UploadVideo(const char* title, const char* description, const char* filePath, char* result,
                             int* resultSize, void* context, SocialPostProgressCallback progress)
{
    const int capacity = resultSize ? *resultSize : 0;
    WriteResult(result, resultSize, std::string());
    const std::wstring file = nsWin::AnsiToWide(BoundedText(filePath, kMaxPathBytes));
    if (file.empty())
        return Fail(E_INVALIDARG, L"No video file was given.", file);

    auto job = std::make_shared<CUploadJob>(context, progress);
    if (!job->EndedEvent() || !job->CancelledEvent())
        return Fail(HRESULT_FROM_WIN32(GetLastError()), L"The upload cannot start.", file);
    {
        CSettingsStore settings(m_options.settingsFile, m_debug);
        SUploadTarget target;
        std::wstring failure;
        if (!ReadUploadTarget(settings, target, failure))
            return Fail(HRESULT_FROM_WIN32(ERROR_NOT_READY), failure, file);
        SUploadRequest& request = job->Request();
        request.endpoint = target.endpoint;
        request.token = target.token;
    }
    SUploadRequest& request = job->Request();
    request.title = nsWin::WideToUtf8(nsWin::AnsiToWide(BoundedText(title, kMaxTitleBytes)));
    request.description = nsWin::WideToUtf8(nsWin::AnsiToWide(BoundedText(description, kMaxDescriptionBytes)));
    request.filePath = file;
    job->Timeouts() = m_options.timeouts;

    if (!StartJob(job))
        return Fail(HRESULT_FROM_WIN32(GetLastError()), L"The upload cannot start.", file);
    const HANDLE events[] = {job->EndedEvent(), job->CancelledEvent()};
    WaitForMultipleObjects(2, events, FALSE, INFINITE);
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        std::erase(m_running, job);
    }
    // A cancel wins even over a transfer that ended in the same moment: the caller was told.
    if (job->WasCancelled())
        return Fail(E_ABORT, L"The upload was cancelled.", file);
    const SUploadOutcome& outcome = job->Outcome();
    if (FAILED(outcome.code))
        return Fail(outcome.code, outcome.failure, file);
    if (resultSize)
        *resultSize = capacity;
    WriteResult(result, resultSize, outcome.videoId);
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    m_lastFailure.clear();
    return 0;
}

bool CSocialPost::StartJob(const std::shared_ptr<CUploadJob>& job)
{
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        m_running.push_back(job);
    }
    auto* threadShare = new (std::nothrow) std::shared_ptr<CUploadJob>(job);
    nsWin::CHandle thread;
    if (threadShare && nsWin::StartThread(&TransferThread, threadShare, thread))
        return true; // the thread ends by itself; its handle is not needed
    delete threadShare;
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    std::erase(m_running, job);
    return false;
}

int CSocialPost::Cancel()
{
    std::vector<std::shared_ptr<CUploadJob>> running;
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        running = m_running;
    }
    for (const auto& job : running)
        job->Cancel();
    return static_cast<int>(running.size());
}

int CSocialPost::GetLastFailure(wchar_t* text, int capacity)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    if (text && capacity > 0)
        nsWin::CopyBounded(text, static_cast<size_t>(capacity), m_lastFailure);
    return static_cast<int>(m_lastFailure.size());
}

int CSocialPost::Fail(HRESULT code, const std::wstring& text, const std::wstring& file)
{
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        m_lastFailure = text;
    }
    m_debug.Write((L"socialpost: the upload of \"" + file + L"\" did not happen: " + text + L"\n").c_str());
    return FAILED(code) ? code : E_FAIL;
}
