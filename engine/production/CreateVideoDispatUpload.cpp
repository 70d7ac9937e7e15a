// Upload of the finished video through the upload library, on a thread of its own.
#include "engine/production/CreateVideoDispat.h"

#include <vector>

#include "common/StringConv.h"
#include "common/Thread.h"
#include "interfaces/SocialPost.h"

namespace {

// Runs the upload of a finished video on a worker thread and reports its end to the sink.
// StartUpload returns as soon as the thread is started, while UploadAfterProduction keeps its
// caller waiting until the worker has ended. Both store title, description and file under m_lock
// before the start, and the worker copies them under the same lock. The flags m_uploadCancelled
// and m_uploadEnded, set under that lock, settle whether the worker or the cancelling wait loop
// reports the end.
constexpr int kPathBufferSize = 260;
constexpr int kTitleBufferSize = 512;
constexpr int kDescriptionBufferSize = 4096;
constexpr int kResultBufferSize = 260;
const wchar_t kUploadFailed[] = L"Upload File Failed!";
const wchar_t kNoUploadLibrary[] = L"The upload part of the program is not installed.";

} // namespace

namespace {

// Converts with the ANSI code page into the zero-filled buffer, cut so that it stays terminated.
void CopyAnsi(const std::wstring& text, std::vector<char>& buffer)
{
    std::fill(buffer.begin(), buffer.end(), '\0');
    nsWin::CopyBounded(buffer.data(), buffer.size(), nsWin::WideToAnsi(text));
}

} // namespace

std::wstring CCreateVideoDispat::UploadToFacebook(const std::wstring& title, const std::wstring& file,
                                                  const std::wstring& description)
{
    // The empty string stands for failure: UploadThread turns it into the result "Fail" and an end
    // with code 1.
    if (!m_upload || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::wstring();
    std::vector<char> fileBuffer(kPathBufferSize), titleBuffer(kTitleBufferSize),
        descriptionBuffer(kDescriptionBufferSize), result(kResultBufferSize);
    CopyAnsi(file, fileBuffer);
    // An empty title or description leaves its buffer as constructed, all zeros, so the library
    // gets an empty string.
    if (!title.empty())
        CopyAnsi(title, titleBuffer);
    if (!description.empty())
        CopyAnsi(description, descriptionBuffer);
    int resultSize = kResultBufferSize;
    m_upload->UploadVideo(titleBuffer.data(), descriptionBuffer.data(), fileBuffer.data(), result.data(), &resultSize,
                          this, &CCreateVideoDispat::OnUploadProgress);
    // Ends the text inside the buffer even if the library filled all 260 bytes.
    result.back() = '\0';
    return nsWin::AnsiToWide(result.data());
}

DWORD WINAPI CCreateVideoDispat::UploadThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    std::wstring title, file, description;
    {
        // Copied under the lock so that the long upload call runs without it and a cancel can take
        // it meanwhile.
        nsWin::CCriticalSectionLock lock(self->m_lock.Get());
        title = self->m_uploadTitle;
        file = self->m_uploadFile;
        description = self->m_uploadDescription;
    }
    const std::wstring result = self->UploadToFacebook(title, file, description);
    const std::wstring failure = result.empty() ? self->UploadFailureText() : std::wstring();
    bool report = false;
    {
        nsWin::CCriticalSectionLock lock(self->m_lock.Get());
        self->m_uploadResult = result.empty() ? L"Fail" : result;
        // A cancelled upload has been reported already: exactly one end per run.
        report = !self->m_uploadCancelled;
        // Set in the same locked section that reads m_uploadCancelled: if the wait loop came
        // first, the worker stays silent; if the worker came first, the loop finds this flag and
        // stays silent.
        self->m_uploadEnded = true;
    }
    // The sink is called with the lock released, so a slow sink does not hold up threads that need
    // m_lock.
    if (report && self->m_sink) {
        if (result.empty())
            self->m_sink->OnFinish(failure.c_str(), 1);
        else
            self->m_sink->OnFinish(L"", 0);
    }
    return 0;
}

std::wstring CCreateVideoDispat::UploadFailureText() const
{
    // The library's reason on a line of its own; it never holds the access token.
    std::wstring reason = kNoUploadLibrary;
    if (m_upload) {
        // Zero-filled, so a library that writes no reason leaves an empty text and the general
        // failure line stands alone.
        std::vector<wchar_t> text(kResultBufferSize * 2, L'\0');
        m_upload->GetLastFailure(text.data(), static_cast<int>(text.size()));
        reason = text.data();
    }
    return reason.empty() ? std::wstring(kUploadFailed) : std::wstring(kUploadFailed) + L"\n" + reason;
}

bool CCreateVideoDispat::StartUpload(const std::wstring& title, const std::wstring& description,
                                     const std::wstring& file, IEventSink* sink)
{
    // The stored texts, flags and thread handle serve one upload at a time.
    if (IsUploading())
        return false;
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        m_uploadResult.clear();
        m_uploadTitle = title;
        m_uploadDescription = description;
        m_uploadFile = file;
        // A cancel left over from an earlier upload would silence this one's report.
        m_uploadCancelled = false;
        m_uploadEnded = false;
    }
    m_sink = sink;
    m_uploadProgressFlag = 1;
    return nsWin::StartThread(&CCreateVideoDispat::UploadThread, this, m_uploadThread);
}

bool CCreateVideoDispat::IsUploading() const
{
    return !nsWin::HasThreadEnded(m_uploadThread);
}

void CCreateVideoDispat::CancelUpload()
{
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        // Set before the library is told to stop, so a worker that returns because of it already
        // finds the flag and reports nothing.
        m_uploadCancelled = true;
    }
    if (m_upload)
        m_upload->Cancel();
}

bool CCreateVideoDispat::WaitForUpload(DWORD timeoutMs) const
{
    if (!m_uploadThread.IsValid())
        return true;
    // The limit is checked after each 100 ms slice: with 250 the checks see 0, 100, 200 and 300,
    // so it gives up after about 400 ms.
    for (DWORD waited = 0;; waited += 100) {
        if (WaitForSingleObject(m_uploadThread.Get(), 100) != WAIT_TIMEOUT)
            return true;
        if (timeoutMs != INFINITE && waited >= timeoutMs)
            return false;
        // A cancel that came before the transfer started does not reach the library: asked again.
        if (m_uploadCancelled && m_upload)
            m_upload->Cancel();
    }
}

void CCreateVideoDispat::OnUploadProgress(void* context, double total, double done)
{
    auto* self = static_cast<CCreateVideoDispat*>(context);
    // A total of zero would divide by zero below; 30 done of 120 gives 25 percent.
    if (!self || self->m_uploadProgressFlag != 1 || total <= 0.0)
        return;
    self->ReportProgress(static_cast<int>(done * 100.0 / total), ProgressUpload);
}

void CCreateVideoDispat::UploadAfterProduction(const std::wstring& outputPath)
{
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        m_uploadResult.clear();
        m_uploadTitle = m_codec.uploadTitle.Str();
        m_uploadDescription = m_codec.uploadDescription.Str();
        m_uploadFile = outputPath;
        m_uploadCancelled = false;
        m_uploadEnded = false;
    }
    // Makes OnUploadProgress drop the library's percentages during a production run; each way out
    // sets it back to 1.
    m_uploadProgressFlag = 0;
    if (!nsWin::StartThread(&CCreateVideoDispat::UploadThread, this, m_uploadThread)) {
        // No worker exists to report this end, so it is reported here.
        if (m_sink)
            m_sink->OnFinish(kUploadFailed, 1);
        m_uploadProgressFlag = 1;
        return;
    }
    bool reportedCancel = false;
    for (;;) {
        // The loop is left only once the thread has ended, even after a cancel, because the worker
        // still uses this object.
        if (WaitForSingleObject(m_uploadThread.Get(), 100) == WAIT_OBJECT_0)
            break;
        if (!reportedCancel && IsCancelled()) {
            // Detach the library's progress first, so that nothing reaches the sink after its end.
            if (m_upload)
                m_upload->Cancel();
            bool report = false;
            {
                nsWin::CCriticalSectionLock lock(m_lock.Get());
                report = !m_uploadEnded;
                m_uploadCancelled = true;
            }
            if (report && m_sink)
                m_sink->OnFinish(kUploadFailed, 1);
            reportedCancel = true;
        }
        // The library stops cooperatively; asked again until its call has returned, since a cancel
        // that comes before the transfer has started does not reach it.
        if (reportedCancel && m_upload)
            m_upload->Cancel();
    }
    m_uploadProgressFlag = 1;
}
