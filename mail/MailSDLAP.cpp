/*
 * Drives the host through the sent-mail book as a chain of steps, each naming the step that
 * handles the next text. Entry lines go into the capture and set two flags, for unconfirmed and
 * confirmed mail. The confirmed flag decides whether the book is compressed, which takes two
 * questions answered with "1". The ways out after SDL is sent meet in EndStep, which closes the
 * capture and stores whether unconfirmed mail remains.
 */
#include "mail/MailSDLAP.h"

#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"

IMPLEMENT_DYNAMIC(CMailSDLAP, CAutoPilot)

namespace {

const char kBookHeader[] = "送信日";
const char kCompressQuestion[] = "編集処理";
constexpr int kEntryBytes = 36;

} // namespace

CMailSDLAP::CMailSDLAP() : m_time(CTime::GetCurrentTime()), m_pRecord(CurrentMailRecord()) {}

BOOL CMailSDLAP::IsEntry(const CString& line, BOOL& unconfirmed)
{
    // The length test comes first because it covers byte 2 and the column at bytes 8 to 18.
    if (line.GetLength() < kEntryBytes || line[2] != '/')
        return FALSE;
    unconfirmed = line.Mid(8, 11) == CString(std::string(11, ' ').c_str());
    return TRUE;
}

AutoPilotResult CMailSDLAP::FirstStep()
{
    // The later steps use m_pRecord without a test and rely on this one.
    if (!m_pRecord || m_pRecord->m_nUnconfirmedSent == 0)
        return AP_DONE;
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CMailSDLAP::FirstStep, result))
        return result;
    return RunChild(new CEnterMailAP, &CMailSDLAP::EnteredStep);
}

AutoPilotResult CMailSDLAP::EnteredStep()
{
    m_bUnconfirmed = m_bConfirmed = 0;
    Send("SDL\r");
    return WaitLine(&CMailSDLAP::EchoStep);
}

AutoPilotResult CMailSDLAP::EchoStep()
{
    return WaitText(&CMailSDLAP::HeaderStep);
}

AutoPilotResult CMailSDLAP::HeaderStep()
{
    // A prompt in place of the header means there is no book to read.
    if (m_strText == kMailPrompt)
        return EndStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (!BeginsWith(m_strText, kBookHeader))
        return PromptStep();
    m_Capture.Marker("SDL", FormatTimeStamp14(m_time));
    CString caption;
    caption.Format("送信簿(%d/%02d/%02d %02d:%02d:%02d)", m_time.GetYear(), m_time.GetMonth(), m_time.GetDay(),
                   m_time.GetHour(), m_time.GetMinute(), m_time.GetSecond());
    m_Capture.Line(caption);
    m_Capture.Line(m_strText);
    return WaitText(&CMailSDLAP::EntryStep);
}

AutoPilotResult CMailSDLAP::EntryStep()
{
    // Tested before completeness, so a prompt is recognised even while its line has no end.
    if (BeginsWith(m_strText, kMailPrompt))
        return BookEnded();
    if (!m_bLineComplete)
        return AP_RUNNING;
    BOOL unconfirmed = FALSE;
    if (IsEntry(m_strText, unconfirmed))
        (unconfirmed ? m_bUnconfirmed : m_bConfirmed) = 1;
    m_Capture.Line(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CMailSDLAP::BookEnded()
{
    // A book without confirmed entries is not compressed, even when the option is set.
    if (!m_pRecord->m_nCompressSentBook || !m_bConfirmed)
        return EndStep();
    Send("CON SDL\r");
    return WaitLine(&CMailSDLAP::CompressEchoStep);
}

AutoPilotResult CMailSDLAP::CompressEchoStep()
{
    return WaitLine(&CMailSDLAP::CompressAnswerStep);
}

AutoPilotResult CMailSDLAP::CompressAnswerStep()
{
    if (!BeginsWith(m_strText, kCompressQuestion))
        return PromptStep();
    return WaitPromptChild(kAnswerPrompt, &CMailSDLAP::FirstQuestionStep);
}

AutoPilotResult CMailSDLAP::FirstQuestionStep()
{
    Send("1\r");
    return WaitLine(&CMailSDLAP::FirstEchoStep);
}

AutoPilotResult CMailSDLAP::FirstEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CMailSDLAP::SecondQuestionStep);
}

AutoPilotResult CMailSDLAP::SecondQuestionStep()
{
    Send("1\r");
    return WaitLine(&CMailSDLAP::SecondEchoStep);
}

AutoPilotResult CMailSDLAP::SecondEchoStep()
{
    return PromptStep();
}

AutoPilotResult CMailSDLAP::PromptStep()
{
    return WaitPromptChild(kMailPrompt, &CMailSDLAP::EndStep);
}

AutoPilotResult CMailSDLAP::EndStep()
{
    m_Capture.Close();
    MarkWalked("MAIL SDL", CurrentMailId());
    if (m_bUnconfirmed || m_bConfirmed)
        AddDoneItem("MAIL", CurrentMailId());
    CQuilvexApp* app = GetQuilvexApp();
    // Stays 1 after an unconfirmed entry or when mail was sent in this login. If only confirmed
    // entries were seen and nothing was sent it becomes 0, and FirstStep then ends at once next
    // time.
    m_pRecord->m_nUnconfirmedSent = !m_bUnconfirmed && !(app && app->m_bMailSentThisLogin) ? 0 : 1;
    if (app)
        app->UpdateSelectorWindows();
    return AP_DONE;
}
