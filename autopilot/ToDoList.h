#pragma once
// The sorted lists of to-do items: the reservation list (TODOLST2.DAT), the run list of the access
// in progress and the side list of items handed back unrun during an access.
#include "autopilot/ToDoItem.h"
#include "platform/base/Collections.h"

class CToDoList : public CObList {
    DECLARE_SERIAL(CToDoList)
public:
    CToDoList() = default;
    ~CToDoList() override;
    CToDoList(const CToDoList&) = delete;
    CToDoList& operator=(const CToDoList&) = delete;
    void Serialize(CArchive& ar) override;

    // TODOLST2.DAT, else the older TODOLIST.DAT; old codes are converted and home-party items held.
    BOOL Load();
    // FALSE, and the file left alone, while it holds a damaged list that this run could not read.
    BOOL Save();
    BOOL LoadSave(BOOL bSave);

    // Before the first item that sorts after it: equal items keep their arrival order.
    void AddSorted(CToDoItem* item);
    // Moves the items that pass the filters to dest (another list); an item without ID passes the ID
    // filter always.
    void MoveMatching(CToDoList* dest, BOOL withAuto, BOOL withHeld, CStringList* ids);
    // Deletes the item also when it is not in the list.
    void RemoveAndDelete(CToDoItem* item);
    void DeleteAll();
    void ClearHoldState(int n);
    void ConvertOldOpCodes();
    // Drops the auto-made sent-mail-log items that cannot find anything: no mail of their ID was sent
    // earlier in the list and its mail record says no sent mail awaits confirmation.
    void DropUnneededSendBookItems();
    // The files of UPLOAD that no item's parameter 5 names; failed deletes are ignored.
    void DeleteOrphanUploadFiles(BOOL bStx, BOOL bStDollar);
    void ReplacePathPrefix(const char* oldDir, const char* newDir);

    // A failed entry into the place of current: an error-log entry for it and for every following
    // item (from next on) of the same ID and area, with sameRoomOnly also of the same sub-area. The
    // items stay in the list; the result is the first item that differs (null at the end).
    POSITION SkipFailedItems(POSITION next, const CToDoItem* current, BOOL sameRoomOnly, UINT messageId);

    // The end of an access: the user's items of the run and side lists go back to reservations
    // (held ones too: a reservation leaves only through finished host work), the items the system
    // made are deleted, hold state 1 is released unless loginOnly, and TODOLST2.DAT is saved.
    static BOOL EndAccess(CToDoList* reservations, CToDoList* run, CToDoList* side, BOOL loginOnly);
    // Saving all lists outside an access: the run list's user items go back before the save.
    static BOOL ReturnAndSave(CToDoList* reservations, CToDoList* run);

    BOOL IsDamaged() const { return m_bDamaged; }

    // Counts the changes the list's own steps make (items in or out, holds released), so that a
    // window showing the list can tell it is out of date; NoteChange for a change made from outside.
    DWORD GetChangeCount() const { return m_nChanges; }
    void NoteChange() { ++m_nChanges; }

private:
    CToDoItem* ItemAt(POSITION pos) const { return static_cast<CToDoItem*>(GetAt(pos)); }
    // Takes every item out; the user's ones (any hold state) go to dest, the rest is deleted.
    void ReturnUserItems(CToDoList* dest);

    BOOL m_bDamaged = FALSE;
    DWORD m_nChanges = 0;
};

// The application's three lists, for the program's lifetime.
CToDoList* GetReservationList();
CToDoList* GetRunList();
CToDoList* GetSideList();

// Files a new reservation: the confirmation dialog when ReservationMessage is on, then the
// reservation list and TODOLST2.DAT at once. The list owns the item from then on.
BOOL AddReservation(CToDoItem* item);
