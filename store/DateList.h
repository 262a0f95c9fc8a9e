#pragma once
// The newest-data dates of the forum libraries' file lists (DATELIST.DAT): where the next read of
// a library's list starts.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

class CWalkList;

class CRoomDateData : public CObject {
    DECLARE_SERIAL(CRoomDateData)
public:
    CRoomDateData() = default;
    void Serialize(CArchive& ar) override;

    static CTime EarliestDate(); // 1987-01-01 00:00 local time

    CString m_strRoom; // the library's key within the forum ("L" and its number)
    CTime m_Date = EarliestDate();
};

class CForumDateData : public CObject {
    DECLARE_SERIAL(CForumDateData)
public:
    CForumDateData() = default;
    ~CForumDateData() override;
    CForumDateData(const CForumDateData&) = delete;
    CForumDateData& operator=(const CForumDateData&) = delete;
    void Serialize(CArchive& ar) override;

    CRoomDateData* Find(const char* room) const;
    CRoomDateData* FindOrAddRoom(const char* room);
    // Removes and deletes the library's entries.
    void RemoveRoom(const char* room);

    CString m_strName;
    CObList m_RoomList; // owned CRoomDateData, in the order added
};

class CDateList : public CObject {
    DECLARE_SERIAL(CDateList)
public:
    CDateList() = default;
    ~CDateList() override;
    CDateList(const CDateList&) = delete;
    CDateList& operator=(const CDateList&) = delete;
    void Serialize(CArchive& ar) override;

    // Reading: when DATELIST.DAT cannot be read, the dates are built from the application's walk list.
    BOOL LoadSave(BOOL bStore);
    CForumDateData* FindForum(const char* forum) const;
    CForumDateData* FindOrAddForum(const char* forum);
    // Never null: the entry is made with the earliest date when missing.
    CRoomDateData* GetRoomDate(const char* forum, const char* room);
    void BuildDefaults();
    void BuildDefaults(const CWalkList& walk);
    // Removes and deletes every forum entry of the name, with its libraries.
    void RemoveForum(const char* forum);
    void DeleteAll();

    CObList m_ForumList; // owned CForumDateData, in the order added
};
