/*
 * Puts a telnet layer between one TCP client and the simulated host. The constructor opens the
 * listener, BeforeTurn trades it for the client's socket, and TakeFromClient strips the protocol
 * from what arrives and delivers the rest. Encode does the reverse for data going out. The
 * parser's state lives in members, so a sequence may be split between chunks.
 */
#include "hostsim/TelnetHost.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CTelnetHost::CTelnetHost(unsigned short port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    const int reuse = 1;
    if (m_listener >= 0)
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    // The chain stops at the first call that fails, so errno belongs to that call. getsockname
    // reads back the port the system chose when 0 was asked for.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 1) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        m_strError = std::string("cannot listen: ") + std::strerror(errno);
        return;
    }
    m_port = ntohs(address.sin_port);
}

CTelnetHost::~CTelnetHost()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

// One client only: the listener closes once it has come.
void CTelnetHost::BeforeTurn()
{
    if (m_fd >= 0 || m_listener < 0)
        return;
    // The listener does not block, so with nobody waiting this fails at once and the next turn
    // tries again.
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0)
        return;
    m_fd = client;
    ::close(m_listener);
    // Keeps the destructor from closing the descriptor a second time.
    m_listener = -1;
}

void CTelnetHost::TakeFromClient(const std::string& bytes)
{
    std::string data;
    for (char c : bytes) {
        const BYTE b = BYTE(c);
        switch (m_state) {
        case sData:
            if (b == IAC)
                m_state = sIac;
            else
                data += c;
            break;
        case sIac:
            m_state = sData;
            if (b == IAC)
                data += c;
            else if (b == SB)
                m_state = sSub;
            else if (b >= WILL && b <= DONT) {
                m_command = b;
                m_state = sCommand;
            }
            break; // other commands (NOP, GA ...) carry nothing for the host
        case sCommand:
            m_state = sData;
            Answer(m_command, b);
            break;
        case sSub:
            if (b == IAC)
                m_state = sSubIac;
            break;
        case sSubIac:
            // Only IAC SE ends a subnegotiation, whose content is dropped; a doubled IAC stays
            // inside it.
            m_state = b == SE ? sData : sSub;
            break;
        }
    }
    Deliver(data);
}

// Answers only what changes the state, so that neither side loops on the other's answers.
void CTelnetHost::Answer(BYTE command, BYTE option)
{
    switch (command) {
    case DO:
        if (!Accepted(option))
            SendCommand(WONT, option);
        else if (!m_bHostWill[option]) {
            m_bHostWill[option] = TRUE;
            SendCommand(WILL, option);
        }
        break;
    case DONT:
        if (m_bHostWill[option]) {
            m_bHostWill[option] = FALSE;
            SendCommand(WONT, option);
        }
        break;
    case WILL:
        if (!Accepted(option))
            SendCommand(DONT, option);
        else if (!m_bClientWill[option]) {
            m_bClientWill[option] = TRUE;
            SendCommand(DO, option);
        }
        break;
    case WONT:
        if (m_bClientWill[option]) {
            m_bClientWill[option] = FALSE;
            SendCommand(DONT, option);
        }
        break;
    }
}

void CTelnetHost::SendCommand(BYTE command, BYTE option)
{
    // Sent with an explicit length, since option 0 is a NUL byte. The leading IAC must stay
    // single, so this does not pass through Encode.
    const char bytes[] = {char(IAC), char(command), char(option)};
    SendRaw(std::string(bytes, sizeof bytes));
}

std::string CTelnetHost::Encode(const std::string& data)
{
    std::string out;
    out.reserve(data.size());
    for (char c : data) {
        out += c;
        // The data bytes 41 FF go out as 41 FF FF.
        if (BYTE(c) == IAC)
            out += c;
    }
    return out;
}
