/*
 * Runs a program with a pipe as its standard input and both outputs sent to /dev/null, and
 * collects its exit status without blocking. Start spawns it, opens a descriptor on its end and
 * writes the input; Finished polls with waitpid and, once the child is reaped, closes that
 * descriptor and keeps the code. A pid above 0 marks a child as running, so Start refuses a second
 * program until Finished or Terminate has reset it.
 */
#include "platform/os/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Folds a wait status into one number as shells do: exit(3) gives 3, and death by SIGTERM (15)
// gives 128 + 15 = 143.
int ExitStatusOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 255;
}

} // namespace

CChildProcess::~CChildProcess()
{
    // A program still running goes on by itself (a dial-up daemon, say); it is only no longer awaited.
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool CChildProcess::Start(const std::vector<std::string>& argv, const std::string& input)
{
    m_exitCode = -1;
    // A second start would overwrite the pid of the first child, which could then no longer be
    // reaped.
    if (argv.empty() || m_pid > 0) {
        m_exitCode = 127;
        return false;
    }
    int in[2];
    // Close-on-exec keeps the write end out of the new program; holding it, the program would
    // never see the end of its own input.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        m_exitCode = 127;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    if (spawned != 0) {
        ::close(in[1]);
        m_exitCode = 127;
        return false;
    }
    m_pid = pid;
    m_pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    // The input is a few lines at most: it fits the pipe, so this never waits for the program.
    ::signal(SIGPIPE, SIG_IGN);
    // A write may take only part of the bytes, so each round goes on where the last one stopped.
    for (size_t done = 0; done < input.size();) {
        const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
        if (n <= 0)
            break; // the program does not read its input
        done += size_t(n);
    }
    ::close(in[1]);
    return true;
}

bool CChildProcess::Finished(int* exitCode)
{
    if (m_pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        // ECHILD means there is no child left to wait for and its status is lost; it counts as
        // ended with 255 instead of being polled for ever.
        if (done == m_pid || (done < 0 && errno == ECHILD)) {
            m_exitCode = done == m_pid ? ExitStatusOf(status) : 255;
            m_pid = -1;
            if (m_pidfd >= 0)
                ::close(m_pidfd);
            m_pidfd = -1;
        }
    }
    if (m_pid > 0)
        return false;
    if (exitCode)
        *exitCode = m_exitCode;
    return true;
}

void CChildProcess::Terminate()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_exitCode = ExitStatusOf(status);
    m_pid = -1;
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    m_pidfd = -1;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            // A quote opens an argument even when nothing follows, so a pair of quotes gives an
            // empty argument while a run of blanks gives none.
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(current);
    return args;
}
