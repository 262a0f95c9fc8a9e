#pragma once
// Receives one binary or NAPLPS mail: downloads it with B Plus into the DOWNLOAD folder, records
// where it went ("/)$RBM(") and tells the host to keep or delete it.
#include "mail/MailAutoPilot.h"

class CMailData;

class CReceiveBinaryMailAP : public CMailAutoPilot<CReceiveBinaryMailAP> {
    DECLARE_DYNAMIC(CReceiveBinaryMailAP)
public:
    // fileName: the local path to use as it is; empty: made from the subject.
    CReceiveBinaryMailAP(const CString& title, const CString& fileName, const CString& senderName);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnterStep();
    AutoPilotResult PathStep();
    AutoPilotResult AskStep();
    AutoPilotResult TransferStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult EndStep();
    AutoPilotResult FinishStep();

    CString m_strStamp;
    CMailData* m_pRecord;
    int m_bKeep;
    CString m_strTitle;
    CString m_strFileName;
    CString m_strKey;
    CString m_strPath;
    CMailCapture m_Capture;
    CString m_strSenderName;
};
