#pragma once
// Sends a mail prepared offline to the sysop of the forum the host stands in ("SYM" at "FORUM>"):
// the text typed, kept as an "/)$SM(" record under the forum's name, the recipients' absence notices
// after it as "/)$NPM(" records.
#include "core/ShareFile.h"
#include "mail/MailAutoPilot.h"
#include "platform/base/Collections.h"

class CSendSysopMailAP : public CMailAutoPilot<CSendSysopMailAP> {
    DECLARE_DYNAMIC(CSendSysopMailAP)
public:
    CSendSysopMailAP(const CString& path, const CString& forum);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult CountedStep();
    AutoPilotResult EchoStep();
    AutoPilotResult OfferStep();
    AutoPilotResult ChosenStep();
    AutoPilotResult ChosenSecondStep();
    AutoPilotResult TypedStep();
    AutoPilotResult PostEchoStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult RefusedStep();

    CString m_strStamp;
    CMailCapture m_capture;
    CTextFile m_file;
    CString m_strPath;
    CString m_strReservation;
    CStringList m_sentLines;
    int m_bCapturing = 0;
};
