/*
 * Starts a program with fork and execv and collects what it prints through one pipe. m_pid and
 * m_out hold the state: -1 means there is no child to reap or no pipe to read. ReadUntil and Wait
 * both loop over ReadAvailable, which alone adds to m_output, until a deadline on the monotonic
 * clock passes.
 */
#include "tests/support/ChildProgram.h"

#include "platform/os/ProgramStart.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

} // namespace

CChildProgram::CChildProgram(const std::string& program, std::vector<std::string> arguments,
                             const std::vector<std::string>& environment)
{
    int out[2];
    if (::pipe(out) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        for (const std::string& entry : environment) {
            const size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves alone the test's exit handlers and buffered
        // output, which fork copied into the child.
        _exit(127);
    }
    ::close(out[1]);
    m_out = out[0];
}

CChildProgram::~CChildProgram()
{
    if (m_pid > 0) {
        kill(-m_pid, SIGKILL);
        // The group does not exist until the child has reached setpgid, so the child is also
        // killed by its own number. Both kills come before waitpid, which would block on a running
        // child.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        ::close(m_out);
}

void CChildProgram::ReadAvailable(int waitMs)
{
    if (m_out < 0)
        return;
    pollfd ready{m_out, POLLIN, 0};
    if (::poll(&ready, 1, waitMs) <= 0)
        return;
    char buffer[4096];
    const ssize_t n = ::read(m_out, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(m_out);
        // At the end of the output read returns 0; the -1 then ends the loops that wait for more.
        m_out = -1;
        return;
    }
    m_output.append(buffer, size_t(n));
}

std::string CChildProgram::ReadUntil(const std::string& text, long timeoutMs)
{
    const long giveUp = NowMs() + timeoutMs;
    while (m_output.find(text) == std::string::npos && m_out >= 0 && NowMs() < giveUp)
        ReadAvailable(10);
    return m_output;
}

int CChildProgram::Wait(long timeoutMs)
{
    const long giveUp = NowMs() + timeoutMs;
    while (m_pid > 0 && NowMs() < giveUp) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // What it left in the pipe, its helpers' output included, is read while they end.
            kill(-m_pid, SIGKILL);
            // The process is reaped, so the destructor must not signal a number that may now
            // belong to another one. A second Wait returns -1.
            m_pid = -1;
            for (const long drained = NowMs() + 2000; m_out >= 0 && NowMs() < drained;)
                ReadAvailable(100);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ReadAvailable(5);
    }
    return -1;
}

std::string BuildFolder()
{
    const std::string path = GetProgramPath();
    return path.substr(0, path.rfind("/tests/")) + "/tests";
}

std::string SourceRoot()
{
    // With __FILE__ as /src/tests/support/ChildProgram.cpp this gives /src.
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/support/"));
}
