/*
 * Deletes one mail on the host by its title key, as a chain of steps. Once the mail area is
 * entered, DEL is sent and the answer leads to confirmation or failure. Both ways drop the key
 * from the record taken at construction, if there is one.
 */
#include "mail/DeleteMailAP.h"

#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"

IMPLEMENT_DYNAMIC(CDeleteMailAP, CAutoPilot)

namespace {

constexpr int kTitleBytes = 73;

} // namespace

CDeleteMailAP::CDeleteMailAP(const CString& title)
    : m_strTitle(title), m_strUserId(CurrentMailId()),
      m_strKey(title.GetLength() >= kTitleBytes ? MailTitleKey(title) : CString()), m_pRecord(CurrentMailRecord())
{
}

AutoPilotResult CDeleteMailAP::FirstStep()
{
    if (m_strKey.IsEmpty())
        return AP_DONE;
    return RunChild(new CEnterMailAP, &CDeleteMailAP::EnteredStep);
}

AutoPilotResult CDeleteMailAP::EnteredStep()
{
    Send("DEL " + m_strKey + "\r");
    return WaitLine(&CDeleteMailAP::EchoStep);
}

AutoPilotResult CDeleteMailAP::EchoStep()
{
    // The first line after the command is passed over; the next one is the answer.
    return WaitLine(&CDeleteMailAP::AnswerStep);
}

AutoPilotResult CDeleteMailAP::AnswerStep()
{
    if (BeginsWith(m_strText, "◆") || BeginsWith(m_strText, kNoMail)) {
        ErrorLog(IDS_10263, "MAIL", m_strUserId, m_strTitle, m_strText);
        if (m_pRecord)
            m_pRecord->Remove(m_strKey);
        return WaitPromptChild(kMailPrompt, &CDeleteMailAP::RefusedStep);
    }
    return WaitPromptChild(kAnswerPrompt, &CDeleteMailAP::ConfirmStep);
}

AutoPilotResult CDeleteMailAP::ConfirmStep()
{
    Send("1\r");
    return WaitPromptChild(kMailPrompt, &CDeleteMailAP::DeletedStep);
}

AutoPilotResult CDeleteMailAP::DeletedStep()
{
    if (m_pRecord)
        m_pRecord->Remove(m_strKey);
    return AP_DONE;
}

AutoPilotResult CDeleteMailAP::RefusedStep()
{
    return AP_FAILED;
}
