#include "hostsim/HostLink.h"

#include "hostsim/BPlusHost.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// An asynchronous line sends a start and a stop bit with each byte.
constexpr double kBitsPerByte = 10.0;
constexpr DWORD kSocatStartMs = 5000;
} // namespace

CHostLink::~CHostLink()
{
    CloseFd();
}

void CHostLink::CloseFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void CHostLink::SetShaping(DWORD bitsPerSecond, DWORD delayMs)
{
    m_dwBitsPerSecond = bitsPerSecond;
    m_dwDelayMs = delayMs;
}

void CHostLink::Pump(int waitMs)
{
    BeforeTurn();
    if (m_fd < 0) {
        ::poll(nullptr, 0, waitMs);
        return;
    }
    ReadFd(waitMs);
    const DWORD now = GetTickCount();
    const std::string arrived = TakeDue(m_fromClient, now);
    if (!arrived.empty())
        TakeFromClient(arrived);
    if (m_pHost) {
        m_pHost->Poll();
        const std::string out = m_pHost->TakeOutput();
        if (!out.empty())
            SendRaw(Encode(out));
    }
    m_unwritten += TakeDue(m_toClient, now);
    WriteFd();
}

void CHostLink::TakeFromClient(const std::string& bytes)
{
    Deliver(bytes);
}

void CHostLink::Deliver(const std::string& data)
{
    m_nReceived += data.size();
    if (m_pHost && !data.empty())
        m_pHost->Receive(data);
}

void CHostLink::SendRaw(const std::string& bytes)
{
    Shape(m_toClient, m_toClientWireFree, bytes);
}

// Each byte leaves when the wire is free and the byte before it has gone, and arrives the delay
// later.
void CHostLink::Shape(std::deque<Timed>& queue, double& wireFree, const std::string& bytes)
{
    const double now = GetTickCount();
    const double byteMs = m_dwBitsPerSecond ? kBitsPerByte * 1000.0 / m_dwBitsPerSecond : 0.0;
    for (char c : bytes) {
        wireFree = std::max(wireFree, now) + byteMs;
        queue.push_back({DWORD(wireFree) + m_dwDelayMs, c});
    }
}

std::string CHostLink::TakeDue(std::deque<Timed>& queue, DWORD now)
{
    std::string due;
    while (!queue.empty() && LONG(now - queue.front().due) >= 0) {
        due += queue.front().byte;
        queue.pop_front();
    }
    return due;
}

void CHostLink::ReadFd(int waitMs)
{
    pollfd ready{m_fd, POLLIN, 0};
    if (::poll(&ready, 1, waitMs) <= 0)
        return;
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        Shape(m_fromClient, m_fromClientWireFree, std::string(buffer, size_t(n)));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        m_strError = n == 0 ? "the client closed the connection" : std::strerror(errno);
        CloseFd();
    }
}

void CHostLink::WriteFd()
{
    while (m_fd >= 0 && !m_unwritten.empty()) {
        const ssize_t n = ::write(m_fd, m_unwritten.data(), m_unwritten.size());
        if (n <= 0) {
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_strError = std::strerror(errno);
                CloseFd();
            }
            return;
        }
        m_unwritten.erase(0, size_t(n));
    }
}

// ---- The pseudo-terminal end ----

CPtyHost::CPtyHost(const std::string& folder) : m_folder(folder)
{
    const std::string a = "pty,raw,echo=0,link=" + m_folder + "/a";
    const std::string b = "pty,raw,echo=0,link=" + m_folder + "/b";
    m_socat = fork();
    if (m_socat < 0) {
        m_strError = "fork failed";
        return;
    }
    if (m_socat == 0) {
        execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // socat makes both links before it starts moving bytes.
    const DWORD start = GetTickCount();
    struct stat info;
    while (::stat((m_folder + "/a").c_str(), &info) != 0 || ::stat((m_folder + "/b").c_str(), &info) != 0) {
        if (waitpid(m_socat, nullptr, WNOHANG) == m_socat) {
            m_socat = -1;
            m_strError = "socat ended (scripts/setup installs it)";
            return;
        }
        if (GetTickCount() - start > kSocatStartMs) {
            m_strError = "socat made no pseudo-terminals";
            return;
        }
        ::poll(nullptr, 0, 5);
    }
    m_fd = ::open((m_folder + "/b").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        m_strError = std::string("cannot open the far end: ") + std::strerror(errno);
}

CPtyHost::~CPtyHost()
{
    CloseFd();
    if (m_socat > 0) {
        kill(m_socat, SIGTERM);
        waitpid(m_socat, nullptr, 0);
    }
}
