#pragma once
// The weekly news ("NEW") right after the log-in: enters the area with "GO NEW", appends the title
// list to NEW\NEW.NE$, asks for the reserved documents in one command and appends them page by page.
// It leaves the session at the news prompt; the run-list executor moves on from there.
#include "autopilot/AutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CDoneList;
class CToDoItem;
class CToDoList;

class CNewAP : public CStepAutoPilot<CNewAP> {
    DECLARE_DYNAMIC(CNewAP)
public:
    static constexpr DWORD kOpenRetryMs = 1000;

    // loginFlag: the log-in announced new news and stored its list. titles and runList are the
    // call's and stay its own; the done list defaults to the application's session done list.
    CNewAP(int loginFlag, CStringList* titles, CToDoList* runList, CDoneList* doneList = nullptr);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult EchoStep();
    AutoPilotResult JudgeStep();
    AutoPilotResult ClosedStep();
    AutoPilotResult RuleStep();
    AutoPilotResult TitleStep();
    AutoPilotResult DocumentStep();
    AutoPilotResult DocumentLineStep();
    AutoPilotResult PagePromptStep();
    AutoPilotResult PageEchoStep();
    AutoPilotResult NextDocumentPromptStep();
    AutoPilotResult EndPromptStep();

    // Works out the reservations from the captured titles; sends the numbers or ends.
    AutoPilotResult MatchTitles();
    BOOL HasNewsItem() const;
    void RecordDone();
    AutoPilotResult Wait(LONG mode, AutoPilotResult (CNewAP::*next)());

    int m_nLoginFlag;
    CStringList* m_pTitles;
    CToDoList* m_pRunList;
    CDoneList* m_pDoneList;
    COutputFile m_File;
    CStringList m_DocumentTitles;
    POSITION m_posNextTitle = nullptr;
};
