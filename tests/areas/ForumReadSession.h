#pragma once
// A logged-in session in a forum of the simulated service over a loopback telnet connection, for
// the reading autopilots: the autopilots of a run go one after another after the log-in, and the
// test reads the host's record, the captures, ROOMDB.DAT and the access's lists afterwards.
#include "app/QuilvexApp.h"
#include "areas/AreaAutoPilot.h"
#include "areas/EnterForumAP.h"
#include "areas/EnterMesAP.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/LoginAP.h"
#include "autopilot/WalkList.h"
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
#include "store/LastRoomData.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace forumread {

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

// Sends a command and ends at the prompt that follows it: the room list's "＞" without the list
// autopilot.
class CCommandAP : public CAreaAutoPilot<CCommandAP> {
public:
    CCommandAP(const char* command, const char* prompt) : m_strCommand(command), m_strPrompt(prompt) {}
    AutoPilotResult FirstStep() override
    {
        Send(m_strCommand);
        return SkipLine(&CCommandAP::PromptStep);
    }

private:
    AutoPilotResult PromptStep() { return m_strText == m_strPrompt ? AP_DONE : AP_RUNNING; }
    CString m_strCommand;
    CString m_strPrompt;
};

inline std::string Unix(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

inline size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ForumReadSession : public ::testing::Test {
protected:
    static constexpr const char* kUsers = "QVX00001 pw1 no-news\nQVX00002 pw2 no-news\n";

    ForumReadSession()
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
        m_app.CheckLastMesNumber = TRUE;
        m_app.DoReadInParentLinkMode = FALSE;
        // Pause and page known off: the reads send no "SET" unless a test says otherwise.
        m_app.WalkOptimizedIDs.AddTail("QVX00001");
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("fixture/forums");
        m_folder.Write("fixture/users.txt", kUsers);
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    ~ForumReadSession() override { m_doc.reset(); }

    // Fixture texts are written here in the program's code page and stored as UTF-8.
    void Forum(const std::string& name, const std::string& text)
    {
        m_folder.Write("fixture/forums/" + name + ".txt", Cp932ToUtf8(text));
    }
    // The forum's record with id first, and its folder.
    void Register(const char* forum, const char* id = "QVX00001")
    {
        auto* data = new CForumData;
        data->m_strName = forum;
        data->m_strID1 = id;
        data->m_strHandle1 = "デモ太郎";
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
    // Logs id in, then runs the autopilots; the results (the log-in's first, kDone at the end,
    // kAborted when the run ended early).
    std::vector<int> Run(std::vector<MakeAP> steps, const char* id = "QVX00001", DWORD limitMs = 30000)
    {
        const CString login = id;
        steps.insert(steps.begin(), [login] { return new CLoginAP(login, 0, FALSE, FALSE, nullptr, nullptr); });
        std::vector<int> results;
        const size_t expected = steps.size() + 1;
        m_doc->StartAutoPilot(new CSequenceAP(std::move(steps), results), FALSE);
        for (const DWORD start = GetTickCount();
             results.size() < expected && m_doc->GetAutoPilot() && GetTickCount() - start < limitMs;) {
            PumpPending();
            m_telnet->Pump(1);
            m_doc->PollGuarded();
            if (m_onPump)
                m_onPump();
        }
        if (!m_doc->GetAutoPilot())
            results.push_back(kAborted);
        return results;
    }
    // The host's record after the password: what was typed, one "host: " line each.
    std::string Commands() const
    {
        const std::string record = m_folder.Exists("record.txt") ? Unix(m_folder.Read("record.txt")) : "";
        const size_t at = record.find("host: (password)\n");
        return at == std::string::npos ? record : record.substr(at + 17);
    }
    std::string File(const std::string& name) const
    {
        return m_folder.Exists(name) ? m_folder.Read(name) : "<none>";
    }
    std::string ErrorLogText() const { return File("ERRORLOG.TXT"); }
    // The stored last-read number; -1 when the room has no line.
    int LastRead(const char* forum, const char* room) const
    {
        CLastRoomData last(forum, room);
        return last.Load() ? int(last.m_wLastRead) : -1;
    }
    bool Walked(const char* forum, const char* room) const
    {
        const CForumWalkData* area = m_app.m_pWalkList->FindForum(forum);
        const CRoomWalkData* entry = area ? area->Find(room) : nullptr;
        return entry && entry->m_LastWalkTime != CRoomWalkData::NeverWalked();
    }
    bool Done(const char* forum, const char* room) const
    {
        return m_app.m_pSessionDoneList->Find(CDoneItem(forum, room)) != nullptr;
    }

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

inline MakeAP EnterForum(const char* forum)
{
    const CString name = forum;
    return [name] { return new CEnterForumAP(name, nullptr); };
}

inline MakeAP EnterRoom(const char* forum, const char* room)
{
    const CString f = forum, r = room;
    return [f, r] { return new CEnterMesAP(f, r); };
}

inline MakeAP Command(const char* command, const char* prompt)
{
    return [command, prompt] { return new CCommandAP(command, prompt); };
}

} // namespace forumread
