#pragma once
// Reads the unread messages of several rooms of the entered forum with one "MRE ROOM:" command, from
// the room-number prompt the room list leaves. Each room section ("- ... (n)") becomes a record of
// <forum>\ROOMnn.ME$ (.M2$ when that is in use); rooms the host does not show are marked walked.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CMultiMReadAP : public CAreaAutoPilot<CMultiMReadAP> {
    DECLARE_DYNAMIC(CMultiMReadAP)
public:
    // rooms: room numbers (16 bits, CWordArray), in the order the command names them. Ends with 0,
    // -2 on congestion.
    CMultiMReadAP(const CString& forum, const CWordArray& rooms);
    AutoPilotResult FirstStep() override;

    // "1-3,5" for the rooms 1, 2, 3, 5.
    const CString& GetRangeText() const { return m_strRangeText; }

protected:
    AutoPilotResult PauseDoneStep();
    AutoPilotResult CaptureStep();
    void BeginRoom(const CString& sectionLine);
    void FinishRoom();
    AutoPilotResult Finish();

    CString m_strRangeText;
    CString m_strForum;
    CWordArray m_Expected;
    CString m_strRoom;
    int m_nRoom = 0;
    COutputFile m_File;
    BOOL m_bInMessage = FALSE;
    WORD m_wHighest = 0;
};
