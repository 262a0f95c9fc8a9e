#pragma once
// One way to the simulated host for the autopilots' tests: a telnet method "*telnet" to
// 127.0.0.1 and the port, the access point "!*1" using it, and a group "group" holding that point.
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"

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
