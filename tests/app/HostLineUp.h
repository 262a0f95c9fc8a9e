#pragma once
// A line up to the simulated host in this process, connected by hand in the application's terminal
// window, so the program is busy as it is during a call; taken down again before the window goes.
#include "app/QuilvexApp.h"
#include "comm/TelnetLine.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalView.h"
#include "hostsim/HostFixture.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class CHostLineUp {
public:
    // The host knows userId (password "secret"); the terminal window must exist.
    void BringUp(CQuilvexApp& app, CTestFolder& folder, const std::string& userId)
    {
        m_app = &app;
        folder.MakeFolder("host");
        folder.Write("host/users.txt", userId + " secret no-news\n");
        std::string error;
        ASSERT_TRUE(m_hostFixture.Load(folder.Path("host"), error)) << error;
        m_host = std::make_unique<CTavixHost>(m_hostFixture, CTavixOptions{}, nullptr);
        m_telnet.SetHost(m_host.get());
        ASSERT_NE(app.m_pTerminalView, nullptr);
        m_line = new CTelnetLine(app.m_pConnectionStats);
        *Terminal()->GetLineSlot() = m_line;
        CString message;
        ASSERT_EQ(ConnectByHand(m_line, m_telnet, message), 1) << message.GetString();
        ASSERT_TRUE(app.IsBusy());
    }
    void TakeDown()
    {
        if (!m_line)
            return;
        if (m_app->m_pTerminalView && *Terminal()->GetLineSlot() == m_line) {
            *Terminal()->GetLineSlot() = nullptr;
            delete m_line;
        }
        m_line = nullptr;
    }

private:
    CTerminalDoc* Terminal() const { return m_app->m_pTerminalView->GetDocument(); }

    CQuilvexApp* m_app = nullptr;
    CHostFixture m_hostFixture;
    std::unique_ptr<CTavixHost> m_host;
    CTelnetHost m_telnet;
    CTelnetLine* m_line = nullptr;
};
