#pragma once
// Fetches the host's sent-mail book ("SDL") into the capture as an "/)$SDL(" record when the ID
// has sent mail not yet confirmed, compresses the book ("CON SDL") when it holds confirmed
// entries and the ID asks for it, and learns whether unconfirmed mail remains.
#include "mail/MailAutoPilot.h"
#include "platform/base/CTime.h"

class CMailData;

class CMailSDLAP : public CMailAutoPilot<CMailSDLAP> {
    DECLARE_DYNAMIC(CMailSDLAP)
public:
    CMailSDLAP();
    AutoPilotResult FirstStep() override;

    // An entry line: at least 36 bytes with "/" at byte 2; unconfirmed when bytes 8-18 are blanks.
    static BOOL IsEntry(const CString& line, BOOL& unconfirmed);

protected:
    AutoPilotResult EnteredStep();
    AutoPilotResult EchoStep();
    AutoPilotResult HeaderStep();
    AutoPilotResult EntryStep();
    AutoPilotResult CompressEchoStep();
    AutoPilotResult CompressAnswerStep();
    AutoPilotResult FirstQuestionStep();
    AutoPilotResult FirstEchoStep();
    AutoPilotResult SecondQuestionStep();
    AutoPilotResult SecondEchoStep();
    AutoPilotResult PromptStep();
    AutoPilotResult EndStep();
    AutoPilotResult BookEnded();

    CTime m_time;
    CMailData* m_pRecord;
    CMailCapture m_Capture;
    int m_bUnconfirmed = 0;
    int m_bConfirmed = 0;
};
