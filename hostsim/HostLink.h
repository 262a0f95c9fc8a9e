#pragma once
// The host's end of a real connection for end-to-end transfers: it moves the data bytes between a
// file descriptor and a CBPlusHost, one turn per Pump, and can shape the line like a modem link (a
// rate in bits per second, ten bits a byte, and a delay each way). CTelnetHost serves a telnet
// client; CPtyHost serves the far end of a pseudo-terminal pair.
#include "platform/base/Types.h"
#include <deque>
#include <string>

class CBPlusHost;

class CHostLink {
public:
    CHostLink() = default;
    virtual ~CHostLink();
    CHostLink(const CHostLink&) = delete;
    CHostLink& operator=(const CHostLink&) = delete;

    // The host whose bytes travel the link (not owned; may change between transfers).
    void SetHost(CBPlusHost* host) { m_pHost = host; }
    // 0 bps: no rate limit. Both directions are shaped alike.
    void SetShaping(DWORD bitsPerSecond, DWORD delayMs);
    // One turn: takes what has arrived, runs the host, sends what is due; waits up to waitMs for
    // the descriptor first.
    void Pump(int waitMs = 1);
    BOOL IsReady() const { return m_fd >= 0; }
    const std::string& GetError() const { return m_strError; }
    // Bytes the client sent that reached the host, data and commands alike.
    size_t GetReceivedCount() const { return m_nReceived; }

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
    std::string m_strError;

private:
    struct Timed {
        DWORD due;
        char byte;
    };
    void Shape(std::deque<Timed>& queue, double& wireFree, const std::string& bytes);
    static std::string TakeDue(std::deque<Timed>& queue, DWORD now);
    void ReadFd(int waitMs);
    void WriteFd();

    CBPlusHost* m_pHost = nullptr;
    DWORD m_dwBitsPerSecond = 0;
    DWORD m_dwDelayMs = 0;
    std::deque<Timed> m_toClient;
    std::deque<Timed> m_fromClient;
    double m_toClientWireFree = 0;
    double m_fromClientWireFree = 0;
    std::string m_unwritten;
    size_t m_nReceived = 0;
};

// The far end of a pseudo-terminal pair that socat joins: links "a" and "b" in the folder; the
// program opens "a", the host serves "b". Destroying it stops socat.
class CPtyHost : public CHostLink {
public:
    explicit CPtyHost(const std::string& folder);
    ~CPtyHost() override;
    std::string PortPath() const { return m_folder + "/a"; }

private:
    std::string m_folder;
    int m_socat = -1;
};
