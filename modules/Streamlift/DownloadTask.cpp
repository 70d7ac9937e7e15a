// A download on its own thread. The partial file never has the destination's name, so a failed
// or stopped download leaves nothing a caller could take for a finished one.
#include "modules/Streamlift/DownloadTask.h"

#include <windows.h>

#include "common/Handle.h"
#include "modules/Streamlift/DownloadSource.h"

namespace nsStreamlift {

// No template comes near this; a source that sends more is stopped before it fills the disk.
constexpr unsigned long long kMaxDownloadBytes = 512ull * 1024 * 1024;

CDownloadTask::CDownloadTask(std::wstring address, std::wstring destination, IDownState* state)
    : m_address(std::move(address)), m_destination(std::move(destination)), m_state(state)
{
}

CDownloadTask::~CDownloadTask()
{
    StopAndWait();
}

void CDownloadTask::Start()
{
    m_thread = std::thread([this] { Run(); });
}

void CDownloadTask::StopAndWait()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CDownloadTask::Release()
{
    // The engine deletes released tasks (it may still be reporting here).
    StopAndWait();
    m_released = true;
}

void CDownloadTask::Run()
{
    if (m_state)
        m_state->OnState(kDownStarted);
    const int end = Download();
    m_running = false;
    if (m_state)
        m_state->OnState(end);
}

int CDownloadTask::Download()
{
    const std::wstring part = m_destination + L".part";
    nsWin::CHandle file(
        ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        ::OutputDebugStringW((L"Streamlift: cannot write " + part + L"\n").c_str());
        return kDownFailed;
    }
    unsigned long long received = 0;
    std::wstring failure;
    const ETransfer result = Transfer(
        m_address, m_stop,
        [&](const void* bytes, size_t size) {
            if (received + size > kMaxDownloadBytes)
                return false;
            DWORD written = 0;
            if (!::WriteFile(file.Get(), bytes, static_cast<DWORD>(size), &written, nullptr) || written != size)
                return false;
            received += size;
            if (m_state)
                m_state->OnProgress(static_cast<unsigned int>(received & 0xFFFFFFFFu),
                                    static_cast<unsigned int>(received >> 32));
            return true;
        },
        failure);
    file.Close();
    if (result == ETransfer::Done && !m_stop &&
        ::MoveFileExW(part.c_str(), m_destination.c_str(), MOVEFILE_REPLACE_EXISTING))
        return kDownFinished;
    ::DeleteFileW(part.c_str());
    if (result == ETransfer::Failed)
        ::OutputDebugStringW((L"Streamlift: " + failure + L"\n").c_str());
    return result == ETransfer::Failed ? kDownFailed : kDownStopped;
}

} // namespace nsStreamlift
