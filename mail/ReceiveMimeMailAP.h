#pragma once
// Receives one MIME mail: the host is set to stop after 9 lines, the head of the mail is shown
// and recorded, the whole mail is downloaded with B Plus into DOWNLOAD\<key>.TMP and its readable
// text written into the capture; then the host is told to keep or delete it.
#include "mail/MailAutoPilot.h"
#include "platform/base/Collections.h"

class CMailData;

class CReceiveMimeMailAP : public CMailAutoPilot<CReceiveMimeMailAP> {
    DECLARE_DYNAMIC(CReceiveMimeMailAP)
public:
    // A prompt glued to the last line counts once it has stood this long.
    static constexpr DWORD kGluedPromptMs = 2000;
    static constexpr int kHeadLineCount = 9;

    explicit CReceiveMimeMailAP(const CString& title);
    AutoPilotResult FirstStep() override;
    // The work file of the download: the key made a safe name, the key itself goes to the host.
    static CString MakeTemporaryPath(const CString& key);

protected:
    AutoPilotResult EnterStep();
    AutoPilotResult SetPageStep();
    AutoPilotResult SetPageDoneStep();
    AutoPilotResult ReadStep();
    AutoPilotResult FirstTextStep();
    AutoPilotResult HeadStep();
    AutoPilotResult HeadEndStep(const char* answer);
    AutoPilotResult HeadEchoStep();
    AutoPilotResult DownloadStep();
    AutoPilotResult DownloadEchoStep();
    AutoPilotResult FileNameStep();
    AutoPilotResult TransferStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult EndStep();
    AutoPilotResult FinishStep();
    BOOL Glued(const char* prompt, int& flag, DWORD& tick);
    void WriteRecord();

    CMailData* m_pRecord;
    int m_bKeep;
    CString m_strTitle;
    CString m_strKey;
    CMailCapture m_Capture;
    CString m_strStamp;
    int m_bError = 0;
    CString m_strTempPath;
    CStringArray m_HeadLines;
    int m_bGluedAction = 0;
    DWORD m_dwGluedActionTick = 0;
    int m_bGluedMore = 0;
    DWORD m_dwGluedMoreTick = 0;
};
