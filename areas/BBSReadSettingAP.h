#pragma once
// Walks the BBS menu tree from one stored menu: every entry visited in the host's order, each submenu
// kept and walked in turn and left with "E"; the top menu's entry 1, the usage guide, is read into
// BBS\USAGE.TXT by CBBSReadUsageAP.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CBBSReadSettingAP : public CAreaAutoPilot<CBBSReadSettingAP> {
    DECLARE_DYNAMIC(CBBSReadSettingAP)
public:
    // path: the menu the host stands at; its stored entries are taken now.
    explicit CBBSReadSettingAP(const CString& path);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EntryStep();
    AutoPilotResult EnteredStep();
    AutoPilotResult LookStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult LeaveEchoStep();
    AutoPilotResult LeftStep();

    CString m_strPath;
    BOOL m_bStored = FALSE;
    CStringList m_Entries; // a copy: storing a submenu may replace nodes of the list
    POSITION m_posEntry = nullptr;
    CString m_strEntryPath;
};

class CBBSReadUsageAP : public CAreaAutoPilot<CBBSReadUsageAP> {
    DECLARE_DYNAMIC(CBBSReadUsageAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult TextStep();

    COutputFile m_File;
};
