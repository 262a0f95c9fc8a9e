#pragma once
// Uploads a MIME mail the encoder prepared: written to a work file, cut into message/partial parts
// when a split size is set and the mail is larger, each part sent with "UPL TYPE:MIM PROT:BPL",
// its subject ("[n/N]" behind it when there are parts) and the host's two questions answered; at
// the end the mail in its local form is kept in the capture as the sent record.
#include "mail/MailAutoPilot.h"
#include "platform/base/Collections.h"

class CMimeMailEncoder;

class CSendMimeMailAP : public CMailAutoPilot<CSendMimeMailAP> {
    DECLARE_DYNAMIC(CSendMimeMailAP)
public:
    // splitSize in KB; 0 sends the mail whole.
    CSendMimeMailAP(CMimeMailEncoder* encoder, const CString& reservation, int splitSize);
    ~CSendMimeMailAP() override;
    AutoPilotResult FirstStep() override;

    // The largest part in bytes for a split size in KB, kept within 32 bits.
    static DWORD PartBytes(int splitSize);

protected:
    AutoPilotResult CaptureStep();
    AutoPilotResult UploadStep();
    AutoPilotResult EchoStep();
    AutoPilotResult NameStep();
    AutoPilotResult TransferStep();
    AutoPilotResult SubjectPromptStep();
    AutoPilotResult SubjectStep();
    AutoPilotResult SubjectEchoStep();
    AutoPilotResult FirstAnswerStep();
    AutoPilotResult FirstEchoStep();
    AutoPilotResult SecondAnswerStep();
    AutoPilotResult SecondEchoStep();
    AutoPilotResult PartDoneStep();
    AutoPilotResult RecordStep();
    AutoPilotResult FailedStep();

    CString m_strStamp;
    CMailCapture m_Capture;
    CMimeMailEncoder* m_pEncoder;
    CString m_strReservation;
    CString m_strWorkFile;
    int m_nSplitSize;
    CStringArray m_partFiles;
    int m_nPart = 0;
    int m_nEchoLines = 0;
};
