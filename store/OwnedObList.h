#pragma once
// The stored form of the store's lists: the class library's object list of owned entries of one
// class. Loading is strict so that a damaged file cannot leave a list holding a foreign object, a
// null entry, or one object twice (which would be deleted twice).
#include "platform/base/CArchive.h"
#include "platform/base/Collections.h"
#include <cstring>

// Writes or reads the list's entries; read entries are appended. A bad entry raises the archive
// exception, and the entries read before it stay in the list (which owns them).
void SerializeOwnedList(CArchive& ar, CObList& list, const CRuntimeClass* entryClass);
// Deletes every entry and empties the list.
void DeleteOwnedEntries(CObList& list);
// Loads a list's data file through SerializeDataFile (mode 0) or saves it (any other mode). A damaged
// file has been reported by then and left the list as it was: it is a failed load.
BOOL SerializeStoreList(const char* name, int mode, CObject* list, UINT contentId);

// The registries (forums, home parties, group forums) keep their entries in ascending byte order
// of a key string (strcmp, bytes unsigned), each key once. keyOf gives an entry's key.
template <class KeyOf> POSITION FindPositionByKey(const CObList& list, const char* key, KeyOf keyOf)
{
    const CString wanted(key);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (keyOf(list.GetNext(pos)) == wanted)
            return at;
    }
    return nullptr;
}

template <class KeyOf> CObject* FindByKey(const CObList& list, const char* key, KeyOf keyOf)
{
    const POSITION pos = FindPositionByKey(list, key, keyOf);
    return pos ? list.GetAt(pos) : nullptr;
}

// FALSE, the list unchanged, when the key is present: the caller keeps the entry.
template <class KeyOf> BOOL InsertSortedByKey(CObList& list, CObject* entry, KeyOf keyOf)
{
    const CString& key = keyOf(entry);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int order = std::strcmp(keyOf(list.GetNext(pos)), key);
        if (order == 0)
            return FALSE;
        if (order > 0) {
            list.InsertBefore(at, entry);
            return TRUE;
        }
    }
    list.AddTail(entry);
    return TRUE;
}

// Removes and deletes the first entry with the key.
template <class KeyOf> BOOL RemoveByKey(CObList& list, const char* key, KeyOf keyOf)
{
    const POSITION pos = FindPositionByKey(list, key, keyOf);
    if (!pos)
        return FALSE;
    delete list.GetAt(pos);
    list.RemoveAt(pos);
    return TRUE;
}

// Entries of older data name the mail area's room "MAIL": it is the single user ID of that data
// (the setting OldTavixID) when one is set.
void ResolveOldMailRoom(const CString& area, CString& name);
