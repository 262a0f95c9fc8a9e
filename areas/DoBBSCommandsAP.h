#pragma once
// Runs the reserved BBS work of the logged-in ID in one visit: gathers the ID's BBS items from the
// run list, sorted by theme, enters the BBS, moves through the menus to each theme and hands its
// items to the board visit. Items left at the end go back to the reservations.
#include "areas/AreaAutoPilot.h"
#include "autopilot/ToDoList.h"

class CToDoItem;

class CDoBBSCommandsAP : public CAreaAutoPilot<CDoBBSCommandsAP> {
    DECLARE_DYNAMIC(CDoBBSCommandsAP)
public:
    // Takes the ID's BBS items out of runList from start on; next becomes the caller's next item.
    CDoBBSCommandsAP(CToDoList* runList, POSITION start, POSITION* next);
    ~CDoBBSCommandsAP() override;
    AutoPilotResult FirstStep() override;

    // Before the first own item that sorts after it: area, theme title, then operation code.
    void AddSorted(CToDoItem* item);
    const CToDoList& GetOwnItems() const { return m_Own; }

protected:
    AutoPilotResult EnteredStep();
    AutoPilotResult NextStep();
    AutoPilotResult Again();
    AutoPilotResult ThemeListStep();
    AutoPilotResult MovedStep();
    AutoPilotResult BackToTopStep();
    AutoPilotResult TopStep();
    void SkipTheme();
    void ReportProgress() const;
    void HandBack();

    int m_nFollowing = 0;
    CToDoList m_Own;
    POSITION m_posNextOwn = nullptr;
    POSITION m_posCurrentOwn = nullptr;
    CToDoItem* m_pCurrent = nullptr;
    CString m_strPath;
    CString m_strTarget;
};
