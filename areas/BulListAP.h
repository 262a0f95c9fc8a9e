#pragma once
// Lists a board's titles at "BBS>" ("SCA DATE:" or "SCA ID: ... DATE:" for recent or one poster's
// messages, "REA" for all), answering the listing's "：" pages; keeps the numbered, ordered title
// list for its caller and, for a reserved listing, appends it to <forum>\<board>.NE$.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CBulListAP : public CAreaAutoPilot<CBulListAP> {
    DECLARE_DYNAMIC(CBulListAP)
public:
    // A start date this many days old or newer is listed by date.
    static constexpr int kRecentDays = 29;

    // titles: the caller's, emptied here. markWalked: a reserved listing (walked and captured).
    // idFilter: only this poster's messages; empty for all.
    CBulListAP(const CString& forum, const CString& board, const CTime& start, CStringList* titles,
               BOOL markWalked, const CString& idFilter);
    AutoPilotResult FirstStep() override;

    // The command for a start date and poster, as of now.
    static CString BuildCommand(const CTime& start, const CString& idFilter, const CTime& now);

protected:
    AutoPilotResult ListStep();
    AutoPilotResult CaptureStep();

    CString m_strForum;
    CString m_strBoard;
    CTime m_Start;
    CStringList* m_pTitles;
    COutputFile m_File;
    BOOL m_bMarkWalked;
    CString m_strIdFilter;
};
