#pragma once
// The forums the user has registered (FORUMDB.DAT), with the user's IDs and handles in each. Every
// forum has a folder of its name in the data folder.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "store/UserHandles.h"

class CForumData : public CObject, public CUserHandlePairs {
    DECLARE_SERIAL(CForumData)
public:
    CForumData() = default;
    void Serialize(CArchive& ar) override;

    CString m_strName; // the key: the name after "GO " and the forum's folder
};

// Ascending byte order of the names, each once; the list owns its entries.
class CForumList : public CObList {
    DECLARE_SERIAL(CForumList)
public:
    CForumList();
    ~CForumList() override;

    BOOL Load();
    BOOL Save();
    // FALSE, the caller keeping the entry, when the name is present or cannot name a folder
    // (CheckAreaName tells the user why).
    BOOL AddSorted(CForumData* data);
    CForumData* Find(LPCTSTR name) const;
    // Deletes the entry; the forum's folder stays.
    BOOL Remove(LPCTSTR name);
    void Serialize(CArchive& ar) override;

    // Kept and written back; nothing else reads them.
    CTime m_ReservedTime;
    CString m_strReserved;
};
