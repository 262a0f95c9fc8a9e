/*
 * Carries bytes between a descriptor and a host in turns driven by Pump. Bytes read are queued
 * with a due time, delivered to the host when due, and the host's output takes the same way back
 * through a second queue. Due output waits in m_unwritten until the descriptor accepts it. An m_fd
 * of -1 means the link is closed.
 */
#include "hostsim/HostLink.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {
// An asynchronous line sends a start and a stop bit with each byte.
constexpr double kBitsPerByte = 10.0;
} // namespace

CHostLink::~CHostLink()
{
    CloseFd();
}

// Setting -1 makes a second call do nothing, which matters because both ~CPtyHost and ~CHostLink
// call this.
void CHostLink::CloseFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Bytes already queued keep their old due times.
void CHostLink::SetShaping(DWORD bitsPerSecond, DWORD delayMs)
{
    m_dwBitsPerSecond = bitsPerSecond;
    m_dwDelayMs = delayMs;
}

void CHostLink::Pump(int waitMs)
{
    BeforeTurn();
    // With no descriptors, poll is a plain sleep, so a caller's loop does not spin on a closed
    // link.
    if (m_fd < 0) {
        ::poll(nullptr, 0, waitMs);
        return;
    }
    ReadFd(waitMs);
    if (m_bHungUp)
        return;
    const DWORD now = GetTickCount();
    const std::string arrived = TakeDue(m_fromClient, now);
    if (!arrived.empty())
        TakeFromClient(arrived);
    // The host polls after it has received this turn's bytes, so its answer can be queued in the
    // same turn.
    if (m_pHost) {
        m_pHost->Poll();
        const std::string out = m_pHost->TakeOutput();
        if (!out.empty())
            SendRaw(Encode(out));
    }
    m_unwritten += TakeDue(m_toClient, now);
    WriteFd();
    // Waits for both buffers to empty so the host's last words get out. WriteFd may have closed
    // the link on an error, which must not count as closed by the host.
    if (m_pHost && m_pHost->WantsClose() && m_fd >= 0 && m_unwritten.empty() && m_toClient.empty()) {
        CloseFd();
        m_bClosedByHost = TRUE;
    }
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

// Bypasses Encode, so the bytes must be in line form already. Sharing the queue with host data
// keeps the sending order.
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
        // The max stops an idle wire from saving up time. At 2400 bps a byte takes 4.17 ms: from
        // 1000 with a delay of 100, two bytes fall due at 1104 and 1108. The double keeps the
        // fractions from being lost byte by byte.
        wireFree = std::max(wireFree, now) + byteMs;
        queue.push_back({DWORD(wireFree) + m_dwDelayMs, c});
    }
}

std::string CHostLink::TakeDue(std::deque<Timed>& queue, DWORD now)
{
    std::string due;
    // The signed difference tells early from late: now 1000 and due 1004 give -4, so the byte
    // stays.
    while (!queue.empty() && LONG(now - queue.front().due) >= 0) {
        due += queue.front().byte;
        queue.pop_front();
    }
    return due;
}

void CHostLink::ReadFd(int waitMs)
{
    pollfd ready{m_fd, POLLIN, 0};
    const int events = ::poll(&ready, 1, waitMs);
    if (!(ready.revents & POLLHUP))
        m_bHungUp = FALSE; // the port is open again
    if (events <= 0)
        return;
    // With POLLIN also set there is still data to read before the hang-up counts.
    if (m_bHangUpIsIdle && (ready.revents & POLLHUP) && !(ready.revents & POLLIN)) {
        HungUp();
        ::poll(nullptr, 0, waitMs); // the hang-up stays reported until the next opening
        return;
    }
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        Shape(m_fromClient, m_fromClientWireFree, std::string(buffer, size_t(n)));
    } else if (m_bHangUpIsIdle && n < 0 && errno == EIO) {
        HungUp(); // the terminal end was closed with data still unread
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        // EAGAIN and EINTR do not get here; the next turn simply reads again.
        m_strError = n == 0 ? "the client closed the connection" : std::strerror(errno);
        CloseFd();
    }
}

// What was on its way to the caller is dropped: no one will read it.
void CHostLink::HungUp()
{
    // The hang-up is seen again on later turns, but the host must be told once per hang-up.
    if (m_bHungUp)
        return;
    m_bHungUp = TRUE;
    m_toClient.clear();
    m_unwritten.clear();
    if (m_pHost)
        m_pHost->HangUp();
}

void CHostLink::WriteFd()
{
    while (m_fd >= 0 && !m_unwritten.empty()) {
        const ssize_t n = ::write(m_fd, m_unwritten.data(), m_unwritten.size());
        // What was not accepted stays in m_unwritten for the next turn.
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

CPtyHost::CPtyHost(const std::string& folder) : m_pair(folder)
{
    m_strError = m_pair.StartError();
    m_fd = m_pair.ReleaseFd();
}

CPtyHost::~CPtyHost()
{
    // Closes the descriptor while m_pair still exists; the base destructor would run after m_pair
    // is gone.
    CloseFd();
}

void CPtyHost::DetectHangUps()
{
    m_pair.ReleaseHold();
    m_bHangUpIsIdle = TRUE;
}
