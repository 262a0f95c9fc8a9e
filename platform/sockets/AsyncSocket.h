#pragma once
// The class library's asynchronous socket on a non-blocking POSIX socket. Its notifications come
// from the message loop, which watches the descriptor: OnConnect once the connection is made or
// refused, OnReceive when data is there (again only after Receive was called), OnSend when the
// socket can take data (after connecting, and after a send that would have blocked), OnClose when
// the peer closed or the connection broke. A host name is looked up away from the UI thread; its
// outcome arrives through the loop too.
#include "platform/base/CObject.h"
#include "platform/sockets/WinSock.h"

#include <memory>

// Starts the socket layer (always available here); FALSE would mean no TCP/IP.
BOOL AfxSocketInit();

class CAsyncSocket : public CObject {
public:
    CAsyncSocket();
    ~CAsyncSocket() override;
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // Only stream sockets on any local port (0) are made; events is a set of FD_* flags.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM_TYPE,
                long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                const char* lpszSocketAddress = nullptr);
    // FALSE with WSAEWOULDBLOCK while the connection is being made; OnConnect then tells.
    BOOL Connect(const char* lpszHostAddress, UINT nHostPort);
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    virtual void Close();
    static int GetLastError() { return WSAGetLastError(); }
    SOCKET m_hSocket = INVALID_SOCKET;

    // Tests: a listening socket of the same kind's descriptor is adopted as a connected one.
    BOOL AttachConnected(int fd, long lEvent = FD_READ | FD_WRITE | FD_CLOSE);

protected:
    virtual void OnReceive(int nErrorCode) { (void)nErrorCode; }
    virtual void OnSend(int nErrorCode) { (void)nErrorCode; }
    virtual void OnOutOfBandData(int nErrorCode) { (void)nErrorCode; }
    virtual void OnAccept(int nErrorCode) { (void)nErrorCode; }
    virtual void OnConnect(int nErrorCode) { (void)nErrorCode; }
    virtual void OnClose(int nErrorCode) { (void)nErrorCode; }

private:
    struct Lookup;
    void Watch();
    void Unwatch();
    bool HasDataLeft() const;
    void Ready(short revents);
    void FinishLookup();
    void StartConnect(const void* address, unsigned length);
    int Fd() const { return m_hSocket == INVALID_SOCKET ? -1 : int(m_hSocket); }

    long m_lEvents = 0;
    bool m_bConnecting = false;
    bool m_bConnected = false;
    bool m_bReadArmed = true;   // FD_READ is told once until the next Receive
    bool m_bWriteArmed = false; // FD_WRITE is told after connecting and after a blocked send
    bool m_bClosedTold = false;
    bool m_bWatched = false; // the descriptor has its registration with the message loop
    UINT m_nPort = 0;
    std::shared_ptr<Lookup> m_lookup;
};
