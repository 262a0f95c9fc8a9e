/*
 * Walks the host's mail list as a chain of steps, where each step names the one that runs on the
 * next line or text. HeaderStep picks the form: the two-line form is gathered whole and judged in
 * pairs at the prompt, the one-line form is judged line by line. Both hand the unread mails to the
 * caller's list and keep in m_OwnEntries what goes into the capture once the prompt appears. The
 * record may be null; the database part is then skipped.
 */
#include "mail/MailListAP.h"

#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"
#include "platform/base/Resources.h"

IMPLEMENT_DYNAMIC(CMailListAP, CAutoPilot)

namespace {

// 71 + 8 = 79, the least length of a one-line entry, so a line that passes the length check in
// TakeOneLine holds its whole key.
constexpr int kOneLineKeyColumn = 71;
constexpr int kKeyBytes = 8;

} // namespace

CMailListAP::CMailListAP(CMailEntryList* entries)
    : m_pEntries(entries), m_pRecord(CurrentMailRecord()), m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime()))
{
    m_pEntries->clear();
    m_Lines.SetSize(0, 1024);
}

BOOL CMailListAP::ListsReadMails() const
{
    return m_pRecord && m_pRecord->m_nListWithoutUnread;
}

AutoPilotResult CMailListAP::FirstStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CMailListAP::FirstStep, result))
        return result;
    return RunChild(new CEnterMailAP, &CMailListAP::EnterStep);
}

AutoPilotResult CMailListAP::EnterStep()
{
    return ListStep();
}

AutoPilotResult CMailListAP::ListStep()
{
    Send("LIST\r");
    return WaitLine(&CMailListAP::EchoStep);
}

AutoPilotResult CMailListAP::EchoStep()
{
    // Rebuilt from this list; the no-mail answer leaves it empty.
    if (m_pRecord)
        m_pRecord->SetNow();
    return WaitLine(&CMailListAP::FirstLineStep);
}

AutoPilotResult CMailListAP::FirstLineStep()
{
    if (Congested())
        return AP_ABORT;
    // No mail is a normal end: the walk is done, with both lists empty.
    if (m_strText == kNoMail)
        return Finish();
    return WaitLine(&CMailListAP::HeaderStep);
}

AutoPilotResult CMailListAP::HeaderStep()
{
    if (Congested())
        return AP_ABORT;
    // Find gives -1 without a match and 0 for a match at the very start; neither counts as the
    // two-line form.
    if (m_strText.Find(kTwoLineHeader) > 0) {
        m_Lines.RemoveAll();
        return WaitText(&CMailListAP::TwoLineStep);
    }
    // This line was the one-line form's column line, no mail of it.
    m_Capture.Marker("TITLE", m_strStamp);
    return WaitText(&CMailListAP::OneLineStep);
}

AutoPilotResult CMailListAP::TwoLineStep()
{
    if (BeginsWith(m_strText, kMailPrompt))
        return TwoLineListDone();
    if (Congested())
        return AP_ABORT;
    // Text can be seen here before its line has ended. Storing it then would add a part line and
    // shift the pairs that TwoLineListDone forms.
    if (m_bLineComplete)
        m_Lines.Add(m_strText);
    return AP_RUNNING;
}

void CMailListAP::LogBadEntry(const CString& line)
{
    ErrorLog(IDS_10028, "MAIL", CurrentMailId(), line, LoadStringResource(IDS_10032));
}

AutoPilotResult CMailListAP::TwoLineListDone()
{
    // An odd last line has no partner and is left out.
    for (INT_PTR i = 0; i + 1 < m_Lines.GetSize(); i += 2) {
        CMailListEntry entry;
        entry.m_strLine1 = m_Lines[i];
        entry.m_strLine2 = m_Lines[i + 1];
        // A bad pair is skipped as a pair, so the following ones stay in step. It reaches neither
        // the database nor the lists.
        if (!entry.MakeTitle()) {
            LogBadEntry(entry.m_strLine1);
            continue;
        }
        if (m_pRecord)
            m_pRecord->AddWaitingMail(MailTitleKey(entry.m_strTitle));
        if (!entry.IsRead())
            m_pEntries->push_back(entry);
        if (ListsReadMails() || !entry.IsRead())
            m_OwnEntries.push_back(entry);
    }
    for (const CMailListEntry& entry : m_OwnEntries) {
        m_Capture.Marker("NEWTITLE", m_strStamp);
        m_Capture.Line(entry.m_strTitle);
        m_Capture.Line(entry.m_strLine1);
        m_Capture.Line(entry.m_strLine2);
    }
    return Finish();
}

AutoPilotResult CMailListAP::OneLineStep()
{
    if (BeginsWith(m_strText, kMailPrompt)) {
        for (const CMailListEntry& entry : m_OwnEntries)
            m_Capture.Line(entry.m_strTitle);
        return Finish();
    }
    if (Congested())
        return AP_ABORT;
    if (m_bLineComplete)
        TakeOneLine(m_strText);
    return AP_RUNNING;
}

// A leading blank marks an unread mail in this form, not the '*' that IsRead looks for. A line too
// short is logged only if it would have been listed.
void CMailListAP::TakeOneLine(const CString& line)
{
    const BOOL isNew = !line.IsEmpty() && line[0] == ' ';
    if (line.GetLength() < CMailListEntry::kOneLineMinBytes) {
        if (ListsReadMails() || isNew)
            LogBadEntry(line);
        return;
    }
    if (m_pRecord)
        m_pRecord->AddWaitingMail(line.Mid(kOneLineKeyColumn, kKeyBytes));
    CMailListEntry entry;
    // A line of 79 bytes leaves 79 - 6 = 73 for the title, the same width MakeTitle builds.
    entry.m_strTitle = line.Mid(CMailListEntry::kOneLineTitleColumn);
    if (isNew)
        m_pEntries->push_back(entry);
    if (ListsReadMails() || isNew)
        m_OwnEntries.push_back(entry);
}

AutoPilotResult CMailListAP::Finish()
{
    m_Capture.Close();
    AddDoneItem("MAIL", CurrentMailId());
    m_OwnEntries.clear();
    return AP_DONE;
}
