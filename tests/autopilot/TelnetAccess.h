#pragma once
// One way to the simulated host for the autopilots' tests: a telnet method "*telnet" to
// 127.0.0.1 and the port, the access point "!*1" using it, and a group "group" holding that point.
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/TelnetLine.h"
#include "hostsim/TelnetHost.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"

#include <string>

inline void AddTelnetAccess(CQuilvexApp& app, unsigned short port, LONG dialCount)
{
    auto* method = new CAccessMethod;
    method->m_strName = "*telnet";
    method->m_nType = kMethodTelnet;
    method->m_bFullAutoDialUp = FALSE;
    method->m_strTelnetHost = "127.0.0.1";
    method->m_strTelnetPort = std::to_string(port).c_str();
    app.m_pAccessMethods->AddTail(method);
    auto* point = new CAPData;
    point->m_strId = "!*1";
    point->m_strName = "!*1";
    point->m_strNetwork = "telnet";
    point->m_strMethod = "*telnet";
    app.m_pAccessPoints->m_userPoints.Add(point);
    auto* group = new CAPGroup;
    group->m_strName = "group";
    group->m_nDialCount = dialCount;
    group->Add("!*1");
    app.m_pAccessPoints->m_groups.AddTail(group);
}

// A line dialled by hand to the host's port and pumped with it until the connection is made or
// fails (10 s at most); 1 when connected, with the line's message otherwise.
inline int ConnectByHand(CTelnetLine* line, CTelnetHost& telnet, CString& message)
{
    line->Dial(FALSE, "", "", "", "", "", "127.0.0.1", std::to_string(telnet.Port()).c_str(), nullptr);
    int connected = 0;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
        PumpPending();
        telnet.Pump(1);
        if (line->PollConnect(&connected, &message))
            break;
    }
    return connected;
}
