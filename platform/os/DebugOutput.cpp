#include "platform/os/DebugOutput.h"

#include "platform/base/CodePage.h"
#include <cstdio>
#include <string>
#include <utility>

namespace {

DebugOutputHandler& InstalledHandler()
{
    static DebugOutputHandler handler;
    return handler;
}

} // namespace

DebugOutputHandler SetDebugOutputHandler(DebugOutputHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

void OutputDebugString(const char* text)
{
    if (!text)
        return;
    if (const DebugOutputHandler& handler = InstalledHandler()) {
        handler(text);
        return;
    }
    // The program's text is CP932; the terminal that shows standard error reads UTF-8.
    std::string line = Cp932ToUtf8(text);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
