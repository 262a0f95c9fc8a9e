#pragma once
// A TCP listener on 127.0.0.1 and a free port, for tests that connect the program's sockets to a
// peer of their own. Blocking calls with time limits, so a test that goes wrong fails instead of
// hanging.
#include <string>

class CLoopbackServer {
public:
    CLoopbackServer();
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    unsigned short Port() const { return m_port; }
    // Waits for the client; false when none came in time.
    bool Accept(int timeoutMs = 5000);
    bool Send(const std::string& bytes);
    // Whatever arrives within the time, up to the first pause of quietMs once something came.
    std::string ReceiveSome(int timeoutMs = 2000, int quietMs = 50);
    // Exactly count bytes, or fewer when the time runs out.
    std::string ReceiveExactly(size_t count, int timeoutMs = 5000);
    void CloseClient();
    int ClientFd() const { return m_client; }

private:
    int m_listener = -1;
    int m_client = -1;
    unsigned short m_port = 0;
};

// A port that refuses connections for as long as this lives: bound, never listening. A port merely
// freed a moment ago can be handed to another test's listener running beside this one, which then
// takes the connection meant to be refused.
class CClosedPort {
public:
    CClosedPort();
    ~CClosedPort();
    CClosedPort(const CClosedPort&) = delete;
    CClosedPort& operator=(const CClosedPort&) = delete;

    unsigned short Port() const { return m_port; }

private:
    int m_fd = -1;
    unsigned short m_port = 0;
};
