/*
 * Keeps to-do items in sorted lists that own them, and carries them through an access.
 * AddReservation files an item and saves at once, MoveMatching hands chosen items to another list,
 * and EndAccess brings the user's items back, deletes the system's and saves. An item taken out of
 * a list must therefore be deleted or given to another one. The walks that remove entries step
 * past an entry before taking it out, so their position stays valid. Load also decides whether
 * Save may write at all.
 */
#include "autopilot/ToDoList.h"
#include "app/QuilvexApp.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ReservationDlg.h"
#include "core/DataFile.h"
#include "core/PathUtils.h"
#include "mail/MailDB.h"
#include "platform/base/CArchive.h"
#include "platform/base/FindFile.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/OwnedObList.h"
#include <vector>

IMPLEMENT_SERIAL(CToDoList, CObList, 0)

namespace {

const char kListFile[] = "TODOLST2.DAT";
const char kOldListFile[] = "TODOLIST.DAT";

struct OpCodeChange {
    int oldCode;
    int newCode;
};

// Several old codes can share a new one, as 0x3f8 and 0x700 both become 0x390. No new code appears
// among the old ones, so a second conversion changes nothing.
const OpCodeChange kOldOpCodes[] = {
    {0x3f0, 0x3b0}, {0x3f1, 0x3b1}, {0x3f2, 0x3b2}, {0x3f8, 0x390}, {0x400, 0x3c0}, {0x500, 0x3c1},
    {0x600, 0x3a0}, {0x700, 0x390}, {0x800, 0x3e0}, {0x900, 0x3e1}, {0xa00, 0x3b0},
};

bool SendsMail(int code)
{
    return code == kToDoTextMailSend || code == kToDoBinaryMailSend || code == kToDoSysopMail;
}

// The per-ID option "現時点で送達未確認のﾒｰﾙ": "なし" is 0.
bool MayHaveUnconfirmedMail(const CString& userId)
{
    const CQuilvexApp* app = GetQuilvexApp();
    CMailList* mails = app ? app->m_pMailList.get() : nullptr;
    // Without a mail list or a record the answer is yes, so that the item is kept in doubt.
    if (!mails)
        return true;
    const CMailData* record = mails->Find(userId);
    return !record || record->m_nUnconfirmedSent != 0;
}

} // namespace

CToDoList::~CToDoList()
{
    DeleteAll();
}

void CToDoList::Serialize(CArchive& ar)
{
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CToDoItem));
    // Storing counts as a change too, not only loading.
    NoteChange();
}

BOOL CToDoList::Load()
{
    DeleteAll();
    BOOL loaded = SerializeStoreList(kListFile, 0, this, IDS_10168);
    m_bDamaged = IsDataFileDamaged(GetDataFolderPath(kListFile));
    if (!loaded)
        loaded = SerializeStoreList(kOldListFile, 0, this, IDS_10168);
    ConvertOldOpCodes();
    for (POSITION pos = GetHeadPosition(); pos;) {
        CToDoItem* item = static_cast<CToDoItem*>(GetNext(pos));
        // Whatever hold state was stored, these items wait until they are released explicitly.
        if (item->m_strArea == "HP")
            item->m_nHoldState = kHoldUntilReleased;
    }
    return loaded;
}

BOOL CToDoList::Save()
{
    // A damaged file may still be repaired from outside; an empty or partial list must not replace it.
    if (m_bDamaged)
        return FALSE;
    // An exception from the store becomes FALSE, so callers have one kind of failure to handle.
    try {
        return SerializeStoreList(kListFile, 1, this, IDS_10168);
    } catch (CException&) {
        return FALSE;
    }
}

BOOL CToDoList::LoadSave(BOOL bSave)
{
    return bSave ? Save() : Load();
}

// The list owns the item from here on. With the other keys equal, a new 0x200 put into 0x100,
// 0x200, 0x300 lands after the old 0x200 and before 0x300, the first item that sorts after it.
void CToDoList::AddSorted(CToDoItem* item)
{
    NoteChange();
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (CToDoItem::Compare(static_cast<CToDoItem*>(GetNext(pos)), item)) {
            InsertBefore(at, item);
            return;
        }
    }
    AddTail(item);
}

void CToDoList::MoveMatching(CToDoList* dest, BOOL withAuto, BOOL withHeld, CStringList* ids)
{
    // Moving a list into itself might never end: of two equal items, each would be put back behind
    // the other and met again.
    if (dest == this)
        return;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CToDoItem* item = static_cast<CToDoItem*>(GetNext(pos));
        if (item->m_bAuto && !withAuto)
            continue;
        if (item->m_nHoldState != kHoldNone && !withHeld)
            continue;
        // A null ids means no ID filter, while an empty list lets only items without an ID
        // through.
        if (ids && !item->m_strUserID.IsEmpty() && !ids->Find(item->m_strUserID))
            continue;
        RemoveAt(at);
        NoteChange();
        dest->AddSorted(item);
    }
}

// The pointer is dead afterwards in either case; the change count moves only when the item was in
// the list.
void CToDoList::RemoveAndDelete(CToDoItem* item)
{
    if (const POSITION pos = Find(item)) {
        RemoveAt(pos);
        NoteChange();
    }
    delete item;
}

void CToDoList::DeleteAll()
{
    DeleteOwnedEntries(*this);
    NoteChange();
}

void CToDoList::ClearHoldState(int n)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        CToDoItem* item = static_cast<CToDoItem*>(GetNext(pos));
        if (item->m_nHoldState == n) {
            item->m_nHoldState = kHoldNone;
            NoteChange();
        }
    }
}

// The code is a sort key, so a changed item has to move: 0x700 becomes 0x390 and now belongs
// before 0x3c0. Changed items are taken out first and put back after the walk, so the walk cannot
// meet them again.
void CToDoList::ConvertOldOpCodes()
{
    std::vector<CToDoItem*> changed;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CToDoItem* item = static_cast<CToDoItem*>(GetNext(pos));
        for (const OpCodeChange& change : kOldOpCodes) {
            if (item->m_nOpCode == change.oldCode) {
                item->m_nOpCode = change.newCode;
                RemoveAt(at);
                changed.push_back(item);
                // The entry is out of the list now, so a further match must not remove it a second
                // time.
                break;
            }
        }
    }
    for (CToDoItem* item : changed)
        AddSorted(item);
}

void CToDoList::DropUnneededSendBookItems()
{
    CString sender;
    // Needed because a sender's ID may be empty; without the flag, an item with no ID would match
    // the initial empty sender.
    bool haveSender = false;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CToDoItem* item = static_cast<CToDoItem*>(GetNext(pos));
        if (SendsMail(item->m_nOpCode)) {
            // Remembering one sender is enough because the list sorts by user ID first, which
            // keeps the items of an ID together.
            sender = item->m_strUserID;
            haveSender = true;
            continue;
        }
        if (!item->m_bAuto || item->m_nOpCode != kToDoSendBookGet)
            continue;
        if (haveSender && sender == item->m_strUserID)
            continue;
        if (MayHaveUnconfirmedMail(item->m_strUserID))
            continue;
        RemoveAt(at);
        NoteChange();
        delete item;
    }
}

// Only this list's items count as references, so items still in the run or side list do not
// protect their files. Each requested extension gets a pass of its own.
void CToDoList::DeleteOrphanUploadFiles(BOOL bStx, BOOL bStDollar)
{
    const CString folder = MakePath(GetQuilvexApp()->m_strDataFolder, "UPLOAD");
    const char* extensions[] = {bStx ? "STX" : nullptr, bStDollar ? "ST$" : nullptr};
    for (const char* extension : extensions) {
        if (!extension)
            continue;
        // Orphans are collected first and deleted after the search is closed, so the folder does
        // not change under the search.
        std::vector<CString> orphans;
        WIN32_FIND_DATA found;
        const HANDLE find = FindFirstFile(MakePath(folder, CString("*.") + extension), &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            const CString path = MakePath(folder, found.cFileName);
            bool referenced = false;
            for (POSITION pos = GetHeadPosition(); pos && !referenced;) {
                CString named = static_cast<CToDoItem*>(GetNext(pos))->m_strParam[4];
                const int length = named.GetLength();
                // An item names the .STX file, so its name is turned into the one sought in this
                // pass: A.STX becomes A.ST$ when the flags files are checked.
                if (length >= 4 && named.Mid(length - 4).CompareNoCase(".STX") == 0)
                    named = named.Left(length - 3) + extension;
                referenced = ComparePathsNoCase(named, path);
            }
            if (!referenced)
                orphans.push_back(path);
        } while (FindNextFile(find, &found));
        FindClose(find);
        for (const CString& path : orphans)
            DeleteFile(path);
    }
}

void CToDoList::ReplacePathPrefix(const char* oldDir, const char* newDir)
{
    for (POSITION pos = GetHeadPosition(); pos;)
        static_cast<CToDoItem*>(GetNext(pos))->ReplacePathPrefix(oldDir, newDir);
}

POSITION CToDoList::SkipFailedItems(POSITION next, const CToDoItem* current, BOOL sameRoomOnly,
                                    UINT messageId)
{
    ErrorLog(messageId, nullptr, nullptr, current->GetDisplayText());
    // The items of one ID and area stand together in the sort order, so the walk can stop at the
    // first that differs.
    while (next) {
        const CToDoItem* item = ItemAt(next);
        if (item->m_strUserID != current->m_strUserID || item->m_strArea != current->m_strArea)
            break;
        if (sameRoomOnly && item->m_strSubArea != current->m_strSubArea)
            break;
        ErrorLog(messageId, nullptr, nullptr, item->GetDisplayText());
        GetNext(next);
    }
    return next;
}

void CToDoList::ReturnUserItems(CToDoList* dest)
{
    while (!IsEmpty()) {
        CToDoItem* item = static_cast<CToDoItem*>(RemoveHead());
        NoteChange();
        if (item->m_bAuto)
            delete item;
        else
            dest->AddSorted(item);
    }
}

BOOL CToDoList::EndAccess(CToDoList* reservations, CToDoList* run, CToDoList* side, BOOL loginOnly)
{
    // The lists are emptied before the hold states are cleared, so that returned items are
    // released too, and the save comes last to record both.
    run->ReturnUserItems(reservations);
    if (side)
        side->ReturnUserItems(reservations);
    if (!loginOnly)
        reservations->ClearHoldState(kHoldNextAccess);
    return reservations->Save();
}

BOOL CToDoList::ReturnAndSave(CToDoList* reservations, CToDoList* run)
{
    // Unlike EndAccess, this leaves the system's items in the run list and clears no hold state.
    run->MoveMatching(reservations, FALSE, TRUE, nullptr);
    return reservations->Save();
}

// Created at the first call; its destructor deletes the remaining items when the program ends.
CToDoList* GetReservationList()
{
    static CToDoList list;
    return &list;
}

CToDoList* GetRunList()
{
    static CToDoList list;
    return &list;
}

CToDoList* GetSideList()
{
    static CToDoList list;
    return &list;
}

BOOL AddReservation(CToDoItem* item)
{
    item->m_nHoldState = AskReservationHold(item->m_nHoldState);
    CToDoList* reservations = GetReservationList();
    reservations->AddSorted(item);
    // FALSE means only that the file was not written; the item is in the list all the same.
    return reservations->Save();
}
