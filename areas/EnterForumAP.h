#pragma once
// Takes the session into one forum, to its prompt "FORUM>": "GO name", the refusals, the opening
// screen into <forum>\HEADER.DAT, paging, the menu shown first, joining, the session's host options
// once, and the handle when the forum's record has none. A name that leads to a menu of sub-forums
// is walked by CSeekChildForumAP and reported.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumData;

class CEnterForumAP : public CAreaAutoPilot<CEnterForumAP> {
    DECLARE_DYNAMIC(CEnterForumAP)
public:
    // A bare "＞" that stands this long is a split forum's menu.
    static constexpr DWORD kSplitPromptMs = 3000;
    // The handle after "確認　" in the confirmation line.
    static constexpr int kHandleBytes = 16;

    // joined may be null; it is 1 after a run in which the host made the user join.
    CEnterForumAP(const CString& forum, int* joined);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult DecideStep();
    AutoPilotResult RefusedStep();
    AutoPilotResult HeaderStep();
    AutoPilotResult PageOffStep();
    AutoPilotResult PageOnStep();
    AutoPilotResult MenuStep();
    AutoPilotResult MenuDoneStep();
    AutoPilotResult JoinStep();
    AutoPilotResult JoinHandleStep();
    AutoPilotResult JoinConfirmStep();
    AutoPilotResult JoinAgreeStep();
    AutoPilotResult JoinLastStep();
    AutoPilotResult JoinFinalStep();
    AutoPilotResult SettingsStep();
    AutoPilotResult ForumPageOffStep();
    AutoPilotResult ForumPromptStep();
    AutoPilotResult HandleWaitStep();
    AutoPilotResult HandleStep();
    AutoPilotResult HandleDoneStep();
    AutoPilotResult SplitStep();
    AutoPilotResult SplitDoneStep();

    void WriteHeader(const CString& line);

    CString m_strForum;
    COutputFile m_HeaderFile;
    CString m_strJoinHandle;
    CForumData* m_pForumData = nullptr;
    CString* m_pHandle = nullptr;
    CString m_strStartPrompt;
    int m_nOwnJoined = 0;
    int* m_pJoined;
    BOOL m_bPromptSeen = FALSE;
    DWORD m_dwPromptTick = 0;
    CString m_strSubForums;
};
