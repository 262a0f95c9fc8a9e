#pragma once
// Dialog 144: the reading work of one conference room or group forum reserved for the next access,
// one of eight actions (unread or all titles or messages, the read pointer, messages by number).
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CKiosaDownloadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_KIOSADOWNLOAD };
    // The actions in radio order (242, 241, 289, 290, 291, 626, 625, 243).
    enum Action : int {
        kUnreadTitles,
        kUnreadMessages,
        kAllTitles,
        kAllMessages,
        kMarkAllRead,
        kMarkAllUnread,
        kReadUpTo,
        kReadGiven,
        kActionCount
    };

    explicit CKiosaDownloadDlg(CWnd* pParentWnd = nullptr);

    // area: a forum's name or "KIOSA"; room: "ROOMnn" or the group forum's name; numbers: the
    // article numbers to read ("5-7,9"), empty for the unread messages.
    void SetTarget(const CString& area, const CString& room, const CString& numbers);

    BOOL OnInitDialog() override;

    // The to-do operation of an action.
    static int OpCodeOf(int action);
    // The reading ID of the area's owner entry (the forum database, or the group-forum list for
    // "KIOSA"); FALSE when the area has no entry.
    static BOOL FindReadingId(const CString& area, const CString& room, CString& userId);
    // A number of 1..65535 filling the whole text.
    static BOOL IsPointerNumber(const char* text);

    CString m_strArea;
    CString m_strRoom;
    CString m_strNumber; // edit 244
    int m_nAction = -1;  // radio group from 242; -1 until SetTarget

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnActionClicked(UINT id);
    // The number's label and edit are there only for the actions that take a number.
    void UpdateNumberControls();
    // The reservation of the chosen action; null, with 10033 shown, when the number is refused.
    CToDoItem* BuildItem(const CString& userId);
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);

    DECLARE_MESSAGE_MAP()
};
