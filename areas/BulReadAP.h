#pragma once
// Reads board messages by number at "BBS>" into <forum>\<board>.NE$, one "/)$CONTENTS(" record a
// page: a page ends at "next>", the read at "＞", each only once it has stood (a text line may end
// in either); a page's first line becomes the listing's numbered title line of that message.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CBulReadAP : public CAreaAutoPilot<CBulReadAP> {
    DECLARE_DYNAMIC(CBulReadAP)
public:
    // A prompt that ends other text stands this long before it counts; a bare one, the shorter.
    static constexpr DWORD kGluedPromptMs = 3000;
    static constexpr DWORD kBarePromptMs = 1500;

    // numbers: one number or several joined by ","; titles: the caller's processed listing.
    CBulReadAP(const CString& forum, const CString& board, const CString& numbers, const CStringList* titles);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult PageStartStep();
    AutoPilotResult PageStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult EchoStep();
    AutoPilotResult LeftStep();
    void BeginPage();
    BOOL IsAcceptedPrompt();
    void WritePageLine(const CString& line);

    CString m_strForum;
    CString m_strBoard;
    CString m_strNumbers;
    const CStringList* m_pTitles;
    COutputFile m_File;
    BOOL m_bCandidate = FALSE;
    int m_nPageLines = 0;
    CString m_strCandidate;
    DWORD m_dwCandidateTick = 0;
};
