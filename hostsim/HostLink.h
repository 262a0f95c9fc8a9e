#pragma once
// The host's end of a real connection: it moves the data bytes between a file descriptor and a
// host side (a transfer engine, the service's dialogue), one turn per Pump, and can shape the line
// like a modem link (a rate in bits per second, ten bits a byte, and a delay each way). CTelnetHost
// serves a telnet client; CPtyHost serves the far end of a pseudo-terminal pair.
#include "hostsim/HostSide.h"
#include "hostsim/PtyPair.h"
#include "platform/base/Types.h"
#include <deque>
#include <string>

class CHostLink {
public:
    CHostLink() = default;
    virtual ~CHostLink();
    CHostLink(const CHostLink&) = delete;
    CHostLink& operator=(const CHostLink&) = delete;

    // The host whose bytes travel the link (not owned; may change between transfers).
    void SetHost(CHostSide* host) { m_pHost = host; }
    // 0 bps: no rate limit. Both directions are shaped alike.
    void SetShaping(DWORD bitsPerSecond, DWORD delayMs);
    // One turn: takes what has arrived, runs the host, sends what is due; waits up to waitMs for
    // the descriptor first.
    void Pump(int waitMs = 1);
    BOOL IsReady() const { return m_fd >= 0; }
    const std::string& GetError() const { return m_strError; }
    // Bytes the client sent that reached the host, data and commands alike.
    size_t GetReceivedCount() const { return m_nReceived; }
    // TRUE once the link was closed because its host wanted it.
    BOOL IsClosedByHost() const { return m_bClosedByHost; }

protected:
    // The bytes from the client as they came off the line; a telnet host filters them first.
    virtual void TakeFromClient(const std::string& bytes);
    // The host's data bytes as they go on the line; a telnet host doubles IAC.
    virtual std::string Encode(const std::string& data) { return data; }
    // What a subclass sends of its own (negotiation answers).
    void SendRaw(const std::string& bytes);
    void Deliver(const std::string& data);
    virtual void BeforeTurn() {}
    void CloseFd();

    int m_fd = -1;
    // The descriptor reports a hang-up while no caller has the line: the link waits for the next.
    BOOL m_bHangUpIsIdle = FALSE;
    std::string m_strError;

private:
    struct Timed {
        DWORD due;
        char byte;
    };
    void Shape(std::deque<Timed>& queue, double& wireFree, const std::string& bytes);
    static std::string TakeDue(std::deque<Timed>& queue, DWORD now);
    void ReadFd(int waitMs);
    void HungUp();
    void WriteFd();

    CHostSide* m_pHost = nullptr;
    BOOL m_bClosedByHost = FALSE;
    DWORD m_dwBitsPerSecond = 0;
    DWORD m_dwDelayMs = 0;
    std::deque<Timed> m_toClient;
    std::deque<Timed> m_fromClient;
    double m_toClientWireFree = 0;
    double m_fromClientWireFree = 0;
    std::string m_unwritten;
    size_t m_nReceived = 0;
    BOOL m_bHungUp = FALSE;
};

// The far end of a pseudo-terminal (CPtyPair): the program opens "a" as its COM port.
class CPtyHost : public CHostLink {
public:
    explicit CPtyHost(const std::string& folder);
    ~CPtyHost() override;
    std::string PortPath() const { return m_pair.PortPath(); }
    // From now on the host sees the program close its port (HangUp) and the link waits for the
    // next opening; what was on its way to the program is dropped.
    void DetectHangUps();

private:
    CPtyPair m_pair;
};
