#pragma once
// The walk list (WALKLST2.DAT): per area the rooms, libraries, boards and other places that the
// accesses visit on their own, how and how often; the entries that are due become auto-made to-do
// items at the start of an access.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

enum WalkMode : WORD { kWalkNotRead = 0, kWalkTitles = 1, kWalkContents = 2 };

class CRoomWalkData : public CObject {
    DECLARE_SERIAL(CRoomWalkData)
public:
    CRoomWalkData() = default;
    void Serialize(CArchive& ar) override;

    // "☆" titles only, "★" contents too, the full-width blank otherwise and for no entry.
    static const char* GetModeText(const CRoomWalkData* entry);
    static CTime NeverWalked(); // 1980-01-01 00:00 local time

    BOOL IsDue(CTime now) const;
    void ResetLastWalkTime() { m_LastWalkTime = NeverWalked(); }

    CString m_strKey;
    WORD m_wWalkMode = kWalkNotRead;
    CTime m_LastWalkTime = NeverWalked();
    int m_nInterval = 0;  // hours after the last walk
    int m_nHoldState = 0; // copied into the items made from the entry
    CString m_strRestriction;
};

// What the walk hands to the to-do list: one auto-made item.
struct CWalkItem {
    UINT nCode = 0;
    CString strUserID;
    CString strArea;
    CString strKey2;
    CString strSubArea;
    CString strParam1;
    int nHoldState = 0;
};

// The to-do list as the walk fills it.
class CWalkItemSink {
public:
    virtual ~CWalkItemSink() = default;
    virtual void AddSorted(const CWalkItem& item) = 0;
};

class CForumWalkData : public CObject {
    DECLARE_SERIAL(CForumWalkData)
public:
    CForumWalkData() = default;
    ~CForumWalkData() override;
    CForumWalkData(const CForumWalkData&) = delete;
    CForumWalkData& operator=(const CForumWalkData&) = delete;
    void Serialize(CArchive& ar) override;

    CRoomWalkData* Find(const char* key) const;
    CRoomWalkData* FindOrAddRoom(const char* key);
    // Removes and deletes every entry with the key.
    void RemoveRoom(const char* key);
    void ExtractDueItems(CWalkItemSink* out, CTime now) const;

    CString m_strName;
    CObList m_RoomList; // owned CRoomWalkData, in the order added
};

class CWalkList : public CObject {
    DECLARE_SERIAL(CWalkList)
public:
    CWalkList() = default;
    ~CWalkList() override;
    CWalkList(const CWalkList&) = delete;
    CWalkList& operator=(const CWalkList&) = delete;
    void Serialize(CArchive& ar) override;

    // Saving writes WALKLST2.DAT; loading reads it, else WALKLIST.DAT, then drops the "HP" areas and
    // the intervals of unwalked entries.
    BOOL LoadSave(BOOL bSave);
    CForumWalkData* FindForum(const char* name) const;
    // "zMAIL" is the walk area "MAIL SDL".
    CForumWalkData* FindOrAddForum(const char* name);
    CRoomWalkData* FindOrAddRoom(const char* area, const char* key);
    void ExtractDueItems(CWalkItemSink* out);
    void ExtractDueItems(CWalkItemSink* out, CTime now);
    void ClearHoldState(int n);
    void ResetLastWalkTimes(BOOL bOnlyFuture);
    void ClearUnwalkedIntervals();
    // Removes and deletes every area entry of the name, with its entries.
    void RemoveForum(const char* name);
    void DeleteAll();

    CObList m_ForumList; // owned CForumWalkData, in the order added
};

// The clean-up of the application's lists when a place goes away. A closed room's data moves to the
// closed-room key: its walk entry goes, its reservations are held until released (message 10400,
// once), and its done, unread, checked, found and automatic-deletion pairs follow it to the new key.
void RemoveClosedRoom(const char* area, const char* room, const char* newKey);
// A deleted place (a closed room, home party, group forum, clipping holder or BBS): everything
// stored for it goes, without a message.
void RemoveClosedForum(const char* area, const char* key);
// A deleted forum: everything stored for the area goes.
void RemoveForumEntries(const char* area);
