// A one-request HTTP server on 127.0.0.1 for the upload tests, run on a thread of its own. Every
// wait is bounded, so a broken client cannot hang a test.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "common/Handle.h"

namespace uploadtest {

enum class EServerBehaviour {
    Accept,        // reads the whole request, answers 200 with a video id
    RefuseToken,   // reads the whole request, answers 401 with the service's error
    HangUpHalfway, // reads half the body, then resets the connection
    PauseForCancel // reads a little, signals Paused, waits for Resume, then reads to the end
};

struct SReceivedRequest {
    std::string head;         // request line and headers
    std::string body;         // what arrived of the body
    size_t contentLength = 0; // as announced
};

class CLoopbackServer {
public:
    static constexpr DWORD kWaitMs = 20000;
    static constexpr size_t kPauseAfterBytes = 256 * 1024;

    explicit CLoopbackServer(EServerBehaviour behaviour);
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    bool IsListening() const { return m_listener != INVALID_SOCKET; }
    std::wstring Url(const std::wstring& pathAndQuery) const;
    // True when the server thread has ended within the time.
    bool WaitEnded(DWORD ms = kWaitMs) const { return WaitForSingleObject(m_thread.Get(), ms) == WAIT_OBJECT_0; }
    HANDLE PausedEvent() const { return m_paused.Get(); }
    void Resume() { SetEvent(m_resume.Get()); }
    // Valid after WaitEnded.
    const SReceivedRequest& Received() const { return m_received; }

private:
    static DWORD WINAPI ServeThread(void* self);
    void Serve();
    bool ReadHead(SOCKET client);
    bool ReadBody(SOCKET client, size_t upTo);
    void Answer(SOCKET client, const char* status, const std::string& json);

    EServerBehaviour m_behaviour;
    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    SReceivedRequest m_received;
    std::string m_pending; // bytes of the body that arrived with the head
    nsWin::CHandle m_paused;
    nsWin::CHandle m_resume;
    nsWin::CHandle m_thread;
};

} // namespace uploadtest
