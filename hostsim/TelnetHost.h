#pragma once
// A telnet server on 127.0.0.1 for the host's side of a transfer: it listens on a free port, takes
// one client, answers the client's option negotiation as the service's hosts do (BINARY both ways
// and SUPPRESS-GO-AHEAD accepted, every other option refused), and undoubles and doubles IAC.
#include "hostsim/HostLink.h"

class CTelnetHost : public CHostLink {
public:
    enum : BYTE { IAC = 0xFF, DONT = 0xFE, DO = 0xFD, WONT = 0xFC, WILL = 0xFB, SB = 0xFA, SE = 0xF0 };
    enum : BYTE { TRANSMIT_BINARY = 0, SUPPRESS_GO_AHEAD = 3 };

    // Port 0: any free one. A given port is taken again at once after an earlier session.
    explicit CTelnetHost(unsigned short port = 0);
    ~CTelnetHost() override;

    unsigned short Port() const { return m_port; }
    BOOL IsAccepted() const { return m_fd >= 0; }
    // The options as negotiated: the host sends (WILL) or the client sends (the client's WILL).
    BOOL HostSends(BYTE option) const { return m_bHostWill[option]; }
    BOOL ClientSends(BYTE option) const { return m_bClientWill[option]; }

protected:
    void BeforeTurn() override;
    void TakeFromClient(const std::string& bytes) override;
    std::string Encode(const std::string& data) override;

private:
    enum State { sData, sIac, sCommand, sSub, sSubIac };
    static BOOL Accepted(BYTE option) { return option == TRANSMIT_BINARY || option == SUPPRESS_GO_AHEAD; }
    void Answer(BYTE command, BYTE option);
    void SendCommand(BYTE command, BYTE option);

    int m_listener = -1;
    unsigned short m_port = 0;
    State m_state = sData;
    BYTE m_command = 0;
    BOOL m_bHostWill[256] = {};
    BOOL m_bClientWill[256] = {};
};
