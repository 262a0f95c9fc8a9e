#pragma once
// Reads the titles registered since a date of the library the session stands in with
// "SCA DATE:yymmdd" at "LIB>", into <forum>\<library>.NE$ as one "/)$TITLE(" record; the newest
// date seen moves the library's date list entry when the list ended at its "＞".
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumScaAP : public CAreaAutoPilot<CForumScaAP> {
    DECLARE_DYNAMIC(CForumScaAP)
public:
    // date: YYMMDD; empty or earlier dates scan from the first library date. Ends with 0, -2 on
    // congestion.
    CForumScaAP(const CString& forum, const CString& library, const CString& date);
    AutoPilotResult FirstStep() override;

    static CString BuildCommand(const CString& date);

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult QuestionStep();
    AutoPilotResult ListStep();
    AutoPilotResult EndSentStep();
    AutoPilotResult LibraryPromptStep();

    CString m_strForum;
    CString m_strLibrary;
    CString m_strDate;
    COutputFile m_File;
    BOOL m_bWritten = FALSE;
    CTime m_NewestDate;
};
