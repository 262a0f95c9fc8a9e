#pragma once
// Sends a file as binary mail: uploaded with "UPL TYPE:BIN PROT:BPL" and B Plus, then the subject,
// then the destinations one by one, each confirmed; a destination the host refuses is logged and
// passed over, an absence notice the host shows is kept in the capture after the sent record.
#include "mail/MailAutoPilot.h"

class CSendBinaryMailAP : public CMailAutoPilot<CSendBinaryMailAP> {
    DECLARE_DYNAMIC(CSendBinaryMailAP)
public:
    CSendBinaryMailAP(const CString& path, const CString& reservation, const CString& destinations,
                      const CString& subject);
    AutoPilotResult FirstStep() override;

    // The next destination cut from remaining (empty items are passed over); FALSE when none is
    // left.
    static BOOL TakeDestination(CString& remaining, CString& destination);
    // A destination's confirmation question, alone or as the last 80-byte row of the line.
    static BOOL IsConfirmation(const CString& line);

protected:
    AutoPilotResult UploadStep();
    AutoPilotResult NamePromptStep();
    AutoPilotResult TransferStep();
    AutoPilotResult SubjectStep();
    AutoPilotResult SendQuestionStep();
    AutoPilotResult RecordStep();
    AutoPilotResult NextDestinationStep();
    AutoPilotResult DestinationStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult EndListStep();
    AutoPilotResult AfterListStep();
    AutoPilotResult SendStep();
    AutoPilotResult SentLineStep();
    AutoPilotResult CancelStep();
    AutoPilotResult EndStep();
    AutoPilotResult FinishStep();

    CString m_strStamp;
    CMailCapture m_Capture;
    CString m_strSubject;
    CString m_strPath;
    CString m_strReservation;
    CString m_strDestinations;
    CString m_strRemaining;
    CString m_strCurrent;
    int m_bAnyAccepted = 0;
    int m_bSent = 0;
    int m_bNotice = 0;
    int m_nLines = 0;
};
