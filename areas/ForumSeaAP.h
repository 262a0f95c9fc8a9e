#pragma once
// Reads a library's titles registered since a date with "SEA LIB:n DATE:>yymmdd" at the number
// prompt the library list leaves, into <forum>\<library>.NE$ as one "/)$TITLE(" record; the newest
// date seen moves the library's date list entry.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumSeaAP : public CAreaAutoPilot<CForumSeaAP> {
    DECLARE_DYNAMIC(CForumSeaAP)
public:
    // date: YYMMDD, or empty for every title. Ends with 0, -2 on congestion.
    CForumSeaAP(const CString& forum, const CString& library, const CString& date);
    AutoPilotResult FirstStep() override;

    // The command for a library and a date parameter, with its "\r".
    static CString BuildCommand(const CString& library, const CString& date);

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult ListStep();

    CString m_strForum;
    CString m_strLibrary;
    CString m_strDate;
    COutputFile m_File;
    BOOL m_bWritten = FALSE;
    CTime m_NewestDate;
};
