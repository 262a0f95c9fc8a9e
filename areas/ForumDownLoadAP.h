#pragma once
// At "LIB>": the descriptions of a library's numbered entries ("DOW n PROT:BPL"), each one
// "/)$CONTENT(" record of <forum>\<library>.NE$, and, when a local file is named, the entry's file
// by B Plus.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumDownLoadAP : public CAreaAutoPilot<CForumDownLoadAP> {
    DECLARE_DYNAMIC(CForumDownLoadAP)
public:
    // numbers: a range list ("12,15-17"); file: the local path, empty for descriptions only. Ends
    // with 0, -1 when a download failed, -2 on congestion.
    CForumDownLoadAP(const CString& forum, const CString& library, const CString& numbers,
                     const CString& file = CString());
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult NextRange();
    AutoPilotResult AskEntry();
    AutoPilotResult AnswerStep();
    AutoPilotResult DescriptionStep();
    AutoPilotResult QuestionStep();
    AutoPilotResult EndSentStep();
    AutoPilotResult OkSentStep();
    AutoPilotResult NamePromptStep();
    AutoPilotResult NameSentStep();
    AutoPilotResult TransferStep();
    AutoPilotResult ToLibraryPrompt();
    AutoPilotResult NextNumber();
    AutoPilotResult Finish();
    void WriteLine();
    CString NumberText() const;

    CString m_strForum;
    CString m_strLibrary;
    CString m_strNumbers;
    CString m_strFile;
    COutputFile m_File;
    int m_nListPosition = 0;
    WORD m_wRangeFirst = 0;
    WORD m_wRangeLast = 0;
    WORD m_wCurrent = 0;
    BOOL m_bSuccess = TRUE;
    CString m_strPreviousLine;
};
