#pragma once
// The senders of a mail's lines at "MAIL>": typed after "COM" and ended with "/POST", or uploaded
// as a text file with B Plus ("UPL TYPE:TXT PROT:BPL"). Both keep the mail and the host's absence
// notices in the capture, answer a refused destination with empty input (10217, -1), and end the
// run when the host asks for a subject, the mail's header lines not being recognised (-2).
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "mail/MailAutoPilot.h"
#include "mail/SentMailCapture.h"
#include "platform/base/CTime.h"

inline constexpr char kDestinationQuestion[] = "宛先";
inline constexpr char kSubjectQuestion[] = "題名 (漢字で20文字まで)";

// The ID's mail record has sent mail not yet seen in the sent-mail book; the selectors show it.
void MarkMailSent();
// The host asked for a subject: logged (10445, 10446, 10210) and the line hung up by the caller.
void LogHeaderLinesNotRecognised(const CString& reservation);

template <class T> class CMailSenderAP : public CMailAutoPilot<T> {
protected:
    using Next = AutoPilotResult (T::*)();

    CMailSenderAP(const CStringArray* lines, const CString& reservation)
        : m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime())), m_pLines(lines), m_strReservation(reservation),
          m_sent(lines, reservation, m_strStamp)
    {
    }

    CMailCapture& Capture() { return m_sent.Capture(); }
    // The host's questions after the mail: TRUE with result set when the text is one of them.
    BOOL Refused(AutoPilotResult& result)
    {
        if (m_sent.IsCapturing())
            return FALSE;
        if (BeginsWith(this->m_strText, kDestinationQuestion)) {
            ErrorLog(IDS_10217, "MAIL", CurrentMailId(), m_strReservation);
            result = this->WaitPrompt(kAnswerPrompt, &CMailSenderAP::RefusedFirstStep);
            return TRUE;
        }
        if (this->m_strText == kSubjectQuestion) {
            LogHeaderLinesNotRecognised(m_strReservation);
            this->HangUpLine();
            ErrorLog(IDS_10210);
            result = AP_ABORT;
            return TRUE;
        }
        return FALSE;
    }
    // The host took the mail: the ID's mail record learns of it, the run of the done item.
    AutoPilotResult Sent()
    {
        MarkMailSent();
        Capture().Close();
        this->AddDoneItem("MAIL", CurrentMailId());
        return AP_DONE;
    }

    AutoPilotResult RefusedFirstStep()
    {
        this->Send("\r");
        return this->SkipLine(&CMailSenderAP::RefusedSecondStep);
    }
    AutoPilotResult RefusedSecondStep()
    {
        if (this->m_strText != kAnswerPrompt)
            return AP_RUNNING;
        this->Send("\r");
        return this->SkipLine(&CMailSenderAP::RefusedEndStep);
    }
    AutoPilotResult RefusedEndStep()
    {
        if (this->m_strText != kMailPrompt)
            return AP_RUNNING;
        Capture().Close();
        return AP_FAILED;
    }

    CString m_strStamp;
    const CStringArray* m_pLines;
    CString m_strReservation;
    CSentMailCapture m_sent;
};

class CSendTextMailInTextAP : public CMailSenderAP<CSendTextMailInTextAP> {
    DECLARE_DYNAMIC(CSendTextMailInTextAP)
public:
    CSendTextMailInTextAP(const CStringArray* lines, const CString& reservation);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult TypeStep();
    AutoPilotResult TypedStep();
    AutoPilotResult PostEchoStep();
    AutoPilotResult ConfirmStep();
};

class CSendTextMailInBPlusAP : public CMailSenderAP<CSendTextMailInBPlusAP> {
    DECLARE_DYNAMIC(CSendTextMailInBPlusAP)
public:
    CSendTextMailInBPlusAP(const CStringArray* lines, const CString& reservation);
    ~CSendTextMailInBPlusAP() override;
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult EchoStep();
    AutoPilotResult NameStep();
    AutoPilotResult TransferStep();
    AutoPilotResult QuestionStep();
    AutoPilotResult AnswerEchoStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult SendQuestionStep();
    AutoPilotResult SendEchoStep();
    AutoPilotResult SentStep();
    AutoPilotResult FailedStep();

    CString m_strTempPath;
};
