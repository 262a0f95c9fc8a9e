#pragma once
// The forum selector's form: the registered forums, the five kinds of area of a forum and the areas
// of the chosen kind, built from the list files of the forum's folder and its last-read database;
// the walk settings of the chosen area; the forum's reading ID and handle; and the commands on the
// selection.
#include "autopilot/WalkSettingControls.h"
#include "browser/GrayFormView.h"
#include "platform/win/AfxControls.h"

class CForumData;
class CForumSelectDoc;
class CLastRoomData;

class CForumSelectView : public CGrayFormView {
    DECLARE_DYNCREATE(CForumSelectView)
public:
    // The kinds of area, in the kind list's order.
    enum Kind { kHeader = 0, kAnnouncements = 1, kRooms = 2, kLibraries = 3, kClosedRooms = 4 };
    static constexpr int kListLineBytes = 511;
    static constexpr int kFirstClosedRoom = 1;
    static constexpr int kLastClosedRoom = 9999;

    CForumSelectView();

    CForumSelectDoc* GetDocument() const;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void LoadForum();
    CForumData* GetSelectedItem() const;
    void SelectArea(const char* forum, const char* area);
    void SyncWalkPanel();

    // The room number of a ROOMLIST.DAT line: 0 unless it is 17 bytes or longer, begins with a blank
    // or a digit and has "(" at byte 11 and ")" at byte 16.
    static int ParseRoomListLine(const char* line);
    // The room's index is larger than 24 bytes, or one of its capture files exists.
    static BOOL HasLocalRoomData(const char* forum, const char* room);
    // The decimal number at the start of text (leading blanks skipped), held to the int range; 0
    // for none.
    static int ParseNumber(const char* text);
    // The text from byte n; empty past its end.
    static CString From(const CString& text, int n);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnAreaSelChange();
    afx_msg void OnKindSelChange();
    afx_msg void OnOpen();
    afx_msg void OnWalkMode();
    afx_msg void OnIntervalChange();
    afx_msg void OnRestrictionChange();
    afx_msg void OnRestrictionSettings();
    afx_msg void OnChooseForum();
    // The commands that change forums, closed rooms and the icon window.
    afx_msg void OnAddForum();
    afx_msg void OnDeleteForum();
    afx_msg void OnIdHandles();
    afx_msg void OnListReadReservation();
    afx_msg void OnCloseRoom();
    afx_msg void OnNewClosedRoom();
    afx_msg void OnDeleteClosedRoom();
    afx_msg void OnRenameClosedRoom();
    afx_msg void OnSysopMail();
    afx_msg void OnAddToSelector();
    afx_msg void OnStringSearch();
    DECLARE_MESSAGE_MAP()

private:
    // The area of the selected line by kind (empty for none).
    CString AreaOfSelection(BOOL forOpen) const;
    CString SelectedLine() const;
    void SetAreaButtons(BOOL enableOpen, BOOL closeRoom, BOOL closedRoom);
    void AddRoomsClosedOnHost(const CForumData& forum, const bool listed[21], const CStringList& roomDb);
    // The forum's ROOMDB.DAT lines, read once for a whole list.
    static void ReadRoomDb(const char* forum, CStringList& lines);
    // The room's record as CLastRoomData::Load finds it, from those lines.
    static BOOL LoadLastRoom(CLastRoomData& record, const CStringList& roomDb);
    // The walk mark of the area, its walk entry made when there is none.
    static CString WalkMark(const char* forum, const char* area);
    // The lowest closed-room number that is free in the forum's folder; 0 when none is.
    static int FindFreeClosedRoomNumber(const char* forum);
    // Appends "%5d %s" and a line end to OLDRLIST.DAT.
    static BOOL AppendClosedRoomLine(const char* forum, int number, const char* name);
    // Writes the lines as OLDRLIST.DAT whole, through OLDRLIST.TM$.
    static BOOL WriteClosedRoomList(const char* forum, const CStringList& lines);

public:
    CButton m_RenameButton;        // 1074
    CButton m_SysopMailButton;     // 977
    CButton m_AddToSelectorButton; // 706
    CButton m_NewClosedButton;     // 629
    CButton m_DeleteClosedButton;  // 630
    CListBox m_KindList;           // 183
    CListBox m_ForumList;          // 177
    CStatic m_ListDate;            // 285
    CButton m_CloseRoomButton;     // 297
    CButton m_OpenButton;          // 162
    CButton m_AddForumButton;      // 136
    CListBox m_AreaList;           // 130
    CWalkSettingControls m_WalkPanel;
};

// The title of a room ("ROOMnn"), closed room ("ORnnnnnn") or library ("Lnn") from the forum's list
// files; empty for any other area, a refused forum name, a missing file or no matching line.
CString GetAreaTitle(const char* forum, const char* area);
