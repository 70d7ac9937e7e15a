// A one-request HTTP server on 127.0.0.1 that answers a GET with a status and a body, on a thread
// of its own; every wait is bounded.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace titlenavtest {

class CHttpFileServer {
public:
    CHttpFileServer(int status, std::string body);
    // A server whose answer never ends: it claims a gigabyte and sends a block every few
    // milliseconds until the client goes away or the object ends.
    struct SEndless {};
    explicit CHttpFileServer(SEndless);
    ~CHttpFileServer();
    CHttpFileServer(const CHttpFileServer&) = delete;
    CHttpFileServer& operator=(const CHttpFileServer&) = delete;

    bool IsListening() const { return m_listener != INVALID_SOCKET; }
    std::wstring Url(const std::wstring& path) const;
    // The request line the server read; valid once the object has finished serving.
    std::string RequestLine();

private:
    void Listen();
    void Serve();
    void SendEndlessly(SOCKET client);

    int m_status;
    std::string m_body;
    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::string m_requestLine;
    bool m_endless = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace titlenavtest
