#pragma once
// Lists the forum's conference rooms ("MES") and leaves the session at the number prompt "＞". The
// listed lines go, as received, into <forum>\ROOMLIST.DAT when the current ID is the forum's first;
// the caller's room table gets every listed room's new-message count.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"

class CMesListAP : public CAreaAutoPilot<CMesListAP> {
    DECLARE_DYNAMIC(CMesListAP)
public:
    // The room table: entry n for room n; -1 a room the host did not list.
    static constexpr int kRoomTableSize = 100;

    // roomStates: kRoomTableSize entries, all set to -1 here; null when the caller wants no table.
    CMesListAP(const CString& forum, LONG* roomStates);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult FirstLineStep();
    AutoPilotResult ListStep();
    AutoPilotResult Finish();
    void Keep(const CString& line);
    void StoreCount(const CString& line);

    CString m_strForum;
    LONG* m_pRoomStates;
    BOOL m_bKeep = FALSE;
    BOOL m_bNoRooms = FALSE;
    CStringList m_Lines;
};
