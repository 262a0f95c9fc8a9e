/*
 * Stores, loads and deletes lists that own their entries, and maps an old mail room name to a user
 * ID.
 */
#include "store/OwnedObList.h"
#include "core/DataFile.h"
#include "app/QuilvexApp.h"
#include "platform/base/Exceptions.h"

void SerializeOwnedList(CArchive& ar, CObList& list, const CRuntimeClass* entryClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ar << list.GetNext(pos);
        return;
    }
    // A reference to an object read before anywhere in the archive (or to none) is no new entry.
    for (DWORD left = ar.ReadCount(); left > 0; --left)
        list.AddTail(ar.ReadOwnedObject(entryClass));
}

void DeleteOwnedEntries(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

BOOL SerializeStoreList(const char* name, int mode, CObject* list, UINT contentId)
{
    // Saving lets an archive exception reach the caller; only loading turns it into FALSE.
    if (mode != 0)
        return SerializeDataFile(name, mode, list, contentId);
    try {
        return SerializeDataFile(name, 0, list, contentId);
    } catch (CArchiveException&) {
        return FALSE;
    }
}

void ResolveOldMailRoom(const CString& area, CString& name)
{
    const CString& oldId = GetQuilvexApp()->OldTavixID;
    // With OldTavixID set to "AB12", area MAIL and name MAIL give "AB12"; a different area or name
    // stays as it is.
    if (area == "MAIL" && name == "MAIL" && !oldId.IsEmpty())
        name = oldId;
}
