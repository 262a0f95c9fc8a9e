#pragma once
// Walks a split forum's menu of sub-forums, read back from <forum>\HEADER.DAT: enters each entry,
// keeps its title line and leaves it again. The titles go to the caller's list, "\n  " between.
#include "areas/AreaAutoPilot.h"

class CSeekChildForumAP : public CAreaAutoPilot<CSeekChildForumAP> {
    DECLARE_DYNAMIC(CSeekChildForumAP)
public:
    // A "＞" or "：" that stands this long is no sub-forum's.
    static constexpr DWORD kHeldPromptMs = 3000;
    static constexpr int kMaxLine = 32000;

    // list is emptied here and filled by the run.
    CSeekChildForumAP(const CString& forum, CString* list);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult NextEntryStep();
    AutoPilotResult EntryStep();
    AutoPilotResult PageOffStep();
    AutoPilotResult PageOnStep();
    AutoPilotResult EnteredStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult MaintenanceDoneStep();
    AutoPilotResult BackStep();

    // The number of menu entries of HEADER.DAT; 0 when it is no usable menu.
    int CountMenuEntries();
    void Append(const CString& text);

    CString* m_pList;
    CString m_strForum;
    int m_nCount = 0;
    int m_nEntry = 0;
    BOOL m_bMenuHeld = FALSE;
    DWORD m_dwMenuTick = 0;
    BOOL m_bAnswerHeld = FALSE;
    DWORD m_dwAnswerTick = 0;
    CString m_strTitle;
};
