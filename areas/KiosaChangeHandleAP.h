#pragma once
// Changes the current user ID's handle in a group forum ("OPT", "1"), or with an empty handle only
// reads the current one into the record; on the way back to the forum's top the host's room-1 line
// refreshes the record and the unread count.
#include "areas/AreaAutoPilot.h"

class CKiosaData;

class CKiosaChangeHandleAP : public CAreaAutoPilot<CKiosaChangeHandleAP> {
    DECLARE_DYNAMIC(CKiosaChangeHandleAP)
public:
    // unreadCount is required. Ends with -1 at once, unlogged, when the current ID has no handle in
    // the record (or there is no record).
    CKiosaChangeHandleAP(const CString& name, const CString& newHandle, LONG* unreadCount);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult LeftRoomStep();
    AutoPilotResult OptionMenuStep();
    AutoPilotResult CurrentLineStep();
    AutoPilotResult HandleQuestionStep();
    AutoPilotResult ConfirmLineStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult TopMenuStep();
    AutoPilotResult ListLineStep();
    AutoPilotResult DoneStep();

    CString m_strName;
    CString m_strNewHandle;
    CKiosaData* m_pKiosa = nullptr;
    CString* m_pHandle = nullptr;
    LONG* m_pUnread;
    int m_nLinesAfterExit = 0;
};
