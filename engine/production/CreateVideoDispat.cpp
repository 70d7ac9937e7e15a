// The production dispatcher: set-up of a run, progress arithmetic and the cancel question.
#include "engine/production/CreateVideoDispat.h"

#include "common/FileSystem.h"
#include "common/Thread.h"
#include "engine/console/DllObjectLoader.h"
#include "engine/console/OutputPicture.h"
#include "common/Helpers.h"
#include "interfaces/SocialPost.h"

namespace {

// Prepares a production run, starts its build thread, waits for its threads and turns their
// progress reports into one number for the sink. Start must come before StartBuildThread: it waits
// for the earlier run and then resets the state the workers share. The progress figures and the
// error text are guarded by m_lock, while the abort flag and the count of grabbed slides are
// atomic. The sink is a plain pointer, so it may be dropped only after the threads have ended.
std::wstring& SilencePathStorage()
{
    static std::wstring path;
    return path;
}

} // namespace

const std::wstring& SilenceTrackPath()
{
    return SilencePathStorage();
}

CCreateVideoDispat::CCreateVideoDispat()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the folder name is appended directly.
    m_tempFolder = std::wstring(temp) + L"MrvTmp";
    m_tempSweeper = std::make_unique<CWorkFolderSweeper>(m_tempFolder);
    m_fallbackPicture = GetModulePath(L"Skins\\Default\\VideoNormal.PNG");
    SilencePathStorage() = GetModulePath(L"silence.mp3");
    m_uploadLibrary = std::make_unique<CDllObjectLoader>("socialpost.dll");
    // Null when the library or its export is not there, as Object() then has nothing to give.
    m_upload = static_cast<ISocialPost*>(m_uploadLibrary->Object());
}

CCreateVideoDispat::~CCreateVideoDispat()
{
    // A run or an upload still in progress uses this object: let it finish first.
    WaitForEnd();
    WaitForUpload();
}

bool CCreateVideoDispat::IsCancelled()
{
    // Without a sink there is nobody to ask, and the run counts as not cancelled.
    return m_sink ? m_sink->IsCancelled() : false;
}

void CCreateVideoDispat::ReportProgress(double value, int kind)
{
    int shown = 0;
    {
        // Held for the sum and the comparison together, as several workers report at once, but
        // released before the sink is called.
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        switch (kind) {
        case ProgressTitleStep:
        case ProgressClipStep:
        case ProgressUnusedStep:
            // The total keeps its fraction and only the shown value is cut: two steps of 0.6 show
            // 0, then 1.
            m_runningTotal += static_cast<float>(value);
            shown = static_cast<int>(m_runningTotal);
            break;
        case ProgressLiveVideo:
            shown = static_cast<int>(m_runningTotal + static_cast<float>(value));
            break;
        default:
            shown = static_cast<int>(value);
            break;
        }
        // Workers report at once: a live video value can lie above the total that a picture step
        // reports next. The display never goes back within a run; the upload has its own scale.
        if (kind != ProgressUpload) {
            // With a total of 10, a live value of 5 shows 15; a step of 3 then makes the total 13,
            // and 15 stays on display.
            if (shown < m_lastShown)
                shown = m_lastShown;
            m_lastShown = shown;
        }
    }
    if (m_sink)
        m_sink->OnProgress(shown);
}

void CCreateVideoDispat::Start(const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
                               const std::vector<std::wstring>& music, IEventSink* sink)
{
    WaitForEnd();
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        m_slides.clear();
        m_clipPieces.clear();
        m_transitionPieces.clear();
        m_runningTotal = 0.0f;
        m_lastShown = 0;
        m_errorText.clear();
        m_runLog.clear();
    }
    m_abort.store(0);
    m_videoMade.store(false);
    m_codec = codec;
    // DVD frames are drawn in their display shape and squeezed by the final encode.
    m_outputSize = SIZE{codec.width, codec.height};
    const SIZE drawn = DrawnFrameSize(codec.width, codec.height);
    // For 720x480 the run draws at 854x480, while m_outputSize keeps the chosen 720x480 for the
    // final encode.
    m_codec.width = drawn.cx;
    m_codec.height = drawn.cy;
    m_tempSweeper->Empty();
    m_slides = slides;
    m_sink = sink;
    m_music = music;
    m_currentMusic.clear();
    m_musicPresent = m_music.empty() ? 0 : 1;
    m_grabbedSlides.store(0);
}

bool CCreateVideoDispat::StartBuildThread()
{
    // A second start would replace the handle by which IsRunning and WaitForEnd know the running
    // thread.
    if (IsRunning())
        return false;
    return nsWin::StartThread(&CCreateVideoDispat::BuildThread, this, m_buildThread);
}

bool CCreateVideoDispat::IsRunning() const
{
    return !nsWin::HasThreadEnded(m_buildThread);
}

bool CCreateVideoDispat::WaitForEnd(DWORD timeoutMs) const
{
    // No build thread was started yet, so the first Start does not block here.
    if (!m_buildThread.IsValid())
        return true;
    return WaitForSingleObject(m_buildThread.Get(), timeoutMs) != WAIT_TIMEOUT;
}

void CCreateVideoDispat::ReleaseSink(const IEventSink* sink)
{
    // A sink that is not the current one has nothing to wait for, and the run goes on undisturbed.
    if (!sink || m_sink != sink)
        return;
    // Not to be called from the build or upload thread, which would wait for itself. The pointer
    // is cleared last because those threads read it without the lock.
    WaitForEnd();
    WaitForUpload();
    m_sink = nullptr;
}

float CCreateVideoDispat::RunningTotal() const
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    return m_runningTotal;
}

std::wstring CCreateVideoDispat::ErrorText() const
{
    // The text is copied out under the lock, so a worker setting a new one cannot change it
    // halfway.
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    return m_errorText;
}

void CCreateVideoDispat::SetErrorText(const std::wstring& text)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    m_errorText = text;
}
