// The tests' file server.
#include "tests/shell/titlenav/HttpFileServer.h"

#include <ws2tcpip.h>

namespace titlenavtest {

// Serves one request on a loopback port and keeps its first line for the test. The constructor
// listens and starts the thread; Serve accepts one client, reads the request head, then sends the
// fixed answer or endless blocks. RequestLine and the destructor join that thread before the
// result or the members are touched.
CHttpFileServer::CHttpFileServer(int status, std::string body) : m_status(status), m_body(std::move(body))
{
    Listen();
}

CHttpFileServer::CHttpFileServer(SEndless) : m_status(200), m_endless(true)
{
    Listen();
}

void CHttpFileServer::Listen()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port is left at 0, so the system picks a free one and getsockname reads it back for Url.
    // Tests running side by side do not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || listen(m_listener, 1) != 0) {
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        // The invalid socket makes IsListening false. No thread is started then.
        m_listener = INVALID_SOCKET;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CHttpFileServer::~CHttpFileServer()
{
    // The flag is set before the join, or an endless answer could keep the thread running for as
    // long as the client reads.
    m_stop = true;
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener); // wakes an accept that still waits
    if (m_thread.joinable())
        m_thread.join();
    WSACleanup();
}

std::wstring CHttpFileServer::Url(const std::wstring& path) const
{
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + path;
}

std::string CHttpFileServer::RequestLine()
{
    // Joining first means the serving thread no longer writes the string. It blocks until the
    // request is served or a wait runs out.
    if (m_thread.joinable())
        m_thread.join();
    return m_requestLine;
}

void CHttpFileServer::Serve()
{
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(m_listener, &ready);
    timeval wait{20, 0};
    // Gives up after 20 seconds without a client. Winsock ignores the first argument.
    if (select(0, &ready, nullptr, nullptr, &wait) != 1)
        return;
    SOCKET client = accept(m_listener, nullptr, nullptr);
    if (client == INVALID_SOCKET)
        return;
    DWORD timeout = 20000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    std::string head;
    char buffer[4096];
    // The head may arrive in several pieces, so it is gathered until the blank line that ends it.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const int got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<size_t>(got));
    }
    m_requestLine = head.substr(0, head.find("\r\n"));
    if (m_endless) {
        SendEndlessly(client);
        closesocket(client);
        return;
    }
    const std::string reason = m_status == 200 ? "OK" : "Not Found";
    const std::string answer =
        "HTTP/1.1 " + std::to_string(m_status) + " " + reason +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(m_body.size()) +
        "\r\nConnection: close\r\n\r\n" + m_body;
    // send may take less than offered, so the rest is offered again.
    for (size_t sent = 0; sent < answer.size();) {
        const int put = send(client, answer.data() + sent, static_cast<int>(answer.size() - sent), 0);
        if (put <= 0)
            break;
        sent += static_cast<size_t>(put);
    }
    // Ends the sending side, then reads until the client closes, because closing with unread data
    // could reset the connection and lose the answer.
    shutdown(client, SD_SEND);
    while (recv(client, buffer, sizeof(buffer), 0) > 0) {
    }
    closesocket(client);
}

void CHttpFileServer::SendEndlessly(SOCKET client)
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 1073741824"
                             "\r\nConnection: close\r\n\r\n";
    if (send(client, head.data(), static_cast<int>(head.size()), 0) <= 0)
        return;
    // 4096 bytes every 20 milliseconds is about 200 KB a second, so the promised gigabyte is far
    // from reached in a test.
    const std::string block(4096, 'z');
    while (!m_stop && send(client, block.data(), static_cast<int>(block.size()), 0) > 0)
        Sleep(20);
}

} // namespace titlenavtest
