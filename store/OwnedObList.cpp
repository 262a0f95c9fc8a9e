#include "store/OwnedObList.h"
#include "core/DataFile.h"
#include "app/QuilvexApp.h"
#include "platform/base/Exceptions.h"
#include <set>

void SerializeOwnedList(CArchive& ar, CObList& list, const CRuntimeClass* entryClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ar << list.GetNext(pos);
        return;
    }
    std::set<const CObject*> seen;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        seen.insert(list.GetNext(pos));
    for (DWORD left = ar.ReadCount(); left > 0; --left) {
        CObject* entry = ar.ReadObject(entryClass);
        // A reference to an entry read before (or to none) is no new entry.
        if (!entry || !seen.insert(entry).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        list.AddTail(entry);
    }
}

void DeleteOwnedEntries(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

BOOL SerializeStoreList(const char* name, int mode, CObject* list, UINT contentId)
{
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
    if (area == "MAIL" && name == "MAIL" && !oldId.IsEmpty())
        name = oldId;
}
