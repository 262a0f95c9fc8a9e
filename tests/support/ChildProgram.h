#pragma once
// A program of the build started for a test, its standard output and error on one pipe. It runs in
// a process group of its own, so whatever it starts ends with it: killed when the test is over.
#include <string>
#include <vector>

class CChildProgram {
public:
    // environment: "NAME=value" entries set for the child on top of the test's own.
    CChildProgram(const std::string& program, std::vector<std::string> arguments,
                  const std::vector<std::string>& environment = {});
    ~CChildProgram();
    CChildProgram(const CChildProgram&) = delete;
    CChildProgram& operator=(const CChildProgram&) = delete;

    // Its output until the text has come (or it ended, or the time is up).
    std::string ReadUntil(const std::string& text, long timeoutMs = 5000);
    // The exit code; -1 when it did not end in time (it is then killed) or died of a signal.
    int Wait(long timeoutMs = 5000);
    const std::string& Output() const { return m_output; }

private:
    void ReadAvailable(int waitMs);

    int m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

// The folder of this test program's build tree ("<build>/tests"): the programs lie beside it.
std::string BuildFolder();
// The source tree's root.
std::string SourceRoot();
