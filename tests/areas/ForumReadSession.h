#pragma once
// A logged-in session in a forum of the simulated service over a loopback telnet connection, for
// the reading autopilots: the autopilots of a run go one after another after the log-in, and the
// test reads the host's record, the captures, ROOMDB.DAT and the access's lists afterwards.
#include "areas/AreaAutoPilot.h"
#include "areas/EnterForumAP.h"
#include "areas/EnterMesAP.h"
#include "autopilot/WalkList.h"
#include "store/DoneList.h"
#include "store/LastRoomData.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"
#include "tests/store/TestStoreLists.h"
#include "tests/support/TavixSession.h"

#include <memory>
#include <string>
#include <vector>

namespace forumread {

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

class ForumReadSession : public TavixSessionTest {
protected:
    ForumReadSession()
    {
        m_app.CheckLastMesNumber = TRUE;
        m_app.DoReadInParentLinkMode = FALSE;
        // Pause and page known off: the reads send no "SET" unless a test says otherwise.
        m_app.WalkOptimizedIDs.AddTail("QVX00001");
        m_app.m_pWalkList = std::make_unique<CWalkList>();
    }

    // Logs id in, then runs the autopilots; the results (the log-in's first, kDone at the end,
    // kAborted when the run ended early).
    std::vector<int> Run(std::vector<MakeAP> steps, const char* id = "QVX00001", DWORD limitMs = 30000)
    {
        return TavixSessionTest::Run(id, std::move(steps), limitMs);
    }
    // The forum PCTALK showing screen, QVX00001 its member, and the host started.
    void StartForum(const std::string& screen, const CTavixOptions& options = {})
    {
        Forum("PCTALK", screen);
        Register("PCTALK");
        StartHost(options);
    }
    // Opens the room's document from its index file and takes the room's captures in, with unread
    // as the unread list meanwhile.
    void TakeIn(CRoomDoc& doc, const char* indexFile, CUnReadList& unread)
    {
        CTestStoreLists lists;
        lists.pUnReadList = &unread;
        ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path(indexFile).c_str()));
        doc.ImportCaptureFile();
    }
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
};

// The record openings of a capture, each as it stands: prefix, 14 digits, CR LF.
inline std::vector<std::string> RecordStarts(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const size_t digits = at + prefix.size();
        if (text.size() < digits + 16 || text.compare(digits + 14, 2, "\r\n") != 0)
            continue;
        bool stamp = true;
        for (size_t i = digits; i < digits + 14; ++i)
            stamp = stamp && text[i] >= '0' && text[i] <= '9';
        if (stamp) {
            found.push_back(text.substr(at, prefix.size() + 16));
            at = digits + 15;
        }
    }
    return found;
}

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
