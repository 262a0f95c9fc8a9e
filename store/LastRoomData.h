#pragma once
// The last-read state of one conference room (or group forum): its line of the forum's ROOMDB.DAT,
// and the check of the stored read pointer against the host's room list ROOMLIST.DAT.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CKiosaList;

class CLastRoomData : public CObject {
    DECLARE_DYNAMIC(CLastRoomData)
public:
    // forum: the area folder (a forum's name, or "KIOSA"); room: "ROOMnn" or the group forum's name.
    CLastRoomData(LPCTSTR forum, LPCTSTR room);

    // The first line of ROOMDB.DAT that Parse accepts; FALSE (fields untouched) when there is none.
    BOOL Load();
    // Replaces the room's line (its later duplicates go) or appends it. The file is rewritten whole
    // through a temporary file, so that a failure leaves the earlier file as it was. FALSE when the
    // file cannot be read or written, or the forum cannot name a folder.
    BOOL Save();
    // Every line of the room goes. TRUE also when there is no file.
    static BOOL Remove(LPCTSTR forum, LPCTSTR room);
    // "%s\t%d\t%hu\t%d\t%s" (room, pointer valid, last read, m_nClosed, room-list line), at most
    // 511 bytes (a longer room-list line is cut at a whole character).
    CString Format() const;
    // A line without line end: FALSE unless its first field is the room key and it holds four tabs.
    BOOL Parse(LPCTSTR line);
    // The room's newest message number and the host's unread count, from ROOMLIST.DAT or, for a group
    // forum, its title line in m_pKiosaList.
    BOOL GetRoomListNumbers(WORD* pNewest, WORD* pUnread, CString* pLine) const;
    // FALSE when the stored last-read number is ahead of the host's read position (the room was
    // renewed): pointer valid then drops to 0. Saves the line whenever the host's list was read.
    BOOL HasUnread();
    CString GetTitle() const { return m_strRoomListLine; }

    CString m_strForum;
    CString m_strRoom;
    WORD m_wLastRead = 0;
    CString m_strRoomListLine;
    int m_nPointerValid = 1;
    // The fourth field: 0, set to 1 when the room is closed; never read back (Parse leaves it).
    int m_nClosed = 0;
    // The application's group-forum list, for the check of a group forum (none: no check).
    const CKiosaList* m_pKiosaList = nullptr;
};
