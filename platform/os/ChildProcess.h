#pragma once
// A program run from an argument list (no shell), for the system services this platform carries
// out through configured commands. Its standard input gets the given bytes, so secrets never
// appear in its arguments or environment; its output goes nowhere. Its end can be awaited without
// blocking: the end descriptor becomes readable when the program has ended.
#include <string>
#include <vector>

class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // false when the program could not be started (then ExitCode says 127).
    bool Start(const std::vector<std::string>& argv, const std::string& input);
    bool IsRunning() const { return m_pid > 0; }
    // true once the program has ended; its exit status then (a signal counts as 128 + the signal).
    bool Finished(int* exitCode = nullptr);
    int ExitCode() const { return m_exitCode; }
    // Readable once the program has ended; -1 when none runs.
    int EndDescriptor() const { return m_pidfd; }
    // Ends a program that still runs, and waits for it.
    void Terminate();

private:
    int m_pid = -1;
    int m_pidfd = -1;
    int m_exitCode = -1;
};

// A configured command line as its arguments: blanks separate them, double quotes keep blanks in
// one, and nothing else is special (no shell ever sees it).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
