/*
 * Runs one SMCHK exchange as a chain of steps, each naming the next: send the command, pass over
 * the echo, read the answer, wait for the prompt to return. A count of 0 takes the other ID's
 * new-mail items out of the caller's run list; an answer that is an error or too short leaves the
 * list alone.
 */
#include "mail/SmchkAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoList.h"
#include "core/TextUtils.h"
#include "mail/MailDB.h"

IMPLEMENT_DYNAMIC(CSmchkAP, CAutoPilot)

namespace {

constexpr int kAnswerBytes = 20;
constexpr int kTotalAt = 11;

} // namespace

CSmchkAP::CSmchkAP(const CString& otherId, CToDoList* runList, POSITION* position)
    : m_strOtherId(otherId), m_pRunList(runList), m_pPosition(position), m_strUserId(CurrentMailId())
{
}

BOOL CSmchkAP::ParseCounts(const CString& line, int& total, int& unread)
{
    total = unread = 0;
    // The minimum of 20 bytes also guarantees that byte 11 lies inside the line.
    if (line.GetLength() < kAnswerBytes)
        return FALSE;
    total = LeadingDecimal(line.GetString() + kTotalAt);
    const int open = line.Find('(');
    if (open >= 0)
        unread = LeadingDecimal(line.GetString() + open + 1);
    return TRUE;
}

AutoPilotResult CSmchkAP::FirstStep()
{
    // The text at hand when the walk starts is kept as the prompt that AnswerStep waits for at the
    // end.
    m_strPrompt = m_strText;
    Send("SMCHK " + m_strOtherId + "\r");
    return WaitLine(&CSmchkAP::EchoStep);
}

AutoPilotResult CSmchkAP::EchoStep()
{
    return WaitLine(&CSmchkAP::AnswerStep);
}

AutoPilotResult CSmchkAP::AnswerStep()
{
    int total = 0, unread = 0;
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10266, "", "", "SMCHK元:" + m_strUserId + "  SMCHK先:" + m_strOtherId);
    } else if (ParseCounts(m_strText, total, unread)) {
        const CQuilvexApp* app = GetQuilvexApp();
        CMailData* other = app && app->m_pMailList ? app->m_pMailList->Find(m_strOtherId) : nullptr;
        // An ID whose entry sets m_nListWithoutUnread is judged by its total; one without the flag
        // or without an entry by its unread count.
        const int count = other && other->m_nListWithoutUnread ? total : unread;
        if (count == 0)
            DropNewMailItems();
    }
    return RunChild(new CWaitPromptAP(m_strPrompt), &CSmchkAP::ReturnedStep);
}

AutoPilotResult CSmchkAP::ReturnedStep()
{
    return AP_DONE;
}

void CSmchkAP::DropNewMailItems()
{
    if (!m_pRunList || !m_pPosition)
        return;
    for (POSITION pos = *m_pPosition; pos;) {
        // GetNext moves pos on before the node is removed, so the loop can go on from there.
        const POSITION at = pos;
        auto* item = static_cast<CToDoItem*>(m_pRunList->GetNext(pos));
        if (item->m_strUserID != m_strOtherId || item->m_nOpCode != kToDoNewMailReceive)
            continue;
        // The executor's position must not stay on a node about to be removed.
        if (at == *m_pPosition)
            *m_pPosition = pos;
        m_pRunList->RemoveAt(at);
        delete item;
    }
}
