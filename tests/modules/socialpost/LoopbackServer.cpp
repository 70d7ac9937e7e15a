// A one-request HTTP server on 127.0.0.1 for the upload tests.
#include "tests/modules/socialpost/LoopbackServer.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>

#include "common/Thread.h"

namespace uploadtest {

namespace {

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Waits for the socket to be readable; false after the bounded wait.
bool WaitReadable(SOCKET socket, DWORD ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval timeout{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

} // namespace

CLoopbackServer::CLoopbackServer(EServerBehaviour behaviour)
    : m_behaviour(behaviour), m_paused(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_resume(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET)
        return;
    // A small window: a paused server holds the client back after a few blocks.
    int window = 64 * 1024;
    setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&window), sizeof(window));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_listener, 1) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return;
    }
    m_port = ntohs(address.sin_port);
    nsWin::StartThread(&CLoopbackServer::ServeThread, this, m_thread);
}

CLoopbackServer::~CLoopbackServer()
{
    Resume();
    if (m_thread.IsValid())
        WaitForSingleObject(m_thread.Get(), kWaitMs);
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener);
    WSACleanup();
}

std::wstring CLoopbackServer::Url(const std::wstring& pathAndQuery) const
{
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + pathAndQuery;
}

DWORD WINAPI CLoopbackServer::ServeThread(void* self)
{
    static_cast<CLoopbackServer*>(self)->Serve();
    return 0;
}

void CLoopbackServer::Serve()
{
    if (!WaitReadable(m_listener, kWaitMs))
        return;
    SOCKET client = accept(m_listener, nullptr, nullptr);
    if (client == INVALID_SOCKET)
        return;
    DWORD timeout = kWaitMs;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    if (ReadHead(client)) {
        switch (m_behaviour) {
        case EServerBehaviour::Accept:
            if (ReadBody(client, m_received.contentLength))
                Answer(client, "200 OK", "{\"id\":\"10150123456789\",\"success\":true}");
            break;
        case EServerBehaviour::RefuseToken:
            if (ReadBody(client, m_received.contentLength))
                Answer(client, "401 Unauthorized",
                       "{\"error\":{\"message\":\"Invalid OAuth access "
                       "token.\",\"type\":\"OAuthException\",\"code\":190}}");
            break;
        case EServerBehaviour::HangUpHalfway: {
            ReadBody(client, m_received.contentLength / 2);
            linger reset{1, 0}; // close with a reset, as a crashed server would
            setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof(reset));
            break;
        }
        case EServerBehaviour::PauseForCancel:
            ReadBody(client, kPauseAfterBytes);
            SetEvent(m_paused.Get());
            WaitForSingleObject(m_resume.Get(), kWaitMs);
            ReadBody(client, m_received.contentLength); // until the client gives up
            break;
        }
    }
    closesocket(client);
}

bool CLoopbackServer::ReadHead(SOCKET client)
{
    std::string data;
    char block[4096];
    size_t end = std::string::npos;
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > 64 * 1024 || !WaitReadable(client, kWaitMs))
            return false;
        const int got = recv(client, block, sizeof(block), 0);
        if (got <= 0)
            return false;
        data.append(block, static_cast<size_t>(got));
    }
    m_received.head = data.substr(0, end + 4);
    m_pending = data.substr(end + 4);
    const std::string lowered = Lowered(m_received.head);
    const size_t at = lowered.find("\r\ncontent-length:");
    if (at != std::string::npos)
        m_received.contentLength = std::stoul(lowered.substr(at + 17));
    return true;
}

bool CLoopbackServer::ReadBody(SOCKET client, size_t upTo)
{
    if (!m_pending.empty()) {
        m_received.body += m_pending;
        m_pending.clear();
    }
    std::string block(64 * 1024, '\0');
    while (m_received.body.size() < upTo) {
        if (!WaitReadable(client, kWaitMs))
            return false;
        const size_t want = std::min(block.size(), upTo - m_received.body.size());
        const int got = recv(client, block.data(), static_cast<int>(want), 0);
        if (got <= 0)
            return false;
        m_received.body.append(block.data(), static_cast<size_t>(got));
    }
    return true;
}

void CLoopbackServer::Answer(SOCKET client, const char* status, const std::string& json)
{
    const std::string answer = std::string("HTTP/1.1 ") + status +
                               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(json.size()) +
                               "\r\nConnection: close\r\n\r\n" + json;
    send(client, answer.data(), static_cast<int>(answer.size()), 0);
    shutdown(client, SD_SEND);
}

} // namespace uploadtest
