#pragma once
// A modem on the far end of a pseudo-terminal pair that socat joins: it answers AT commands and,
// once it has dialled, plays a scripted host. It starts socat itself (links "a" and "b" in the
// given folder; the program opens "a") and serves "b" on a thread of its own. Destroying it stops
// both.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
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

    // Empty once socat runs and the far end is open; else why not.
    const std::string& StartError() const { return m_startError; }
    // The end the program opens.
    std::string PortPath() const { return m_folder + "/a"; }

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
    void StartSocat();
    void Serve();
    void Take(const char* bytes, size_t n);
    void TakeCommandByte(char c);
    void Answer(const std::string& command);
    void PlayHost();
    void WriteAll(const std::string& bytes);

    std::string m_folder;
    std::string m_startError;
    pid_t m_socat = -1;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex;
    std::vector<HostStep> m_script;
    size_t m_nextStep = 0;
    size_t m_stepStart = 0; // where in m_hostReceived the current step's expectation is looked for
    bool m_online = false;
    std::string m_commandLine;
    std::vector<std::string> m_commands;
    std::string m_hostReceived;
};
