#pragma once
// Running the independent tools the mail encoders are checked against (coreutils, sharutils, mpack,
// python3). A test that needs a tool fails when the tool is missing.
#include "platform/base/Collections.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ToolResult {
    int status = -1;
    std::string output;
};

// The command's standard output and exit status (stderr goes to the output too, for messages).
inline ToolResult RunMailTool(const std::string& command)
{
    ToolResult result;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, got);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

inline bool HaveMailTool(const char* name)
{
    const bool found = ::access((std::string("/usr/bin/") + name).c_str(), X_OK) == 0 ||
                       RunMailTool(std::string("command -v ") + name).status == 0;
    if (!found)
        ADD_FAILURE() << name << " is missing (scripts/setup installs it)";
    return found;
}

// The lines as a file: every line followed by CR LF, as they are uploaded.
inline std::string JoinMailLines(const CStringArray& lines)
{
    std::string text;
    for (int i = 0; i < lines.GetSize(); ++i) {
        text.append(static_cast<const char*>(lines[i]), size_t(lines[i].GetLength()));
        text += "\r\n";
    }
    return text;
}

inline std::string Ramp(size_t length, unsigned start = 0)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = char((start + i) & 0xFF);
    return bytes;
}
