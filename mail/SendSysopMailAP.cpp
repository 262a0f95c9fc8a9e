/*
 * Types a prepared text file at the host and then listens for the absence notices that follow it.
 * The steps run in a line: capture and file opened, MEXP if needed, SYM sent and its offer
 * answered, text typed, "/POST" sent. AnswerStep then takes the host's texts one by one until the
 * forum prompt returns, and there the mail is marked as sent. m_sentLines, filled while typing,
 * supplies the text of the record.
 */
#include "mail/SendSysopMailAP.h"

#include "autopilot/TextUpAP.h"
#include "core/Conversions.h"
#include "mail/SendMEXPAP.h"
#include "mail/SendTextMailInTextAP.h"
#include "mail/SentMailCapture.h"

IMPLEMENT_DYNAMIC(CSendSysopMailAP, CAutoPilot)

namespace {

const char kForumPrompt[] = "FORUM>";
const char kOffer[] = "＞";
const char kNoSysopMail[] = "◆この機能は本フォーラムではご利用できません◆";
const char kTypedEnd[] = "－送信完了－";

} // namespace

CSendSysopMailAP::CSendSysopMailAP(const CString& path, const CString& forum)
    : m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime())), m_strPath(path), m_strReservation(forum + " SYSOP")
{
}

AutoPilotResult CSendSysopMailAP::FirstStep()
{
    AutoPilotResult result = AP_RUNNING;
    // OpenMailCapture is handed this same step to come back to, so a capture that is already open
    // must not be opened again.
    if (!m_capture.IsOpen() && !OpenMailCapture(m_capture, &CSendSysopMailAP::FirstStep, result))
        return result;
    if (!m_file.Open(m_strPath, CFile::modeRead)) {
        ErrorLog(IDS_10206, "MAIL", CurrentMailId(), m_strReservation, m_strPath);
        m_capture.Close();
        return AP_FAILED;
    }
    return RunChild(new CSendMEXPAP(kForumPrompt, m_file, nullptr), &CSendSysopMailAP::CountedStep);
}

AutoPilotResult CSendSysopMailAP::CountedStep()
{
    Send("SYM\r");
    return WaitLine(&CSendSysopMailAP::EchoStep);
}

AutoPilotResult CSendSysopMailAP::EchoStep()
{
    return WaitText(&CSendSysopMailAP::OfferStep);
}

AutoPilotResult CSendSysopMailAP::OfferStep()
{
    if (m_strText == kOffer) {
        Send("1\r");
        return WaitLine(&CSendSysopMailAP::ChosenStep);
    }
    if (m_strText == kNoSysopMail) {
        ErrorLog(IDS_10300, "MAIL", CurrentMailId(), m_strReservation, m_strText);
        return WaitPromptChild(kForumPrompt, &CSendSysopMailAP::RefusedStep);
    }
    // Text that is neither the offer nor the refusal is passed over by staying in this step.
    return AP_RUNNING;
}

AutoPilotResult CSendSysopMailAP::RefusedStep()
{
    m_capture.Close();
    return AP_FAILED;
}

AutoPilotResult CSendSysopMailAP::ChosenStep()
{
    return WaitLine(&CSendSysopMailAP::ChosenSecondStep);
}

AutoPilotResult CSendSysopMailAP::ChosenSecondStep()
{
    return RunChild(new CTextFileUpAP(&m_file, TRUE, nullptr, &m_sentLines, nullptr), &CSendSysopMailAP::TypedStep);
}

AutoPilotResult CSendSysopMailAP::TypedStep()
{
    Send("/POST\r");
    return WaitLine(&CSendSysopMailAP::PostEchoStep);
}

// The record goes down before any answer: the host has the mail once "/POST" is through.
AutoPilotResult CSendSysopMailAP::PostEchoStep()
{
    m_file.Close();
    m_capture.Marker("SM", m_strStamp + m_strReservation);
    m_capture.Run([this](COutputFile& file) {
        for (POSITION pos = m_sentLines.GetHeadPosition(); pos;)
            file.WriteString(m_sentLines.GetNext(pos));
        return TRUE;
    });
    m_bCapturing = 0;
    return WaitText(&CSendSysopMailAP::AnswerStep);
}

AutoPilotResult CSendSysopMailAP::AnswerStep()
{
    // The prompt comes without a line end, so it is compared before the test for a complete line;
    // placed after that test, the comparison would not be reached.
    if (m_strText == kForumPrompt) {
        MarkMailSent();
        m_capture.Close();
        AddDoneItem("MAIL", CurrentMailId());
        return AP_DONE;
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A line that gives a value above 0 opens a notice record and, with capturing now on, is
    // itself written below. The line equal to kTypedEnd turns capturing off before the write and
    // so is not kept.
    if (HandleAbsenceNotice(m_strText) > 0) {
        m_capture.Marker("NPM", m_strStamp);
        m_bCapturing = 1;
    }
    if (m_strText == kTypedEnd)
        m_bCapturing = 0;
    if (m_bCapturing)
        m_capture.Line(m_strText);
    return AP_RUNNING;
}
