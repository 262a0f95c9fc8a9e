#pragma once
// The root of one call, from dial-up to hang-up: gathers the run list when made, logs in, reads the
// weekly news, runs the to-do list, logs off unless the user chose to stay on line, and hands what
// is left back to the reservations when it goes away.
#include "autopilot/AutoPilot.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

class CToDoList;

class CCallAP : public CStepAutoPilot<CCallAP> {
    DECLARE_DYNAMIC(CCallAP)
public:
    // group -1: the application's current group. walkItems are the due walk entries as auto-made
    // items; the ones taken move into the run list, the rest stay the caller's. ids are read here
    // only. releaseHolds: the end of the call releases the holds that last until then.
    CCallAP(int group, BOOL prepareHost, BOOL receiveMail, BOOL reservations, BOOL walk, BOOL hangUp,
            CToDoList* walkItems, BOOL clearMarks, CStringList* ids, BOOL releaseHolds);
    ~CCallAP() override;

    AutoPilotResult FirstStep() override;

    const CString& GetLoginID() const { return m_strLoginID; }

protected:
    AutoPilotResult LoggedInStep();
    AutoPilotResult NewsDoneStep();
    AutoPilotResult ToDoDoneStep();
    AutoPilotResult HangUpStep();
    AutoPilotResult LoggedOffStep();

    BOOL m_bMail;
    BOOL m_bHangUp;
    int m_nGroup;
    BOOL m_bClearMarks;
    BOOL m_bPrepareHost;
    CStringList m_NewsLines{10};
    int m_nNewsFlag = 0;
    CString m_strLoginID;
    CTime m_LoginTime;
    BOOL m_bReleaseHolds;
};

// The application's list of the forums that the host reported as split during the current call;
// the call empties it when it starts and holds their walk entries and reservations when it ends.
// Null without an application.
CStringList* GetSplitForumList();
