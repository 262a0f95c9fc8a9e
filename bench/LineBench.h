#pragma once
// What the benchmarks of whole transfers over a loopback telnet line share: the size from the
// command line or the environment, the bytes they send and the files they lay out, and the line
// connected to the simulated host's telnet side.
#include "bench/BenchFiles.h"
#include "comm/TelnetLine.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

// --full gives fullBytes; else the number in the environment variable, else defaultBytes.
inline size_t LineBenchBytes(int argc, char** argv, const char* variable, size_t defaultBytes, size_t fullBytes)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--full") == 0)
            return fullBytes;
    if (const char* text = std::getenv(variable))
        return size_t(std::strtoull(text, nullptr, 10));
    return defaultBytes;
}

// Bytes of every value, the same in every run.
inline std::string LineBenchPattern(size_t size)
{
    std::string bytes(size, '\0');
    unsigned x = 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char(x >> 16);
    }
    return bytes;
}

// A new folder under /tmp named from folderTemplate (ending in XXXXXX) with the given subfolders,
// the profile in it and every message box answered OK; empty, the reason printed, when it could
// not be made.
inline std::string MakeLineBenchFolder(std::string folderTemplate, std::initializer_list<const char*> subfolders)
{
    if (!mkdtemp(folderTemplate.data())) {
        std::perror("mkdtemp");
        return {};
    }
    for (const char* sub : subfolders)
        std::filesystem::create_directory(folderTemplate + "/" + sub);
    setenv("QUILVEX_PROFILE", (folderTemplate + "/quilvex.ini").c_str(), 1);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return folderTemplate;
}

// A telnet line to the host's side, connected; null, the reason printed, when it did not connect
// within ten seconds.
inline CTelnetLine* ConnectLineBench(CTelnetHost& telnet, CCommStatistics* statistics)
{
    auto* line = new CTelnetLine(statistics);
    line->Dial(FALSE, "", "", "", "", "", "127.0.0.1", std::to_string(telnet.Port()).c_str(), nullptr);
    int connected = 0;
    CString message;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
        PumpPending();
        telnet.Pump(1);
        if (line->PollConnect(&connected, &message))
            break;
    }
    if (connected == 1)
        return line;
    std::fprintf(stderr, "no connection: %s\n", message.GetString());
    delete line;
    return nullptr;
}
