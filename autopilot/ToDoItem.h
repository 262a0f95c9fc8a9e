#pragma once
// One to-do item: the work that an access does for a user ID in an area (a reservation of the
// user, or an item the system made), with its operation code, parameters and hold state.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

enum ToDoOpCode : int {
    kToDoOptimizeOptions = 0x80,
    kToDoAbsenceCancel = 0x90,
    kToDoAbsenceRegister = 0x91,
    kToDoMimeOption = 0x92,
    kToDoAddressDelete = 0xa0,
    kToDoAddressGroupDelete = 0xa8,
    kToDoAddressFromMailReplace = 0xb0,
    kToDoAddressFromMailAdd = 0xb1,
    kToDoAddressChange = 0xb8,
    kToDoAddressAdd = 0xc0,
    kToDoAddressGroupRename = 0xc8,
    kToDoAddressRead = 0xd0,
    kToDoMailReceive = 0xf0,
    kToDoMailDelete = 0xf8,
    kToDoNewMailReceive = 0xfa,
    kToDoTextMailSend = 0x100,
    kToDoBinaryMailSend = 0x200,
    kToDoSendBookGet = 0x220,
    kToDoHandleChange = 0x300,
    kToDoOpeningMessage = 0x310,
    kToDoRoomRename = 0x312,
    kToDoSysopMail = 0x380,
    kToDoPost = 0x390,
    kToDoReadGiven = 0x3a0,
    kToDoMarkAllRead = 0x3b0,
    kToDoMarkAllUnread = 0x3b1,
    kToDoMoveReadPointer = 0x3b2,
    kToDoReadUnread = 0x3c0,
    kToDoReadUnreadTitles = 0x3c1,
    kToDoReadAll = 0x3e0,
    kToDoReadAllTitles = 0x3e1,
    kToDoLibrarySearchNew = 0xb00,
    kToDoLibraryScanNew = 0xb01,
    kToDoLibraryDescriptions = 0xc00,
    kToDoUpload = 0xd00,
    kToDoDownload = 0xe00,
    kToDoAnnouncementsNew = 0xf00,
    kToDoAnnouncementsGiven = 0x1000,
    kToDoThemeList = 0x1040,
    kToDoBoardPost = 0x1060,
    kToDoBoardTitles = 0x1080,
    kToDoBoardRead = 0x1090,
    kToDoRoomList = 0x1100,
    kToDoLibraryList = 0x1200,
    kToDoBillRead = 0x1300,
    kToDoNewsTitles = 0x1400,
    kToDoNewsRead = 0x1500,
    kToDoClipList = 0x1800,
    kToDoClipUnread = 0x1900,
    kToDoProfileDeregister = 0x1a00,
    kToDoProfileRegister = 0x1b00,
    kToDoProfileRead = 0x1c00,
    kToDoGuestList = 0x2000,
    kToDoOtherIdMailCheck = 0x7f00,
};

enum ToDoHoldState : int {
    kHoldNone = 0,
    kHoldNextAccess = 1, // released at the end of every access but a login-only one
    kHoldNextTimer = 2,  // released when a timed or command-line automatic access starts
    kHoldUntilReleased = 3,
};

class CToDoItem : public CObject {
    DECLARE_SERIAL(CToDoItem)
public:
    CToDoItem() = default;
    void Serialize(CArchive& ar) override;

    // "???" for a code of no kind.
    CString GetKindName() const;
    // The line of the reservation lists: hold mark, ID mark, area, kind, parameters 1 to 4.
    CString GetDisplayText() const;
    // Area and kind: the title of the item's text in the editor.
    CString GetTitle() const;
    // TRUE when a sorts after b: user ID, area, second key, sub-area, code.
    static BOOL Compare(const CToDoItem* a, const CToDoItem* b);
    void ReplacePathPrefix(const char* oldDir, const char* newDir);

    int m_bAuto = 0;
    CString m_strUserID;
    CString m_strArea;
    CString m_strSecondKey;
    CString m_strSubArea;
    int m_nOpCode = 0;
    CString m_strParam[5];
    int m_nHoldState = kHoldNone;
    CString m_strExtra;
};

// A new item in an area of the user's own (mail and its books): the user ID and the sub-area are
// both userId.
CToDoItem* NewUserAreaItem(const CString& userId, const char* area, int opCode);

// -1, 0 or 1: the empty ID first, then the three configured IDs, then any other by bytes.
int CompareUserIds(const char* a, const char* b);
