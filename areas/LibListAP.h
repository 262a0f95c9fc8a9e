#pragma once
// Lists the forum's libraries ("LIB") and leaves the session at the number prompt "＞"; the listed
// lines go, as received, into <forum>\LIBLIST.DAT.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"

class CLibListAP : public CAreaAutoPilot<CLibListAP> {
    DECLARE_DYNAMIC(CLibListAP)
public:
    explicit CLibListAP(const CString& forum);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ListStep();
    AutoPilotResult Finish();

    CString m_strForum;
    BOOL m_bNoLibraries = FALSE;
    CStringList m_Lines;
};
