#pragma once
// Sets the host's read pointer of the room the session stands in ("RC" [argument]) and moves the
// room's last-read number in ROOMDB.DAT with it. The host's answer is not judged: the run ends with
// 0 once the room prompt is back.
#include "areas/AreaAutoPilot.h"

class CForumRCAP : public CAreaAutoPilot<CForumRCAP> {
    DECLARE_DYNAMIC(CForumRCAP)
public:
    // rcArgument: "MAX" (also "D", "ALL": the room list's newest number), "" (0) or a number.
    CForumRCAP(const CString& forum, const CString& room, const CString& rcArgument);
    AutoPilotResult FirstStep() override;

    // The room prompt ("?" any one byte); the group forum sets "KIOSA(?)>".
    CString m_strPromptPattern = "CCS(?)>";

protected:
    AutoPilotResult AnswerStep();
    // The new last-read number the argument names; FALSE when it names none.
    BOOL ResolveArgument(WORD& number) const;
    void StoreLastRead();

    CString m_strForum;
    CString m_strRoom;
    CString m_strArgument;
};
