#pragma once
// Reads a forum's announcement board ("ANN" at "FORUM>"): lists it, picks the announcements dated
// on or after a date or those of a number list, asks for their texts and appends each as one
// "/)$ANN(" record to <forum>\ANN.NE$. Starts and ends at "FORUM>".
#include "areas/AreaAutoPilot.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CAnnReadAP : public CAreaAutoPilot<CAnnReadAP> {
    DECLARE_DYNAMIC(CAnnReadAP)
public:
    // A prompt at the end of a text's last line counts once it has stood this long.
    static constexpr DWORD kHeldPromptMs = 3000;

    // numbers: a range list ("3,5-7") or empty; date: YYMMDD or empty (a date that is no date
    // counts as empty). Ends with 0; -1 for an empty or refused board; -2 on congestion.
    CAnnReadAP(const CString& forum, const CString& numbers, const CString& date);
    AutoPilotResult FirstStep() override;

    // The number in bytes 0-2 of a list line, 0 when none.
    static UINT ListLineNumber(const CString& line);
    // The date YY/MM/DD in bytes 6-13 of a list line; FALSE when those bytes hold no date.
    static BOOL ListLineDate(const CString& line, CTime& date);
    // Every number of every range of the list, in order. A range that ends at 65535 ends.
    static void ExpandRanges(const char* list, CWordArray& numbers);
    // The request: runs of numbers rising by exactly 1 joined into a-b items.
    static CString RequestText(const CWordArray& numbers);

protected:
    AutoPilotResult FirstLineStep();
    AutoPilotResult MenuPromptStep();
    AutoPilotResult ListStartStep();
    AutoPilotResult ListStep();
    AutoPilotResult MoreAnsweredStep();
    AutoPilotResult ListEndStep();
    AutoPilotResult OpenStep();
    AutoPilotResult RecordStep();
    AutoPilotResult TextStep();
    AutoPilotResult HeldPromptStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult LeavingStep();
    AutoPilotResult FailedStep();
    AutoPilotResult AnswerNextStep();
    AutoPilotResult CloseTextsStep();

    void TakeListLine();
    BOOL IsWanted(UINT number);
    void WriteLine(const CString& line);
    // The prompt the partial line ends with, or null.
    const char* EndingPrompt() const;

    CString m_strForum;
    CString m_strNumbers;
    CString m_strDate;
    CWordArray m_Selected;
    CWordArray m_StillWanted;
    CTime m_DateLimit;
    BOOL m_bDated = FALSE;
    COutputFile m_File;
    DWORD m_dwPromptTick = 0;
    CString m_strPromptSuffix;
};
