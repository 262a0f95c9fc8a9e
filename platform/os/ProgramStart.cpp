/*
 * Runs programs through posix_spawn with no shell in between and turns errno values into
 * WinExec-style codes, where 32 and above means started. A detached start looks its program up on
 * PATH and puts the process id in a list that the next detached start sweeps. A child start gives
 * the id to the caller, who polls or ends the child with it. The system reports a child's exit
 * only once, so whichever call sees the end first takes it: after IsChildProgramRunning has seen
 * it, EndChildProgram answers FALSE.
 */
#include "platform/os/ProgramStart.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Each failure maps below 32, which is the limit the callers test. An errno with no case of its
// own, such as EAGAIN or ENOMEM, comes back as 0.
UINT StartResultOf(int error)
{
    switch (error) {
    case 0:
        return kStartSucceeded;
    case ENOENT:
        return kStartFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kStartPathNotFound;
    case EACCES:
    case EPERM:
        return kStartAccessDenied;
    case ENOEXEC:
    case EISDIR:
    case ELIBBAD:
        return kStartBadFormat;
    default:
        return kStartOutOfMemory;
    }
}

// stat follows links, so a link to a program counts. The regular-file test keeps out folders,
// whose execute bit only means that they can be entered.
bool IsProgramFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's input is nothing; its output goes where ours goes.
UINT Spawn(const std::string& program, const std::vector<std::string>& argv, pid_t* pid)
{
    // The pointers borrow the strings of argv, which outlive the call; the const_cast is there
    // only for the C signature.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn finds the end of the list by this null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // posix_spawn returns the error number itself and does not report through errno, so its result
    // goes straight to the mapping.
    const int error = ::posix_spawn(pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return StartResultOf(error);
}

// Programs started to run by themselves: reaped here whenever another starts, so none lingers as
// a zombie while this process lives.
std::vector<pid_t>& DetachedPrograms()
{
    static std::vector<pid_t> programs;
    return programs;
}

void ReapDetachedPrograms()
{
    std::vector<pid_t>& programs = DetachedPrograms();
    // waitpid gives 0 only for a program still running. A reaped id and an error both drop the
    // entry, and the index moves on only when nothing was erased.
    for (size_t i = 0; i < programs.size();) {
        int status = 0;
        if (::waitpid(programs[i], &status, WNOHANG) != 0)
            programs.erase(programs.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

} // namespace

std::string GetProgramPath()
{
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length <= 0 ? std::string() : std::string(buffer, size_t(length));
}

std::string GetProgramFolder()
{
    const std::string path = GetProgramPath();
    if (path.empty())
        return ".";
    const size_t slash = path.rfind('/');
    // "/opt/app/run" gives "/opt/app", and "/run" gives "/" rather than an empty string.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string FindProgramOnPath(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsProgramFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    // With "<=" an empty last entry is still visited, and end + 1 then passes the size and ends
    // the loop: for "/bin" start goes from 0 to 5. Empty entries are skipped, not taken as the
    // current folder.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && IsProgramFile(folder + "/" + name))
            return folder + "/" + name;
        start = end + 1;
    }
    return {};
}

UINT StartDetachedProgram(const std::vector<std::string>& argv)
{
    ReapDetachedPrograms();
    if (argv.empty())
        return kStartFileNotFound;
    // A path is started as it is, so its own error (missing, not executable) comes back.
    const std::string program = argv[0].find('/') != std::string::npos ? argv[0] : FindProgramOnPath(argv[0]);
    if (program.empty())
        return kStartFileNotFound;
    pid_t pid = -1;
    // The program gets argv[0] as the caller wrote it, even when the file was found on PATH.
    const UINT result = Spawn(program, argv, &pid);
    if (result >= 32)
        DetachedPrograms().push_back(pid);
    return result;
}

UINT StartChildProgram(const std::vector<std::string>& argv, DWORD* processId)
{
    // Cleared first, so the caller holds 0 after any failure, an id that EndChildProgram and
    // IsChildProgramRunning both refuse.
    if (processId)
        *processId = 0;
    if (argv.empty() || argv[0].empty())
        return kStartFileNotFound;
    pid_t pid = -1;
    const UINT result = Spawn(argv[0], argv, &pid);
    if (result >= 32 && processId)
        *processId = DWORD(pid);
    return result;
}

BOOL EndChildProgram(DWORD processId, DWORD timeoutMs)
{
    if (processId == 0)
        return FALSE;
    const pid_t pid = pid_t(processId);
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    // A pidfd becomes readable when its process ends, so poll sleeps until the exit or the timeout
    // without reaping anything; waitpid below does that.
    if (pidfd >= 0) {
        pollfd wait{pidfd, POLLIN, 0};
        ::poll(&wait, 1, int(timeoutMs));
        ::close(pidfd);
    }
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid)
        return TRUE;
    // Zero from waitpid means still running and goes on to the kill. The second wait may block,
    // since SIGKILL cannot be ignored, and it leaves no zombie.
    if (done < 0)
        return FALSE; // not our child, or already reaped
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return FALSE;
}

BOOL IsChildProgramRunning(DWORD processId)
{
    if (processId == 0)
        return FALSE;
    int status = 0;
    // An ended child gives its id and a foreign id gives -1, so both count as not running.
    return ::waitpid(pid_t(processId), &status, WNOHANG) == 0;
}

BOOL OpenWithDesktopOpener(const std::string& path)
{
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return FALSE;
    const std::string opener = FindProgramOnPath("xdg-open");
    if (opener.empty())
        return FALSE;
    // The opener's path holds a "/", so it is not searched for a second time.
    return StartDetachedProgram({opener, path}) >= 32;
}
