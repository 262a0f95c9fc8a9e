/*
 * Copies a mail into the capture line by line while the host shows it, then answers the host's
 * questions until the mail prompt returns. WriteLineStep and BodyStep take turns, one line each,
 * up to "action:". ActionStep settles the answer, and AfterActionStep comes back to itself for as
 * long as the host asks more. Marker and title are written with the first line of text, so a
 * refused mail leaves no record in the capture.
 */
#include "mail/ReceiveTextMailAP.h"

#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"
#include "platform/os/Clock.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CReceiveTextMailAP, CAutoPilot)

namespace {

const char kActionPrompt[] = "action:";
const char kBinaryNoticeStart[] = "◆番号";
const char kBinaryNoticeEnd[] = "はバイナリーのため、表示出来ません◆";
const char kCannotProcessEnd[] = "処理出来ません◆";
const char kOverflow[] = "最大登録数を越えているため、登録できない情報があります。";

} // namespace

BOOL IsUnreadableMailNotice(const CString& line)
{
    // The last form needs both its start and its end to match, so a mail line that merely begins
    // with the mark is not taken for a notice.
    return BeginsWith(line, kWrongNumber) || BeginsWith(line, kNoMail) ||
           (BeginsWith(line, "◆") && EndsWith(line, kCannotProcessEnd));
}

// Without a mail record m_bKeep is 1 and an empty action becomes SAV. m_bKeep must stay declared
// ahead of m_strAction, because members are initialised in declaration order and the default
// action reads it.
CReceiveTextMailAP::CReceiveTextMailAP(const CString& title, const CString& action)
    : m_pRecord(CurrentMailRecord()), m_bKeep(!m_pRecord || !m_pRecord->m_nDeleteAfterReading ? 1 : 0),
      m_strTitle(title), m_strKey(MailTitleKey(title)), m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime())),
      m_strAction(!action.IsEmpty() ? action : CString(m_bKeep ? "SAV" : "DEL"))
{
}

AutoPilotResult CReceiveTextMailAP::FirstStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CReceiveTextMailAP::FirstStep, result))
        return result;
    return RunChild(new CEnterMailAP, &CReceiveTextMailAP::EnterStep);
}

AutoPilotResult CReceiveTextMailAP::EnterStep()
{
    Send("REA " + m_strKey + "\r");
    return SkipLine(&CReceiveTextMailAP::FirstTextStep);
}

AutoPilotResult CReceiveTextMailAP::FirstTextStep()
{
    if (m_strText == kMailPrompt)
        return EndStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (Congested())
        return AP_ABORT;
    // This notice is passed over and the step stays in place, so it does not become the first line
    // of the record.
    if (BeginsWith(m_strText, kBinaryNoticeStart) && EndsWith(m_strText, kBinaryNoticeEnd))
        return AP_RUNNING;
    if (IsUnreadableMailNotice(m_strText)) {
        ErrorLog(IDS_10214, "MAIL", CurrentMailId(), m_strTitle);
        if (m_pRecord)
            m_pRecord->Remove(m_strKey);
        return WaitText(&CReceiveTextMailAP::AfterActionStep);
    }
    m_Capture.Marker("RMT", m_strStamp);
    m_Capture.Line(m_strTitle);
    return WriteLineStep();
}

AutoPilotResult CReceiveTextMailAP::WriteLineStep()
{
    m_Capture.Line(m_strText);
    m_bGlued = 0;
    return WaitText(&CReceiveTextMailAP::BodyStep);
}

AutoPilotResult CReceiveTextMailAP::BodyStep()
{
    if (m_strText == kActionPrompt)
        return ActionStep();
    // A line of the mail may itself end with "action:". If it is completed within the wait, it is
    // written whole as text; if it stands longer than 3000 ms, the prompt is cut off, so
    // "Bye.action:" writes "Bye." and goes on to the answer.
    if (EndsWith(m_strText, kActionPrompt)) {
        if (!m_bGlued) {
            m_bGlued = 1;
            m_dwGluedTick = GetTickCount();
        } else if (GetTickCount() - m_dwGluedTick > kGluedPromptMs) {
            const int length = m_strText.GetLength() - int(std::strlen(kActionPrompt));
            if (length > 0)
                m_Capture.Line(m_strText.Left(length));
            return ActionStep();
        }
    } else {
        m_bGlued = 0;
    }
    if (m_bLineComplete)
        return WriteLineStep();
    return AP_RUNNING;
}

AutoPilotResult CReceiveTextMailAP::ActionStep()
{
    // The mail leaves the host only with its record on the disk.
    if (m_strAction == "DEL" && !CanDeleteOnHost(m_Capture, m_strTitle))
        m_strAction = "SAV";
    Send(m_strAction + "\r");
    return WaitLine(&CReceiveTextMailAP::ActionEchoStep);
}

AutoPilotResult CReceiveTextMailAP::ActionEchoStep()
{
    // ActionStep may have turned DEL into SAV, so the key leaves the record only if DEL was really
    // sent.
    if (m_strAction == "DEL" && m_pRecord)
        m_pRecord->Remove(m_strKey);
    return WaitText(&CReceiveTextMailAP::AfterActionStep);
}

AutoPilotResult CReceiveTextMailAP::AfterActionStep()
{
    if (m_strText == kMailPrompt)
        return EndStep();
    if (m_strText == kAnswerPrompt) {
        Send("1\r");
        return SkipLine(&CReceiveTextMailAP::AfterActionStep);
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    // The question after this notice needs the answer 2, not the 1 given above, so it gets a step
    // of its own. m_bSaveError makes the result AP_FAILED although the dialogue runs on to its
    // end.
    if (m_strText == kOverflow) {
        ErrorLog(IDS_10264, "MAIL", CurrentMailId(), m_strTitle, m_strText);
        m_bSaveError = 1;
        return WaitPrompt(kAnswerPrompt, &CReceiveTextMailAP::OverflowStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CReceiveTextMailAP::OverflowStep()
{
    Send("2\r");
    return SkipLine(&CReceiveTextMailAP::AfterActionStep);
}

AutoPilotResult CReceiveTextMailAP::EndStep()
{
    m_Capture.Close();
    AddDoneItem("MAIL", CurrentMailId());
    return m_bSaveError ? AP_FAILED : AP_DONE;
}
