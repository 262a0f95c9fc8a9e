/*
 * Gives a test a TCP peer on the loopback address that it drives call by call. The constructor
 * binds and listens, Accept takes the client, and Send and the two receive calls then work on
 * m_client until CloseClient. Accepting and receiving poll first, which is what gives them their
 * time limits. CClosedPort shares BindLoopback but stops before listening.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A TCP socket bound to 127.0.0.1 and a free port; -1 when there is none.
int BindLoopback(unsigned short& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port field asks the kernel to pick a free port, which getsockname then reads back
    // into the same address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

CLoopbackServer::CLoopbackServer()
{
    m_listener = BindLoopback(m_port);
    if (m_listener < 0 || ::listen(m_listener, 4) != 0)
        throw std::runtime_error("no loopback listener");
}

CLoopbackServer::~CLoopbackServer()
{
    CloseClient();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool CLoopbackServer::Accept(int timeoutMs)
{
    pollfd p{m_listener, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
        return false;
    m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
}

bool CLoopbackServer::Send(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has
        // gone into a false return instead of a SIGPIPE, which by default would end the test
        // program.
        const ssize_t sent = ::send(m_client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += size_t(sent);
    }
    return true;
}

std::string CLoopbackServer::ReceiveSome(int timeoutMs, int quietMs)
{
    std::string got;
    int wait = timeoutMs;
    for (;;) {
        pollfd p{m_client, POLLIN, 0};
        if (::poll(&p, 1, wait) != 1)
            return got;
        char buffer[4096];
        const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return got;
        got.append(buffer, size_t(n));
        // With the defaults the first bytes may take 2000 ms to come, but after them a pause of 50
        // ms ends the call.
        wait = quietMs;
    }
}

std::string CLoopbackServer::ReceiveExactly(size_t count, int timeoutMs)
{
    std::string got;
    while (got.size() < count) {
        pollfd p{m_client, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1)
            break;
        char buffer[4096];
        // Bytes beyond count stay in the socket for the next call: for a count of 5000 with 4096
        // already here, at most 904 are asked for.
        const ssize_t n = ::recv(m_client, buffer, std::min(sizeof buffer, count - got.size()), 0);
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
    }
    return got;
}

void CLoopbackServer::CloseClient()
{
    if (m_client >= 0)
        ::close(m_client);
    // Keeps the destructor from closing the same descriptor again.
    m_client = -1;
}

CClosedPort::CClosedPort()
{
    m_fd = BindLoopback(m_port);
    if (m_fd < 0)
        throw std::runtime_error("no loopback port");
}

CClosedPort::~CClosedPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
