#pragma once
// An autopilot against the simulated service's own classes on an in-memory line and the manual clock:
// the host is logged in and stands at a forum's "FORUM>" or the service's "＞" before the autopilot
// starts, every pump moves the bytes both ways and lets 10 ms pass, and the test sees when each byte
// was typed.
#include "autopilot/WalkList.h"
#include "hostsim/HostFixture.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "tests/support/TavixSession.h"
#include "tests/support/TerminalDocFixture.h"

#include <memory>
#include <string>
#include <vector>

class HostLineSession : public TerminalDocFixture {
protected:
    static constexpr DWORD kTurnMs = 10;

    struct Typed {
        DWORD tick;
        std::string bytes;
    };

    HostLineSession()
    {
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_strCurrentID = "QVX00001";
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("fixture/forums");
        m_folder.Write("fixture/users.txt", "QVX00001 pw1 no-news\n");
    }

    // The forum's file, given in the program's code page.
    void Forum(const std::string& name, const std::string& text)
    {
        m_folder.Write("fixture/forums/" + name + ".txt", Cp932ToUtf8(text));
        m_folder.MakeFolder(name);
    }
    // Loads the fixture, logs in and enters the forum on the host's side; the line shows "FORUM>".
    void StartAt(const std::string& forum, const CTavixOptions& options = {})
    {
        m_line = AttachLine();
        LogIn(options, nullptr, "GO " + forum + "\r", "FORUM>");
    }
    // Loads the fixture and logs in on the host's side; the line shows the service's "＞".
    void StartAtMain(const CTavixOptions& options = {})
    {
        m_line = AttachLine();
        LogIn(options, nullptr, "", "＞");
    }
    // Loads the fixture and types the login on the host's side, then goTo when there is one; the host's
    // output must end with prompt, which the line then shows.
    void LogIn(const CTavixOptions& options, CHostRecord* record, const std::string& goTo, const std::string& prompt)
    {
        std::string error;
        ASSERT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_host = std::make_unique<CTavixHost>(m_fixture, options, record);
        std::vector<std::string> login = {"SVC\r", "QVX00001\r", "pw1\r"};
        if (!goTo.empty())
            login.push_back(goTo);
        for (const std::string& typed : login)
            m_host->Receive(typed);
        m_host->Poll();
        const std::string before = m_host->TakeOutput();
        ASSERT_TRUE(before.ends_with(prompt)) << before;
        m_line->Feed(prompt);
    }
    // Runs the autopilot to its end (or the limit of simulated time); its result, kAborted when the
    // run ended without one.
    int RunAP(CAutoPilot* ap, DWORD limitMs = 60000)
    {
        const std::vector<int> results = RunAll({[ap] { return ap; }}, limitMs);
        return results.empty() ? kAborted : results[0];
    }
    // Runs the steps one after another to their end (or the limit of simulated time); each step's
    // result, then CSequenceAP::kDone when the run ended.
    std::vector<int> RunAll(std::vector<MakeAP> steps, DWORD limitMs = 120000)
    {
        std::vector<int> results;
        m_doc->StartAutoPilot(new CSequenceAP(std::move(steps), results), FALSE);
        for (DWORD passed = 0; (results.empty() || results.back() != CSequenceAP::kDone) && m_doc->GetAutoPilot() &&
                               passed < limitMs;
             passed += kTurnMs)
            Turn();
        return results;
    }
    void Turn()
    {
        const std::string written = m_line->TakeWritten();
        if (!written.empty()) {
            m_typed.push_back({GetTickCount(), written});
            m_host->Receive(written);
        }
        m_host->Poll();
        const std::string output = m_host->TakeOutput();
        if (!output.empty()) {
            m_shown.push_back({GetTickCount(), output});
            m_line->Feed(output);
        }
        Pump(kTurnMs);
    }
    // Everything typed, as one text.
    std::string TypedText() const
    {
        std::string all;
        for (const Typed& t : m_typed)
            all += t.bytes;
        return all;
    }
    // What was typed since from, which moves on to the end of it.
    std::string TypedSince(size_t& from) const
    {
        const std::string all = TypedText();
        const std::string part = all.substr(from);
        from = all.size();
        return part;
    }
    // When the host showed the first output holding text, and when bytes were next typed after
    // it; 0 for a time not found.
    DWORD ShownAt(const std::string& text) const
    {
        for (const Typed& t : m_shown)
            if (t.bytes.find(text) != std::string::npos)
                return t.tick;
        return 0;
    }
    DWORD TypedAfter(DWORD tick) const
    {
        for (const Typed& t : m_typed)
            if (t.tick > tick)
                return t.tick;
        return 0;
    }
    std::string File(const std::string& name) const
    {
        return m_folder.Exists(name) ? m_folder.Read(name) : "<none>";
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

    CHostFixture m_fixture;
    std::unique_ptr<CTavixHost> m_host;
    CMemoryLine* m_line = nullptr;
    std::vector<Typed> m_typed;
    std::vector<Typed> m_shown;
};
