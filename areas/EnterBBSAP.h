#pragma once
// Enters the service-wide BBS ("BBS"): its opening text becomes BBS\BULHEAD.TXT and its top menu is
// kept; CEnterBBSSubMenuAP chooses one numbered entry and keeps the submenu it opens.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CEnterBBSAP : public CAreaAutoPilot<CEnterBBSAP> {
    DECLARE_DYNAMIC(CEnterBBSAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult TextStep();
    AutoPilotResult WriteStep();

    int m_nState = 0; // 0 the opening text, 1 the menu
    CString m_strOpening;
    CString m_strMenu;
    COutputFile m_File;
};

class CEnterBBSSubMenuAP : public CAreaAutoPilot<CEnterBBSSubMenuAP> {
    DECLARE_DYNAMIC(CEnterBBSSubMenuAP)
public:
    // path: the menu path the entry opens.
    CEnterBBSSubMenuAP(const CString& number, const CString& path);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult TextStep();

    CString m_strNumber;
    CString m_strPath;
    BOOL m_bRefused = FALSE;
    BOOL m_bMenuSeen = FALSE;
    CString m_strMenu;
};
