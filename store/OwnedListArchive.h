#pragma once
// The access settings' object lists in the class library's form (count, then each object with its
// class tag), read so that a damaged file raises instead of handing over a shared or missing entry.
// Every entry must be an object new to the archive: a reference to one read before, in this list or
// in another (a room of one forum named again in the next), would give it two owners.
#include "platform/base/CArchive.h"
#include "platform/base/Collections.h"
#include "platform/base/Exceptions.h" // what a damaged list raises

template <class List> void SerializeOwnedObjects(CArchive& ar, List& list, const CRuntimeClass* entryClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ar << list.GetNext(pos);
        return;
    }
    for (DWORD left = ar.ReadCount(); left > 0; --left)
        list.AddTail(ar.ReadOwnedObject(entryClass));
}

inline void DeleteOwnedObjects(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
