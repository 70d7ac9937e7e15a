// Upload of the finished video through the upload library, on a thread of its own.
#include "engine/CreateVideoDispat.h"

#include <vector>

#include "common/StringConv.h"
#include "common/Thread.h"
#include "interfaces/SocialPost.h"

namespace {

constexpr int kPathBufferSize = 260;
constexpr int kTitleBufferSize = 512;
constexpr int kDescriptionBufferSize = 4096;
constexpr int kResultBufferSize = 260;
const wchar_t kUploadFailed[] = L"Upload File Failed!";

} // namespace

void WideToAnsi(const std::wstring& text, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return;
    std::fill(buffer, buffer + bufferSize, '\0');
    nsWin::CopyBounded(buffer, static_cast<size_t>(bufferSize), nsWin::WideToAnsi(text));
}

std::wstring CCreateVideoDispat::UploadToFacebook(const std::wstring& title, const std::wstring& file,
                                                  const std::wstring& description)
{
    if (!m_upload || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::wstring();
    std::vector<char> fileBuffer(kPathBufferSize), titleBuffer(kTitleBufferSize),
        descriptionBuffer(kDescriptionBufferSize), result(kResultBufferSize);
    WideToAnsi(file, fileBuffer.data(), kPathBufferSize);
    if (!title.empty())
        WideToAnsi(title, titleBuffer.data(), kTitleBufferSize);
    if (!description.empty())
        WideToAnsi(description, descriptionBuffer.data(), kDescriptionBufferSize);
    int resultSize = kResultBufferSize;
    m_upload->UploadVideo(titleBuffer.data(), descriptionBuffer.data(), fileBuffer.data(), result.data(), &resultSize,
                          this, &CCreateVideoDispat::OnUploadProgress);
    result.back() = '\0';
    return nsWin::AnsiToWide(result.data());
}

DWORD WINAPI CCreateVideoDispat::UploadThread(void* argument)
{
    auto* self = static_cast<CCreateVideoDispat*>(argument);
    std::wstring title, file, description;
    {
        nsWin::CCriticalSectionLock lock(self->m_lock.Get());
        title = self->m_uploadTitle;
        file = self->m_uploadFile;
        description = self->m_uploadDescription;
    }
    const std::wstring result = self->UploadToFacebook(title, file, description);
    bool report = false;
    {
        nsWin::CCriticalSectionLock lock(self->m_lock.Get());
        self->m_uploadResult = result.empty() ? L"Fail" : result;
        // A cancelled upload has been reported already: exactly one end per run.
        report = !self->m_uploadCancelled;
        self->m_uploadEnded = true;
    }
    if (report && self->m_sink) {
        if (result.empty())
            self->m_sink->OnFinish(kUploadFailed, 1);
        else
            self->m_sink->OnFinish(L"", 0);
    }
    return 0;
}

void CCreateVideoDispat::OnUploadProgress(void* context, double total, double done)
{
    auto* self = static_cast<CCreateVideoDispat*>(context);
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
    m_uploadProgressFlag = 0;
    if (!nsWin::StartThread(&CCreateVideoDispat::UploadThread, this, m_uploadThread)) {
        if (m_sink)
            m_sink->OnFinish(kUploadFailed, 1);
        m_uploadProgressFlag = 1;
        return;
    }
    bool reportedCancel = false;
    for (;;) {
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
