#pragma once
// Logs one service ID in: brings the line up through the access autopilot when asked, plays the
// service's log-in dialogue, reads the notices before the main prompt, keeps the weekly-news notice
// and prepares the host for automatic work. Ends with AP_DONE at the prepared main prompt, with
// AP_ABORT after its error-log entries.
#include "autopilot/AutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CLoginAP : public CStepAutoPilot<CLoginAP> {
    DECLARE_DYNAMIC(CLoginAP)
public:
    // A news file that cannot be opened is tried again this often, without limit.
    static constexpr DWORD kNewsRetryMs = 1000;

    // group -1: the application's current group (a log-in on the open connection when the line
    // may carry another ID). newsLines and newsFlag may be null: the log-in keeps its own.
    CLoginAP(const CString& id, int group, BOOL prepareHost, BOOL clearMarks, CStringList* newsLines,
             int* newsFlag);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ByeStep();
    AutoPilotResult AccessStep();
    AutoPilotResult AccessDoneStep();
    AutoPilotResult WaitIdStep();
    AutoPilotResult UserStep();
    AutoPilotResult PasswordStep();
    AutoPilotResult MainStep();
    AutoPilotResult NewsStartStep();
    AutoPilotResult NewsStep();
    AutoPilotResult NewsPageStep();
    AutoPilotResult SaveNewsStep();
    AutoPilotResult CugPromptStep();
    AutoPilotResult CugServiceStep();
    AutoPilotResult CugDoneStep();
    AutoPilotResult PrepareStep();
    AutoPilotResult PrepCheckStep();
    AutoPilotResult MenuOffStep();
    AutoPilotResult PageOffStep();
    AutoPilotResult DoneStep();
    AutoPilotResult SkippedLineStep();

    // The next step runs on the next text (partial or complete), on the next complete line, or now.
    AutoPilotResult WaitText(AutoPilotResult (CLoginAP::*next)());
    AutoPilotResult WaitNow(AutoPilotResult (CLoginAP::*next)());
    // The next complete line (the echo of what was just sent) is passed over; then next runs on
    // the texts after it.
    AutoPilotResult SkipLine(AutoPilotResult (CLoginAP::*next)());
    // Hangs up and ends with the closing entry.
    AutoPilotResult Fail(UINT id, const char* detail2);
    void HangUpLine();
    void LoginBookkeeping();

    CString m_strID;
    CString m_strPassword;
    int m_nGroup;
    int m_nGroupInUse = -1;
    BOOL m_bClearMarks;
    BOOL m_bPrepareHost;
    CStringList* m_pNewsLines;
    int* m_pNewsFlag;
    COutputFile m_NewsFile;
    BOOL m_bCug = FALSE;
    CStringList m_OwnNewsLines{10};
    int m_nOwnNewsFlag = 0;
    StepFunction m_pfnAfterSkip = nullptr;
};
