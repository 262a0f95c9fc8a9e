#pragma once
// A modem on the far end of a pseudo-terminal (the simulated host's modem, CModemSide): it answers
// AT commands and, once it has dialled, plays a scripted host. The program opens the link "a" in
// the given folder; the modem serves the far end on a thread of its own. Destroying it stops both.
#include "hostsim/ModemSide.h"
#include "hostsim/PtyPair.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CModemEmulator {
public:
    // One turn of the host: wait until the caller has sent expect (empty: at once), then send reply.
    struct HostStep {
        std::string expect;
        std::string reply;
    };

    CModemEmulator(const std::string& folder, std::vector<HostStep> hostScript);
    ~CModemEmulator();
    CModemEmulator(const CModemEmulator&) = delete;
    CModemEmulator& operator=(const CModemEmulator&) = delete;

    // Empty once the pseudo-terminal is made; else why not.
    const std::string& StartError() const { return m_pair.StartError(); }
    // The end the program opens.
    std::string PortPath() const { return m_pair.PortPath(); }

    // What the modem answers to a dial ("CONNECT 9600" until set); only CONNECT takes it online.
    void SetDialResult(const std::string& result);

    // Sends bytes from the far end at once, whatever mode the modem is in.
    void Send(const std::string& bytes);
    // The AT commands received so far, without their CR.
    std::vector<std::string> Commands();
    // Every byte received after the connection came up.
    std::string HostReceived();
    // TRUE once the host has played its whole script.
    bool HostDone();
    // Waits (a few seconds at most, so a lost byte fails the test instead of hanging it) until the
    // condition holds.
    static bool WaitUntil(const std::function<bool()>& condition);

private:
    void Serve();
    void Take(const char* bytes, size_t n);
    void PlayHost();
    void WriteAll(const std::string& bytes);

    CPtyPair m_pair;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex;
    std::vector<HostStep> m_script;
    size_t m_nextStep = 0;
    size_t m_stepStart = 0; // where in m_hostReceived the current step's expectation is looked for
    CModemSide m_modem;
    std::string m_hostReceived;
};
