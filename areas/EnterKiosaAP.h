#pragma once
// Takes the session into one group forum, to its top prompt "＞": "GO KIOSA" and the name (or "MOV"
// from another group forum), the refusals, the password, the first visit, the opening message into
// KIOSA\<name>.DAT, room 1's list line into the record and its unread count to the caller, the
// stored read pointer checked, and the handle learned when the record has none.
#include "areas/AreaAutoPilot.h"
#include "areas/KiosaRoomLine.h"
#include "store/OutputFile.h"

class CKiosaData;


class CEnterKiosaAP : public CAreaAutoPilot<CEnterKiosaAP> {
    DECLARE_DYNAMIC(CEnterKiosaAP)
public:
    // A prompt that stands this long is the host's answer, not a flicker between lines.
    static constexpr DWORD kHeldPromptMs = 2000;

    // inKiosa: the session already stands in a group forum. unreadCount may be null.
    CEnterKiosaAP(BOOL inKiosa, const CString& name, LONG* unreadCount);
    AutoPilotResult FirstStep() override;

    // newMember (may be null) becomes TRUE when the entry went through the first visit.
    void SetNewMemberFlag(BOOL* newMember) { m_pNewMember = newMember; }

protected:
    AutoPilotResult GoMenuStep();
    AutoPilotResult NameQuestionStep();
    AutoPilotResult EntryStep();
    AutoPilotResult NameAgainStep();
    AutoPilotResult SetupQuestionStep();
    AutoPilotResult PasswordStep();
    // The password again, the refusal still noted: it is logged once.
    AutoPilotResult SendPasswordStep();
    AutoPilotResult PasswordLoopStep();
    AutoPilotResult FirstVisitStep();
    AutoPilotResult VisitHandleQuestionStep();
    AutoPilotResult VisitHandleStep();
    AutoPilotResult VisitLoopStep();
    AutoPilotResult FinishStep();
    AutoPilotResult HandleDoneStep();

    void Reset();
    // The header, collecting and room-1 rules of every complete line.
    void TakeScreenLine();
    // "＞" or "：" held: 1 held long enough, 0 still waiting, -1 another text (the sighting cleared).
    int Held(const char* prompt, BOOL& seen, DWORD& tick, DWORD ms);

    CString m_strName;
    CKiosaData* m_pKiosa = nullptr;
    BOOL m_bEntryRefused = FALSE;
    CString m_strRoom1Line;
    BOOL m_bPasswordRefused = FALSE;
    COutputFile m_File;
    CString m_strCollected;
    BOOL m_bCollecting = TRUE;
    LONG m_nOwnUnread = 0;
    LONG* m_pUnread;
    CString* m_pHandle;
    CString m_strOwnHandle;
    BOOL m_bMenuSeen = FALSE;
    DWORD m_dwMenuTick = 0;
    BOOL m_bAnswerSeen = FALSE;
    DWORD m_dwAnswerTick = 0;
    BOOL m_bInKiosa;
    BOOL* m_pNewMember = nullptr;
};
