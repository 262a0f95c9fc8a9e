#pragma once
// The client's B Plus engine and the host's side wired together in process, on the manual clock,
// with a data folder of the test's own.
#include "app/QuilvexApp.h"
#include "comm/BPlus.h"
#include "hostsim/BPlusHost.h"
#include "platform/os/Clock.h"
#include "tests/support/MemoryLine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

class BPlusWire : public ::testing::Test {
protected:
    BPlusWire()
        : m_scopedClock(m_clock), m_profile("QUILVEX_PROFILE", m_folder.Path("profile.ini").c_str()),
          m_tz("TZ", "UTC")
    {
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("DOWNLOAD");
        m_folder.MakeFolder("UPLOAD");
    }

    // A fresh host for the next transfer; the engine serves every transfer of the test.
    CBPlusHost& NewHost()
    {
        m_pHost = std::make_unique<CBPlusHost>();
        return *m_pHost;
    }

    // Runs one transfer that the host has been told to start, until the client's engine ends
    // (or the step limit, which fails the test). Returns what the client wrote.
    std::string Run(int armValue = CBPlus::armNone, const std::string& armedPath = std::string(),
                    BOOL telnet = FALSE, int maxSteps = 200000)
    {
        const std::string opening = m_pHost->TakeOutput();
        EXPECT_EQ(opening, "\x05"); // the host opens with ENQ, which the terminal takes
        // A fresh line: what a host sent after an earlier transfer ended is not this one's.
        m_pLine = std::make_unique<CMemoryLine>();
        CMemoryLine& line = *m_pLine;
        line.SetTelnet(telnet);
        m_engine.Start(&line, 16384, telnet, armValue, CString(armedPath.c_str()));
        std::string written;
        m_bLeftRunning = FALSE;
        for (int step = 0; step < maxSteps; ++step) {
            const BOOL running = m_engine.Poll();
            const std::string out = line.TakeWritten();
            written += out;
            m_pHost->Receive(out);
            if (!running) {
                m_pHost->Poll();
                m_engine.End();
                return written;
            }
            m_pHost->Poll();
            const std::string in = m_pHost->TakeOutput();
            line.Feed(in);
            if (out.empty() && in.empty())
                m_clock.Advance(1000);
        }
        if (m_bExpectEnd)
            ADD_FAILURE() << "the transfer did not end";
        m_bLeftRunning = TRUE;
        m_dwLastActivityAtCut = m_engine.m_dwLastActivityTick;
        m_engine.End();
        return written;
    }

    // Equal bytes, or where they part (without dumping a megabyte).
    static ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
    {
        if (actual == expected)
            return ::testing::AssertionSuccess();
        size_t at = 0;
        while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
            ++at;
        return ::testing::AssertionFailure()
               << "sizes " << actual.size() << " and " << expected.size() << ", first difference at " << at;
    }

    static std::string Pattern(size_t size, unsigned seed = 1)
    {
        std::string bytes(size, '\0');
        unsigned x = seed;
        for (size_t i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            bytes[i] = char(x >> 16);
        }
        return bytes;
    }

    // Whether Run fails a transfer that is still running after its steps.
    BOOL m_bExpectEnd = TRUE;
    // Set when Run cut a transfer that was still running, with the engine's activity tick then.
    BOOL m_bLeftRunning = FALSE;
    DWORD m_dwLastActivityAtCut = 0;
    CTestFolder m_folder;
    CManualClock m_clock{1000000};
    CScopedClock m_scopedClock;
    CScopedEnv m_profile;
    CScopedEnv m_tz;
    std::unique_ptr<CQuilvexApp> m_app;
    std::unique_ptr<CMemoryLine> m_pLine;
    CBPlus m_engine{nullptr, nullptr};
    std::unique_ptr<CBPlusHost> m_pHost = std::make_unique<CBPlusHost>();
};
