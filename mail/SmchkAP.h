#pragma once
// Asks the host with "SMCHK" whether another ID of the user has mail waiting; when it has none, that
// ID's new-mail walks left in the run list go, which saves a login with it.
#include "mail/MailAutoPilot.h"
#include "platform/base/Collections.h"

class CToDoList;

class CSmchkAP : public CMailAutoPilot<CSmchkAP> {
    DECLARE_DYNAMIC(CSmchkAP)
public:
    // position is the executor's next position in runList: the walk starts there and the position
    // moves on when its node is removed.
    CSmchkAP(const CString& otherId, CToDoList* runList, POSITION* position);
    AutoPilotResult FirstStep() override;

    // The host's answer line: FALSE when it is too short to hold the counts. total is the decimal
    // number at byte 11, unread the one after the first "(" (0 without one); both stop growing at
    // INT_MAX instead of overflowing.
    static BOOL ParseCounts(const CString& line, int& total, int& unread);

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult ReturnedStep();
    // Drops the other ID's new-mail walks from the position on.
    void DropNewMailItems();

    CString m_strOtherId;
    CToDoList* m_pRunList;
    POSITION* m_pPosition;
    CString m_strUserId;
    CString m_strPrompt;
};
