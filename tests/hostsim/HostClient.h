#pragma once
// A scripted client for the simulated host: it writes what a step sends, turns the host's link on
// this thread, and collects what comes back. Waits run on the real clock and give up after a few
// seconds, so a lost byte fails a test instead of hanging it.
#include "hostsim/HostLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

class CHostClient {
public:
    static constexpr long kGiveUpMs = 3000;
    // After the expected bytes, how long to look for more that should not be there.
    static constexpr long kSettleMs = 30;

    CHostClient(CHostLink& link, int fd) : m_link(link), m_fd(fd) {}
    ~CHostClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CHostClient(const CHostClient&) = delete;
    CHostClient& operator=(const CHostClient&) = delete;

    static int ConnectLoopback(unsigned short port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void Send(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0 && errno != EAGAIN && errno != EINTR)
                return;
            done += n > 0 ? size_t(n) : 0;
            Turn(1);
        }
    }
    // Everything that arrives until the text has (or the time is up), and a moment after it.
    std::string ReadUntil(const std::string& text)
    {
        std::string got;
        const long giveUp = NowMs() + kGiveUpMs;
        while (got.find(text) == std::string::npos && !m_bClosed && NowMs() < giveUp)
            Collect(got);
        const long settle = NowMs() + kSettleMs;
        while (!m_bClosed && NowMs() < settle)
            Collect(got);
        return got;
    }
    // What arrives within the span.
    std::string ReadFor(long ms)
    {
        std::string got;
        const long end = NowMs() + ms;
        while (!m_bClosed && NowMs() < end)
            Collect(got);
        return got;
    }
    // Sends the line with CR and returns the answer, which ends with the text.
    std::string Exchange(const std::string& line, const std::string& until)
    {
        Send(line + "\r");
        return ReadUntil(until);
    }
    // Waits until the host has closed the connection; the milliseconds it took, or -1.
    long WaitClosed()
    {
        const long start = NowMs();
        std::string ignored;
        while (!m_bClosed && NowMs() - start < kGiveUpMs)
            Collect(ignored);
        return m_bClosed ? NowMs() - start : -1;
    }
    bool IsClosed() const { return m_bClosed; }

    static long NowMs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec * 1000 + now.tv_nsec / 1000000;
    }

private:
    void Turn(int waitMs) { m_link.Pump(waitMs); }
    void Collect(std::string& got)
    {
        Turn(1);
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, 1) <= 0)
            return;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, size_t(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            m_bClosed = true;
    }

    CHostLink& m_link;
    int m_fd;
    bool m_bClosed = false;
};
