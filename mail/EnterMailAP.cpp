/*
 * Moves the session to the mail prompt in one command, or two when the first is refused. FirstStep
 * keeps the starting prompt and sends the command; ExamineStep then judges what the host prints.
 * After a refusal a child waits for the starting prompt before FallbackStep sends the older
 * command.
 */
#include "mail/EnterMailAP.h"

#include "core/TextUtils.h"
#include "mail/MailDB.h"
#include "platform/base/Resources.h"

IMPLEMENT_DYNAMIC(CEnterMailAP, CAutoPilot)

namespace {

const char kMenuModeMail[] = "電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）";

} // namespace

AutoPilotResult CEnterMailAP::FirstStep()
{
    m_strStartPrompt = m_strText;
    if (m_strText == kMailPrompt)
        return AP_DONE;
    const CMailData* record = CurrentMailRecord();
    m_bNewMailSent = record && record->m_nNewMailSystem ? 1 : 0;
    Send(m_bNewMailSent ? "GO NEWMAIL\r" : "MAIL\r");
    return SkipLine(&CEnterMailAP::ExamineStep);
}

AutoPilotResult CEnterMailAP::ExamineStep()
{
    if (m_strText == kMenuModeMail) {
        ErrorLog(IDS_10328, nullptr, nullptr, CurrentMailId(), LoadStringResource(IDS_10330));
        HangUpLine();
        ErrorLog(IDS_10210);
        return AP_ABORT;
    }
    if (BeginsWith(m_strText, kMailPrompt))
        return AP_DONE;
    if (Congested())
        return AP_ABORT;
    if (m_bNewMailSent && (BeginsWith(m_strText, "◆") || BeginsWith(m_strText, "－")))
        return WaitPromptChild(m_strStartPrompt, &CEnterMailAP::FallbackStep);
    return AP_RUNNING;
}

AutoPilotResult CEnterMailAP::FallbackStep()
{
    Send("MAIL\r");
    // Cleared so that a later line starting with ◆ or － cannot trigger the fallback again.
    m_bNewMailSent = 0;
    return SkipLine(&CEnterMailAP::ExamineStep);
}
