#pragma once
// A test's session with the simulated service over a loopback telnet connection: a data folder,
// the application's lists the autopilots touch, the host on its fixture folder, and runs of
// autopilots one after another after a login. The host's record shows what was typed. The area,
// executor and first-start tests share it.
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/LoginAP.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "mail/MailDB.h"
#include "platform/base/CodePage.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/RecordText.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using MakeAP = std::function<CAutoPilot*()>;

// Runs each autopilot in turn and keeps its result; stays at the end so that the document keeps
// the line.
class CSequenceAP : public CStepAutoPilot<CSequenceAP> {
public:
    static constexpr int kDone = 77;

    CSequenceAP(std::vector<MakeAP> steps, std::vector<int>& results)
        : m_steps(std::move(steps)), m_results(results)
    {
    }
    AutoPilotResult FirstStep() override { return Next(); }

private:
    AutoPilotResult Next()
    {
        if (m_next == m_steps.size()) {
            m_results.push_back(kDone);
            m_nWaitMode = WAIT_LINE;
            SetStep(&CSequenceAP::Stay);
            return AP_RUNNING;
        }
        return RunChild(m_steps[m_next++](), &CSequenceAP::Ended);
    }
    AutoPilotResult Ended()
    {
        m_results.push_back(m_bChildOK ? AP_DONE : AP_FAILED);
        return Next();
    }
    AutoPilotResult Stay() { return AP_RUNNING; }

    std::vector<MakeAP> m_steps;
    size_t m_next = 0;
    std::vector<int>& m_results;
};

class TavixSessionTest : public ::testing::Test {
protected:
    static constexpr const char* kUsers = "QVX00001 pw1 no-news\nQVX00002 pw2 no-news\n";

    TavixSessionTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.TelnetReconnectRetryCount = 1;
        m_app.SocketConnectTimeout = 0;
        m_app.TavixID = "QVX00001";
        m_app.TavixPassword = "pw1";
        m_app.TavixID2 = "QVX00002";
        m_app.TavixPassword2 = "pw2";
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("fixture/forums");
        m_folder.Write("fixture/users.txt", kUsers);
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    ~TavixSessionTest() override { m_doc.reset(); }

    // Fixture texts are given in the program's code page and stored as UTF-8.
    void Fixture(const std::string& name, const std::string& text)
    {
        m_folder.Write("fixture/" + name, Cp932ToUtf8(text));
    }
    void Forum(const std::string& name, const std::string& text) { Fixture("forums/" + name + ".txt", text); }
    // The forum's record with id first, and its folder.
    void Register(const char* forum, const char* id = "QVX00001", const char* handle = "デモ太郎")
    {
        auto* data = new CForumData;
        data->m_strName = forum;
        data->m_strID1 = id;
        data->m_strHandle1 = handle;
        ASSERT_TRUE(m_app.m_pForumList->AddSorted(data));
        m_folder.MakeFolder(forum);
    }
    void StartHost(const CTavixOptions& options = {})
    {
        std::string error;
        ASSERT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_record = std::make_unique<CHostRecord>(m_folder.Path("record.txt"));
        m_host = std::make_unique<CTavixHost>(m_fixture, options, m_record.get());
        m_telnet = std::make_unique<CTelnetHost>();
        m_telnet->SetHost(m_host.get());
        AddTelnetAccess(m_app, m_telnet->Port(), 3);
    }
    // Pumps the run until it ends, done() holds or the time is up.
    void Pump(const std::function<bool()>& done, DWORD maxMs)
    {
        for (const DWORD start = GetTickCount(); !done() && GetTickCount() - start < maxMs;) {
            PumpPending();
            m_telnet->Pump(1);
            m_doc->PollGuarded();
            if (m_onPump)
                m_onPump();
        }
    }
    // Logs id in without preparing the host, then runs the autopilots; their results, kAborted
    // last when the run ended early. maxMs bounds a run that waits for ever.
    std::vector<int> Run(const char* id, std::vector<MakeAP> steps, DWORD maxMs = 30000)
    {
        const CString login = id;
        steps.insert(steps.begin(),
                     [login] { return new CLoginAP(login, 0, FALSE, FALSE, nullptr, nullptr); });
        std::vector<int> results;
        const size_t expected = steps.size() + 1;
        m_doc->StartAutoPilot(new CSequenceAP(std::move(steps), results), FALSE);
        Pump([&] { return results.size() >= expected || !m_doc->GetAutoPilot(); }, maxMs);
        if (!m_doc->GetAutoPilot())
            results.push_back(kAborted);
        return results;
    }
    std::string Record() const
    {
        return m_folder.Exists("record.txt") ? WithoutCR(m_folder.Read("record.txt")) : "";
    }
    std::string CommandsAfterLogin() const
    {
        const std::string record = Record();
        const size_t at = record.find("host: (password)\n");
        return at == std::string::npos ? record : record.substr(at + 17);
    }
    std::string File(const std::string& name) const
    {
        return m_folder.Exists(name) ? m_folder.Read(name) : "<none>";
    }
    std::string ErrorLogText() const { return File("ERRORLOG.TXT"); }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    // Called after every pump of a run.
    std::function<void()> m_onPump;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    std::unique_ptr<CHostRecord> m_record;
    std::unique_ptr<CTavixHost> m_host;
    std::unique_ptr<CTelnetHost> m_telnet;
    std::unique_ptr<CTerminalDoc> m_doc;
};
