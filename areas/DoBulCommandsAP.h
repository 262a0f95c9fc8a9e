#pragma once
// Runs the consecutive run-list items of one board, standing at its "BBS>": posts, reserved title
// listings and reads of chosen messages, each item ended at "BBS>"; after successful posts the own
// new messages can be read back. Finished items leave the list; failed posts stay.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"

class CToDoList;
class CToDoItem;

class CDoBulCommandsAP : public CAreaAutoPilot<CDoBulCommandsAP> {
    DECLARE_DYNAMIC(CDoBulCommandsAP)
public:
    // next receives the position of the first item that is not this visit's (null at the end).
    CDoBulCommandsAP(const CString& forum, const CString& board, CToDoList* runList, POSITION start, POSITION* next);
    AutoPilotResult FirstStep() override;

    // The date a read item's "MM/DD" names, in the year that is not ahead of now; FALSE when the
    // text is no month and day.
    static BOOL ReadItemDate(const CString& monthDay, const CTime& now, CTime& date);

protected:
    AutoPilotResult PassStep();
    AutoPilotResult Again();
    AutoPilotResult PostedStep();
    AutoPilotResult ListedStep();
    AutoPilotResult ReadListedStep();
    AutoPilotResult ReadStep();
    AutoPilotResult RemoveStep();
    AutoPilotResult EndVisitStep();
    AutoPilotResult OwnListedStep();
    AutoPilotResult OwnReadStep();
    AutoPilotResult FinishStep();
    BOOL Belongs(const CToDoItem& item) const;
    void RemoveItem();

    CString m_strForum;
    CString m_strBoard;
    CToDoList* m_pRunList;
    POSITION m_posStart;
    POSITION* m_pNext;
    POSITION m_posNext = nullptr;
    POSITION m_posCurrent = nullptr;
    CToDoItem* m_pItem = nullptr;
    CStringList m_Titles;
    CString m_strPoster;
    CString m_strDate;
    CString m_strTitleColumn;
    int m_nPosted = 0;
};
