/*
 * Runs an external tool to its end and turns the outcome into test results. RunProgram looks the
 * tool up on PATH, puts its input in a temporary file and forks; ExecChild sets up the child while
 * Collect drains both output pipes in the parent. ReferenceToolSucceeded explains a result as a
 * gtest assertion, and RunReferenceTool joins the two, giving the output or a recorded failure.
 */
#include "tests/support/ReferenceTool.h"

#include "platform/os/ProgramStart.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous for a tool under the sanitizers; it only keeps a hanging tool from hanging the test.
constexpr long kGiveUpMs = 60000;

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The input in an unnamed file: the tool reads it at its own pace, and one that stops reading
// early can neither block the test on a full pipe nor raise SIGPIPE in it.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

InputFile WriteInput(const std::string& input)
{
    // The child reads the descriptor, not the FILE buffer, and shares its offset: without fflush
    // it could miss buffered bytes, and without lseek it would start at the end. On failure the
    // unique_ptr closes the file.
    InputFile file(std::tmpfile());
    if (!file || std::fwrite(input.data(), 1, input.size(), file.get()) != input.size() ||
        std::fflush(file.get()) != 0 || ::lseek(fileno(file.get()), 0, SEEK_SET) != 0)
        return nullptr;
    return file;
}

[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& argv,
                            const ReferenceToolOptions& options, int input, int out, int err)
{
    // A failed setup step ends with 126 and a failed execv with 127, so RunProgram reports either
    // as the tool's exit status.
    if (::dup2(input, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
        _exit(126);
    // Nothing else of the test's: a pipe the tool kept open would hold back another reader's end.
    ::close_range(3, ~0U, 0);
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0)
        _exit(126);
    for (const std::string& entry : options.environment) {
        const size_t equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& argument : argv)
        args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    _exit(127);
}

// Reads both pipes until the tool has closed them or the time is up; FALSE when it is up.
bool Collect(int out, int err, ReferenceToolResult& result)
{
    // Both pipes are watched at once: read one after the other, a tool blocked on a full error
    // pipe would never finish its output. poll ignores an entry whose fd is -1, which marks a
    // finished pipe.
    pollfd pipes[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    const long giveUp = NowMs() + kGiveUpMs;
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        const long left = giveUp - NowMs();
        if (left <= 0)
            return false;
        if (::poll(pipes, 2, int(left)) < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to read, which delivers the bytes still in the pipe before it
            // returns 0.
            if (pipes[i].fd < 0 || !(pipes[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t n = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (n > 0)
                sinks[i]->append(buffer, size_t(n));
            else if (n == 0 || errno != EINTR)
                pipes[i].fd = -1;
        }
    }
    return true;
}

std::string CommandLine(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& argument : argv)
        line += (line.empty() ? "" : " ") + argument;
    return line;
}

} // namespace

ReferenceToolResult RunProgram(const std::vector<std::string>& argv, const ReferenceToolOptions& options)
{
    ReferenceToolResult result;
    const std::string program = argv.empty() ? "" : FindProgramOnPath(argv[0]);
    // Set before the input and the pipes are made, so a failure there leaves found true and status
    // at its initial value, unlike a tool missing from PATH.
    result.found = !program.empty();
    InputFile input = result.found ? WriteInput(options.input) : nullptr;
    int out[2], err[2];
    if (!input || ::pipe(out) != 0)
        return result;
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    // After the fork the parent closes its copies of the write ends; with them open, Collect would
    // not see the end of the output.
    const pid_t pid = ::fork();
    if (pid == 0)
        ExecChild(program, argv, options, fileno(input.get()), out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    if (pid > 0) {
        result.timedOut = !Collect(out[0], err[0], result);
        // The kill comes first because the waitpid below has no time limit.
        if (result.timedOut)
            ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!result.timedOut && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

::testing::AssertionResult ReferenceToolSucceeded(const std::vector<std::string>& argv,
                                                  const ReferenceToolResult& result)
{
    const std::string name = argv.empty() ? "(no program)" : argv[0];
    if (!result.found)
        return ::testing::AssertionFailure()
               << name << " is missing from PATH (scripts/setup installs the reference tools)";
    if (result.status == 0)
        return ::testing::AssertionSuccess();
    std::ostringstream why;
    why << CommandLine(argv);
    // The timeout is tested before the status because such a run leaves status at its initial
    // value too and could be taken for one that did not start.
    if (result.timedOut)
        why << " did not end within " << kGiveUpMs / 1000 << " s";
    else if (result.status < 0)
        why << " did not start or was killed by a signal";
    else
        why << " exited with status " << result.status;
    if (!result.errors.empty())
        why << ": " << result.errors;
    return ::testing::AssertionFailure() << why.str();
}

std::optional<std::string> RunReferenceTool(const std::vector<std::string>& argv,
                                            const ReferenceToolOptions& options)
{
    ReferenceToolResult result = RunProgram(argv, options);
    const ::testing::AssertionResult succeeded = ReferenceToolSucceeded(argv, result);
    if (!succeeded) {
        // ADD_FAILURE does not end the test, so the caller must check for nullopt before using the
        // output.
        ADD_FAILURE() << succeeded.message();
        return std::nullopt;
    }
    return std::move(result.output);
}

bool HaveReferenceTool(const std::string& name)
{
    const bool found = !FindProgramOnPath(name).empty();
    if (!found)
        ADD_FAILURE() << name << " is missing from PATH (scripts/setup installs the reference tools)";
    return found;
}
