#pragma once
// Runs the run list of a call item by item, unattended: logs in again for an item of another ID,
// then hands the item to the branch of its area. Finished items leave the run list; failed,
// skipped and unhandled ones stay, so the end of the access returns the user's to the reservations.
#include "autopilot/AutoPilot.h"
#include "autopilot/ToDoList.h"
#include "platform/base/Collections.h"
#include <functional>

class CToDoAP : public CStepAutoPilot<CToDoAP> {
    DECLARE_DYNAMIC(CToDoAP)
public:
    // Makes the child that logs in with the given service ID; it ends with 0 or aborts the run.
    using LoginFactory = std::function<CAutoPilot*(const CString& userId)>;

    // Walks runList from its first item. Without a login factory an item of another ID cannot run
    // and stays in the list.
    explicit CToDoAP(CToDoList* runList, LoginFactory login = {});
    ~CToDoAP() override;

    AutoPilotResult FirstStep() override;

    // A failed entry into the current item's place: it and every following item of its ID and
    // area (with sameRoomOnly, also of its sub-area) get an error-log entry and stay; the run goes
    // on with the first item that differs.
    void FailItem(BOOL sameRoomOnly, UINT messageId);
    // The done pairs of the access so far go to the unread list and the accumulated done list.
    void MoveFinishedToDoneList();

    // The unread reads (0x3C0) of rooms 1..99 that have no other kind of item, among the current
    // item and those after it of the logged-in ID and the current area, leave the run list; their
    // rooms with unread messages go into rooms, in ascending order. A room whose read pointer has
    // gone back is logged with 10401, a missing room with 10224, a room without unread messages is
    // marked walked. The next position becomes the current item's (or the first after it that
    // stayed). FALSE, nothing taken, when the current item is not in the run list.
    BOOL PrepareMultiRoomRead(CWordArray& rooms);

    const CString& GetCurrentArea() const { return m_strCurrentArea; }
    const CString& GetCurrentSubArea() const { return m_strCurrentSubArea; }

protected:
    AutoPilotResult NextItemStep();
    AutoPilotResult GoNext();
    AutoPilotResult LoggedInStep();
    AutoPilotResult DispatchStep();
    AutoPilotResult ForumStep();
    AutoPilotResult ForumEnteredStep();
    AutoPilotResult EnterSubAreaStep();
    AutoPilotResult LibListedStep();
    AutoPilotResult EnterLibStep();
    AutoPilotResult LibEnteredStep();
    AutoPilotResult RoomListedStep();
    AutoPilotResult SingleRoomStep();
    AutoPilotResult RoomEnteredStep();
    AutoPilotResult ForumOperationStep();
    // The board ("BUL") of the current forum: entered once, then its run of items in one visit.
    static BOOL IsBoardCommand(const CToDoItem& item);
    AutoPilotResult EnterBoardStep();
    AutoPilotResult BoardEnteredStep();
    AutoPilotResult BoardCommandsStep();
    AutoPilotResult BBSStep();
    AutoPilotResult ClipStep();
    AutoPilotResult OptionsStep();
    AutoPilotResult MailStep();
    AutoPilotResult MailEnteredStep();
    AutoPilotResult BillStep();
    AutoPilotResult ProfileStep();
    AutoPilotResult ProfileEnteredStep();
    AutoPilotResult ProfileOperationStep();
    AutoPilotResult ProfileReadStep();
    AutoPilotResult ProfileReadModeLeftStep();
    AutoPilotResult KiosaStep();
    AutoPilotResult KiosaEnteredStep();
    AutoPilotResult KiosaOperationStep();
    AutoPilotResult KiosaRoomEnteredStep();
    AutoPilotResult MailOperationStep();
    AutoPilotResult MailReceivedStep();
    AutoPilotResult MailCleanedStep();
    AutoPilotResult MailSentStep();
    AutoPilotResult OtherIdMailStep();
    // After a receive: the host's MIME paging stands and the next item is of the ID but receives
    // no MIME mail.
    BOOL NeedsMimeCleanup() const;
    // After a child whose result does not decide the item's fate.
    AutoPilotResult NextAfterChildStep();
    // FALSE when the item after the current one is of the same ID, area, sub-area and code.
    BOOL IsLastOfRun() const;
    void ReportProgress(const CString& text);
    // The current item is finished: out of the run list, then the next item.
    AutoPilotResult ItemDoneStep();
    // Done when the child succeeded; otherwise the item stays (the child has logged why).
    AutoPilotResult ChildResultStep();

    CToDoList* m_pRunList;
    POSITION m_posNext = nullptr;
    POSITION m_posCurrent = nullptr;
    CToDoItem* m_pCurrentItem = nullptr;
    CString m_strCurrentArea;
    CString m_strCurrentSubArea;
    // By room number: -1 no such room, 0 nothing unread, above 0 unread articles.
    static constexpr int kRoomStates = 100;
    LONG m_nRoomStates[kRoomStates] = {};
    LONG m_nKiosaUnread = 0;
    CStringList m_ClipHolders;
    LONG m_nClipState = 0;
    BOOL m_bNewMember = FALSE;
    BOOL m_bSavedChildResult = FALSE;

private:
    LoginFactory m_login;
};
