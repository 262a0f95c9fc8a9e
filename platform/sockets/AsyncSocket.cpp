/*
 * Gives a program event-style Winsock sockets on top of non-blocking TCP descriptors and a
 * poll-driven loop. Create makes the descriptor, Connect starts the connection (a host name first
 * goes to a look-up thread), and Watch turns the state flags into the poll events wanted. The loop
 * calls back into Ready, which updates the flags and then calls OnConnect, OnReceive, OnSend or
 * OnClose. Read and write notices are one-shot: each is disarmed before its callback, and a
 * Receive, or a Send that would block, arms it again.
 */
#include "platform/sockets/AsyncSocket.h"

#include "platform/win/Readiness.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// One value per thread, so a failure on one thread does not change what another reads. A
// successful Send or Receive does not reset it.
thread_local int g_lastError = 0;

// EPIPE joins ECONNRESET because sends suppress SIGPIPE, which leaves EPIPE as the sign that the
// connection is gone. An errno not listed comes out as WSAEINVAL.
int WsaErrorOf(int error)
{
    switch (error) {
    case 0:
        return 0;
    case EAGAIN:
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case EALREADY:
        return WSAEALREADY;
    case EINTR:
        return WSAEINTR;
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTDOWN:
        return WSAEHOSTDOWN;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

int Fail(int wsaError)
{
    g_lastError = wsaError;
    return SOCKET_ERROR;
}

// MSG_DONTWAIT keeps the call from blocking the loop, and MSG_NOSIGNAL keeps a send to a closed
// peer from killing the process. Bits of nFlags other than the two tested here are dropped.
int SystemFlags(int nFlags)
{
    int flags = MSG_DONTWAIT | MSG_NOSIGNAL;
    if (nFlags & MSG_OOB_FLAG)
        flags |= MSG_OOB;
    if (nFlags & MSG_DONTROUTE_FLAG)
        flags |= MSG_DONTROUTE;
    return flags;
}

} // namespace

int WSAGetLastError()
{
    return g_lastError;
}

void WSASetLastError(int error)
{
    g_lastError = error;
}

BOOL AfxSocketInit()
{
    return TRUE;
}

// A host name being looked up on a thread of its own; the thread tells the loop through a socket
// pair when it is done. It keeps the record alive, so a socket closed meanwhile just forgets it.
struct CAsyncSocket::Lookup {
    // wake[0] is the loop's end, closed by FinishLookup or Close; wake[1] belongs to the thread,
    // which closes it after its one byte.
    int wake[2] = {-1, -1};
    std::string host;
    // Written by the thread before it sends the wake byte and read by the loop only after that
    // byte, so no lock is needed.
    bool found = false;
    sockaddr_in address{};
};

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket()
{
    Close();
}

// Accepts stream sockets only, and only while no descriptor is held. Nothing is watched yet: Watch
// first runs when a connection is started.
BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, const char* lpszSocketAddress)
{
    if (m_hSocket != INVALID_SOCKET || nSocketType != SOCK_STREAM_TYPE) {
        g_lastError = WSAEINVAL;
        return FALSE;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        g_lastError = WsaErrorOf(errno);
        return FALSE;
    }
    if (nSocketPort || lpszSocketAddress) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(uint16_t(nSocketPort));
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        if ((lpszSocketAddress && inet_pton(AF_INET, lpszSocketAddress, &local.sin_addr) != 1) ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            g_lastError = lpszSocketAddress ? WSAEINVAL : WsaErrorOf(errno);
            ::close(fd);
            return FALSE;
        }
    }
    m_hSocket = SOCKET(fd);
    m_lEvents = lEvent;
    m_bConnecting = m_bConnected = m_bClosedTold = false;
    m_bReadArmed = true;
    m_bWriteArmed = false;
    return TRUE;
}

// Takes over a descriptor that is already connected; on success Close will close it, on FALSE it
// stays with the caller. Both notices are armed, so OnSend comes without a Send having blocked
// first.
BOOL CAsyncSocket::AttachConnected(int fd, long lEvent)
{
    if (m_hSocket != INVALID_SOCKET || fd < 0)
        return FALSE;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_hSocket = SOCKET(fd);
    m_lEvents = lEvent;
    m_bConnected = true;
    m_bConnecting = m_bClosedTold = false;
    m_bReadArmed = m_bWriteArmed = true;
    Watch();
    return TRUE;
}

// Never returns TRUE: a connection under way gives FALSE with WSAEWOULDBLOCK, and the outcome
// comes through OnConnect. Any other error means that no attempt is running.
BOOL CAsyncSocket::Connect(const char* lpszHostAddress, UINT nHostPort)
{
    if (m_hSocket == INVALID_SOCKET || !lpszHostAddress || m_bConnecting || m_bConnected || m_lookup) {
        g_lastError = m_hSocket == INVALID_SOCKET ? WSAENOTSOCK : WSAEINVAL;
        return FALSE;
    }
    m_nPort = nHostPort;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(nHostPort));
    if (inet_pton(AF_INET, lpszHostAddress, &address.sin_addr) == 1) {
        StartConnect(&address, sizeof address);
        if (!m_bConnecting)
            return FALSE; // refused at once; the error is set
        g_lastError = WSAEWOULDBLOCK;
        return FALSE;
    }
    auto lookup = std::make_shared<Lookup>();
    lookup->host = lpszHostAddress;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, lookup->wake) != 0) {
        g_lastError = WsaErrorOf(errno);
        return FALSE;
    }
    // A set m_lookup makes a second Connect fail until the look-up ends, and lets Close cancel the
    // wait.
    m_lookup = lookup;
    WatchDescriptor(lookup->wake[0], POLLIN, [this](int, short) { FinishLookup(); });
    std::thread([lookup] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        if (::getaddrinfo(lookup->host.c_str(), nullptr, &hints, &result) == 0 && result) {
            // The hints ask for AF_INET only, so the first result is a sockaddr_in. Its port is
            // still unset; FinishLookup fills it in from m_nPort.
            lookup->address = *reinterpret_cast<sockaddr_in*>(result->ai_addr);
            lookup->found = true;
        }
        if (result)
            ::freeaddrinfo(result);
        const char done = 1;
        (void)::send(lookup->wake[1], &done, 1, MSG_NOSIGNAL);
        ::close(lookup->wake[1]);
    }).detach();
    g_lastError = WSAEWOULDBLOCK;
    return FALSE;
}

void CAsyncSocket::FinishLookup()
{
    // Moved out first, so m_lookup is already empty when OnConnect runs and the callback may call
    // Connect again.
    std::shared_ptr<Lookup> lookup = std::move(m_lookup);
    UnwatchDescriptor(lookup->wake[0]);
    ::close(lookup->wake[0]);
    if (!lookup->found) {
        // As the blocking look-up of the design had it: a name that cannot be resolved.
        OnConnect(WSAEINVAL);
        return;
    }
    sockaddr_in address = lookup->address;
    address.sin_port = htons(uint16_t(m_nPort));
    StartConnect(&address, sizeof address);
    if (!m_bConnecting)
        OnConnect(g_lastError);
}

// Reports through m_bConnecting: still false afterwards means that the attempt failed and
// g_lastError holds the reason.
void CAsyncSocket::StartConnect(const void* address, unsigned length)
{
    if (::connect(Fd(), static_cast<const sockaddr*>(address), socklen_t(length)) == 0 ||
        errno == EINPROGRESS) {
        m_bConnecting = true; // told by the loop, also when it is made at once
        Watch();
        return;
    }
    g_lastError = WsaErrorOf(errno);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (!m_bConnected)
        return Fail(WSAENOTCONN);
    const ssize_t sent = ::send(Fd(), lpBuf, size_t(std::max(nBufLen, 0)), SystemFlags(nFlags));
    if (sent >= 0)
        return int(sent);
    const int error = WsaErrorOf(errno);
    if (error == WSAEWOULDBLOCK && !m_bWriteArmed) {
        m_bWriteArmed = true; // OnSend tells when there is room again
        Watch();
    }
    return Fail(error);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (!m_bConnected)
        return Fail(WSAENOTCONN);
    const ssize_t got =
        ::recv(Fd(), lpBuf, size_t(std::max(nBufLen, 0)), SystemFlags(nFlags) & ~MSG_NOSIGNAL);
    // errno is translated before Watch runs, since the calls made there could overwrite it.
    const int error = got < 0 ? WsaErrorOf(errno) : 0;
    // Any Receive arms the next notice, even one that failed or read only part of the data. With a
    // 4096-byte buffer and 10000 bytes waiting, 5904 remain, and the check below marks the
    // descriptor ready again.
    if (!m_bReadArmed && !m_bClosedTold) {
        m_bReadArmed = true;
        Watch();
    }
    // After a read that filled the buffer, data left behind is told without a poll.
    if (got > 0 && got == nBufLen && m_bReadArmed && (m_lEvents & FD_READ) && HasDataLeft())
        MarkDescriptorReady(Fd(), POLLIN);
    if (got >= 0)
        return int(got);
    return Fail(error);
}

bool CAsyncSocket::HasDataLeft() const
{
    int pending = 0;
    return ::ioctl(Fd(), FIONREAD, &pending) == 0 && pending > 0;
}

// May be called at any stage and repeatedly. Descriptors are unwatched before being closed,
// because the system may reuse their numbers at once. A look-up thread still running keeps its own
// reference to the record.
void CAsyncSocket::Close()
{
    if (m_lookup) {
        UnwatchDescriptor(m_lookup->wake[0]);
        ::close(m_lookup->wake[0]);
        m_lookup.reset();
    }
    if (m_hSocket == INVALID_SOCKET)
        return;
    Unwatch();
    ::close(Fd());
    m_hSocket = INVALID_SOCKET;
    m_bConnecting = m_bConnected = false;
}

// Must run after each change of the connecting or armed flags, or the loop goes on polling for the
// old events.
void CAsyncSocket::Watch()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    short events = 0;
    if (m_bConnecting)
        events |= POLLOUT;
    if (m_bConnected && m_bReadArmed && (m_lEvents & (FD_READ | FD_CLOSE)))
        events |= POLLIN | POLLRDHUP; // the peer's close tells itself apart from data
    if (m_bConnected && m_bWriteArmed && (m_lEvents & FD_WRITE))
        events |= POLLOUT;
    // Connected with nothing to tell until the program reads or a send blocks: a hang-up would be
    // reported on every poll meanwhile, so nothing is watched for (the registration stays).
    if (m_bConnected && !m_bReadArmed && !m_bWriteArmed)
        events = 0;
    if (m_bWatched) {
        SetDescriptorEvents(Fd(), events);
        return;
    }
    if (events == 0)
        return;
    WatchDescriptor(Fd(), events, [this](int, short revents) { Ready(revents); });
    m_bWatched = true;
}

void CAsyncSocket::Unwatch()
{
    UnwatchDescriptor(Fd());
    m_bWatched = false;
}

// Flags and watch are brought up to date before each callback and no member is touched after it,
// so the callback may itself call Send, Receive or Close.
void CAsyncSocket::Ready(short revents)
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    if (m_bConnecting) {
        if (!(revents & (POLLOUT | POLLERR | POLLHUP)))
            return;
        // A failed attempt also wakes the poll, so SO_ERROR tells the cases apart: 0 means
        // connected.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(Fd(), SOL_SOCKET, SO_ERROR, &error, &size);
        m_bConnecting = false;
        if (error) {
            Unwatch();
            if (m_lEvents & FD_CONNECT)
                OnConnect(WsaErrorOf(error));
            return;
        }
        m_bConnected = true;
        // Gives the program a first OnSend after OnConnect, with no blocked Send needed.
        m_bWriteArmed = true;
        Watch();
        if (m_lEvents & FD_CONNECT)
            OnConnect(0);
        return;
    }
    if (!m_bConnected || m_bClosedTold)
        return;
    // A POLLOUT arriving in the same call is not lost: m_bWriteArmed stays set.
    if ((revents & POLLIN) && !(revents & (POLLRDHUP | POLLHUP | POLLERR)) && m_bReadArmed) {
        m_bReadArmed = false; // data, and the peer has not closed: no probe needed
        Watch();
        if (m_lEvents & FD_READ)
            OnReceive(0);
        return;
    }
    if ((revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) && m_bReadArmed) {
        char probe;
        // Peeking leaves the byte queued, so data is told before the close. If the peer sends 10
        // bytes and closes, got is 1 and OnReceive runs; once Receive has taken all 10, the next
        // probe gives 0 and OnClose(0) follows.
        const ssize_t got = ::recv(Fd(), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got > 0) {
            m_bReadArmed = false;
            Watch();
            if (m_lEvents & FD_READ)
                OnReceive(0);
            return;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            const int error = got == 0 ? 0 : WsaErrorOf(errno);
            // m_bConnected stays set, so a later Receive still reaches recv, while this flag stops
            // it from arming the watch again.
            m_bClosedTold = true;
            m_bReadArmed = m_bWriteArmed = false;
            Unwatch();
            if (m_lEvents & FD_CLOSE)
                OnClose(error);
            return;
        }
    }
    // Also reached when the probe above found neither data nor a close.
    if ((revents & POLLOUT) && m_bWriteArmed) {
        m_bWriteArmed = false;
        Watch();
        if (m_lEvents & FD_WRITE)
            OnSend(0);
    }
}
