#pragma once
// The two calls of the first start. The first logs in, collects the user's forums into the
// caller's list, logs off and then asks the main frame (command 104) to let the user choose among
// them; the second logs in again, walks the chosen forums and logs off, and the data is saved once
// the line is down.
#include "autopilot/AutoPilot.h"
#include "platform/base/Collections.h"

class CInitialCallAP : public CStepAutoPilot<CInitialCallAP> {
    DECLARE_DYNAMIC(CInitialCallAP)
public:
    // The host has closed the line by then; the choice comes after it.
    static constexpr DWORD kAfterLogoffMs = 2000;

    // forums is the caller's and outlives the call.
    CInitialCallAP(const CString& id, int group, CStringList* forums);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult LoggedInStep();
    AutoPilotResult CollectedStep();
    AutoPilotResult LoggedOffStep();
    AutoPilotResult ChooseStep();

    CStringList* m_pForums;
    int m_nGroup;
    CString m_strID;
};

class CInitialCall2AP : public CStepAutoPilot<CInitialCall2AP> {
    DECLARE_DYNAMIC(CInitialCall2AP)
public:
    // forums is the caller's and outlives the call.
    CInitialCall2AP(const CString& id, int group, CStringList* forums, BOOL roomLists, BOOL libraryLists,
                    BOOL bbsThemes);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult LoggedInStep();
    AutoPilotResult WalkedStep();
    AutoPilotResult LoggedOffStep();

    CStringList* m_pForums;
    BOOL m_bRoomLists;
    BOOL m_bLibraryLists;
    BOOL m_bBBSThemes;
    int m_nGroup;
    CString m_strID;
};
