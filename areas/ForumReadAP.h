#pragma once
// Reads messages by number ("#list") into <forum>\<room>.ME$ as one capture record. A host that
// does not take a list gets one "#n" per number; in a parent-link room ("(P)>") each number is read
// alone with the host's pause on, unless "DoReadInParentLinkMode=" asks for lists there too.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumReadAP : public CAreaAutoPilot<CForumReadAP> {
    DECLARE_DYNAMIC(CForumReadAP)
public:
    // A prompt or "next>" that stands this long ends a message read alone.
    static constexpr DWORD kHeldPromptMs = 2000;
    // The longest number list one "#" command carries.
    static constexpr int kChunkLength = 78;

    // numbers: "3,5-7,9"; last: no further read by number follows in this room ("RC D" at the end).
    // Ends with 0, -2 on congestion.
    CForumReadAP(const CString& forum, const CString& room, const CString& numbers, BOOL last);
    AutoPilotResult FirstStep() override;

    // Cuts the next chunk off rest: at the last "," at or before kChunkLength when rest is that long,
    // else the whole rest.
    static CString TakeChunk(CString& rest);

    // The room prompt ("?" any one byte); the group forum sets "KIOSA(?)>".
    CString m_strPromptPattern = "CCS(?)>";

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult ChunkStep();
    AutoPilotResult PauseDoneStep();
    AutoPilotResult ListCaptureStep();
    AutoPilotResult SingleStartStep();
    AutoPilotResult NextRangeStep();
    AutoPilotResult SendNumberStep();
    AutoPilotResult SingleCaptureStep();
    AutoPilotResult PausedCaptureStep();
    AutoPilotResult NextAnsweredStep();
    AutoPilotResult AdvanceStep();
    AutoPilotResult ChunkDoneStep();
    AutoPilotResult FinishWaitStep();
    AutoPilotResult FinishStep();
    // A complete line of a message read by list or alone; congestion before the message ends the run.
    AutoPilotResult CaptureLine();

    BOOL MatchesPrompt() const;
    BOOL EndsWithPrompt() const;
    BOOL IsRefusalLine() const;
    void WriteLine(const CString& line);
    // 10232 for the number being read alone.
    void LogUnreadable() const;
    // 10210, and the run ends.
    AutoPilotResult AbortCongested() const;

    CString m_strForum;
    CString m_strRoom;
    CString m_strChunk;
    BOOL m_bLast;
    CString m_strRest;
    COutputFile m_File;
    // 32 bits: a range that ends at 65535 must end.
    DWORD m_dwCurrent = 0;
    DWORD m_dwRangeLast = 0;
    DWORD m_dwRangeFirst = 0;
    int m_nPosition = 0;
    BOOL m_bInMessage = FALSE;
    BOOL m_bParentLink = FALSE;
    BOOL m_bOneByOne = FALSE;
    BOOL m_bPromptHeld = FALSE;
    DWORD m_dwPromptTick = 0;
    BOOL m_bNextHeld = FALSE;
    DWORD m_dwNextTick = 0;
    BOOL m_bFirstLine = FALSE;
};
