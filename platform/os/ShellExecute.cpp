/*
 * Resolves a program path to a system path and then chooses by the file itself: an executable
 * regular file runs with its split parameters, and whatever else exists goes to xdg-open. Both
 * ways end in StartDetachedProgram, whose code is returned in the shape of a handle.
 */
#include "platform/os/ShellExecute.h"

#include "platform/base/CodePage.h"
#include "platform/base/PathResolve.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/ProgramStart.h"

#include <cerrno>
#include <cstdint>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HINSTANCE Result(UINT code)
{
    return reinterpret_cast<HINSTANCE>(std::uintptr_t(code));
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

} // namespace

HINSTANCE ShellExecute(HWND__*, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int)
{
    if (operation && *operation && ::strcasecmp(operation, "open") != 0)
        return Result(SE_ERR_NOASSOC);
    if (!file || !*file)
        return Result(SE_ERR_FNF);
    std::string path = file;
    if (directory && *directory && !IsAbsolute(path))
        path = std::string(directory) + "/" + path;
    const std::string systemPath = ResolvePath(path);
    struct stat status {};
    // ENOTDIR means that a part of the path before the last is not a folder, hence path not found.
    if (::stat(systemPath.c_str(), &status) != 0)
        return Result(errno == ENOTDIR ? SE_ERR_PNF : SE_ERR_FNF);
    std::vector<std::string> argv;
    // A folder fails the regular-file test and so goes to the opener.
    if (S_ISREG(status.st_mode) && ::access(systemPath.c_str(), X_OK) == 0) {
        argv.push_back(systemPath);
        for (const std::string& arg : SplitCommandLine(Cp932ToUtf8(parameters ? parameters : "")))
            argv.push_back(arg);
    } else {
        const std::string opener = FindProgramOnPath("xdg-open");
        if (opener.empty())
            return Result(SE_ERR_NOASSOC);
        argv = {opener, systemPath};
    }
    const UINT started = StartDetachedProgram(argv);
    // Only out of memory differs between the two sets of codes: 0 becomes 8, while 2, 3, 5 and 11
    // pass unchanged.
    return Result(started >= 32 ? started : started == kStartOutOfMemory ? SE_ERR_OOM : started);
}
