#pragma once
// What the benchmarks of one whole dialogue against the simulated host share: the auto-pilot that
// times its child, the run of it on a terminal document over a loopback telnet line (after a log-in
// typed to the host beforehand, for those that start at a prompt), and the plain copy of a file
// their baselines time.
#include "autopilot/AutoPilot.h"
#include "bench/LineBench.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostSide.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"

#include <fstream>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

// Runs one child and notes when it began and ended and how; then it stays, so that the pump can
// see the end before the pilot is stopped.
class CTimedAP : public CStepAutoPilot<CTimedAP> {
public:
    explicit CTimedAP(CAutoPilot* child) : m_pNew(child) {}
    AutoPilotResult FirstStep() override
    {
        m_dwStart = GetTickCount();
        return RunChild(m_pNew, &CTimedAP::Ended);
    }
    DWORD m_dwStart = 0;
    DWORD m_dwEnd = 0;
    BOOL m_bOK = FALSE;

private:
    AutoPilotResult Ended()
    {
        m_dwEnd = GetTickCount();
        m_bOK = m_bChildOK;
        m_nWaitMode = WAIT_LINE;
        SetStep(&CTimedAP::Stay);
        return AP_RUNNING;
    }
    AutoPilotResult Stay() { return AP_RUNNING; }
    CAutoPilot* m_pNew;
};

// Seconds the child that makeChild gives took, timed by a CTimedAP, on a new terminal document over
// a line to telnet with host as the line's peer: ready runs once the host is, then the timing pilot
// starts (inside the pilot around makes of it, when given), pumped until the child has ended or
// limitMs have passed. Negative when the line did not connect or the child failed or did not end.
inline double TimeLineBenchDialogue(CTelnetHost& telnet, CHostSide& host, const std::function<CAutoPilot*()>& makeChild,
                                    DWORD limitMs, const std::function<void()>& ready = {},
                                    const std::function<CAutoPilot*(CTimedAP*)>& around = {})
{
    CCommStatistics statistics;
    auto doc = std::make_unique<CTerminalDoc>();
    doc->OnNewDocument();
    CTelnetLine* line = ConnectLineBench(telnet, &statistics);
    if (!line)
        return -1;
    *doc->GetLineSlot() = line;
    telnet.SetHost(&host);
    if (ready)
        ready();
    auto* timed = new CTimedAP(makeChild());
    doc->StartAutoPilot(around ? around(timed) : timed, FALSE);
    for (const DWORD start = GetTickCount(); !timed->m_dwEnd && GetTickCount() - start < limitMs;) {
        PumpPending();
        telnet.Pump(1);
        doc->PollGuarded();
    }
    const double seconds = (timed->m_dwEnd - timed->m_dwStart) / 1000.0;
    const bool ok = timed->m_bOK && timed->m_dwEnd;
    doc->StopAutoPilot();
    telnet.SetHost(nullptr);
    return ok ? seconds : -1;
}

// Seconds the child took against the simulated host of the fixture in folder/fixture, to which
// typed went before the line connected (the host's text to it thrown away); the host's prompt goes
// once more to the new connection. Negative when the fixture did not load or the run failed.
inline double TimeLoggedInDialogue(const std::string& folder, std::initializer_list<const char*> typed,
                                   const std::function<CAutoPilot*()>& makeChild, DWORD limitMs)
{
    std::string error;
    CHostFixture fixture;
    if (!fixture.Load(folder + "/fixture", error)) {
        std::fprintf(stderr, "fixture: %s\n", error.c_str());
        return -1;
    }
    CTavixHost host(fixture, CTavixOptions{});
    for (const char* text : typed)
        host.Receive(text);
    host.TakeOutput();
    CTelnetHost telnet;
    return TimeLineBenchDialogue(telnet, host, makeChild, limitMs, [&host] { host.Receive("\r"); });
}

// Seconds a plain read of the file and a write of its bytes take.
inline double TimePlainCopy(const std::string& from, const std::string& to)
{
    const DWORD start = GetTickCount();
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteBenchFile(to, bytes);
    const DWORD spent = GetTickCount() - start;
    return spent ? spent / 1000.0 : 0.001;
}
