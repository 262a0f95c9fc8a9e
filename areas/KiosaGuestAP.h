#pragma once
// Reads the guest list of the group forum the session stands in ("GUE") into KIOSA\<name>.GUE: the
// host's header line and every line after it up to the one that begins with "表示終了".
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CKiosaGuestAP : public CAreaAutoPilot<CKiosaGuestAP> {
    DECLARE_DYNAMIC(CKiosaGuestAP)
public:
    // Ends with 0 when the list was stored (also when the file could not be written), -1 when the
    // host showed none; the earlier file then stays.
    explicit CKiosaGuestAP(const CString& name);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult LeftRoomStep();
    AutoPilotResult AskStep();
    AutoPilotResult HeaderStep();
    AutoPilotResult RefusedStep();
    AutoPilotResult ListStep();
    AutoPilotResult StoredStep();
    AutoPilotResult BackStep();
    AutoPilotResult DoneStep();

    CString m_strName;
    CStringArray m_Lines;
    COutputFile m_File;
};
