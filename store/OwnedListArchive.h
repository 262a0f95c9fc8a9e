#pragma once
// The access settings' object lists in the class library's form (count, then each object with its
// class tag), read so that a damaged file raises instead of handing over a shared or missing entry.
#include "platform/base/CArchive.h"
#include "platform/base/Collections.h"
#include "platform/base/Exceptions.h"
#include <set>

template <class List> void SerializeOwnedObjects(CArchive& ar, List& list, const CRuntimeClass* entryClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ar << list.GetNext(pos);
        return;
    }
    std::set<const CObject*> seen;
    for (DWORD left = ar.ReadCount(); left > 0; --left) {
        CObject* entry = ar.ReadObject(entryClass);
        if (!entry || !seen.insert(entry).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        list.AddTail(entry);
    }
}

inline void DeleteOwnedObjects(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
