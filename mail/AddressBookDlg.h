#pragma once
// The address-book dialogs: 296 shows an ID's address book as last read from the host (MAIL\<ID>.ADD)
// beside its pending address-book reservations, which it makes and edits; 297 edits an add or
// member-deletion reservation, 299 takes a group's new name, 338 chooses the ID whose address book
// gives its distribution groups.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

#include <memory>

class CToDoItem;
class CToDoList;

class CAddressBookDlg : public CQvxDialog {
public:
    enum { IDD = 296 };
    static constexpr const char* kGroupMark = "グループ名："; // 12 bytes

    CAddressBookDlg(const CString& userId, CWnd* pParentWnd = nullptr);
    ~CAddressBookDlg() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    // Dialog 297 on the item; IDOK when it was changed.
    virtual INT_PTR EditItem(CToDoItem* item);
    // Dialog 299; IDOK with the new name.
    virtual INT_PTR RenameGroup(const CString& oldName, CString& newName);

private:
    void FillBook();
    void FillReservations();
    void UpdateButtons();
    CToDoItem* NewItem(int opCode) const;
    void Insert(CToDoItem* item);
    BOOL IsGroupLine(int line, CString* group = nullptr) const;
    CString MemberId(int line) const;

    afx_msg void OnAddGroup();
    afx_msg void OnAddMembers();
    afx_msg void OnRename();
    afx_msg void OnDelete();
    afx_msg void OnRead();
    afx_msg void OnEditReservation();
    afx_msg void OnDeleteReservations();
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

    CString m_strUserID;
    std::unique_ptr<CToDoList> m_pPrivate;
    CListBox m_wndBook;         // 237
    CListBox m_wndReservations; // 292
};

class CAddressBookAddDlg : public CQvxDialog {
public:
    enum { IDD = 297 };
    CAddressBookAddDlg(CToDoItem* item, CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    // Who's Who as a picker of at most 300 members; IDOK with their IDs joined by ",".
    virtual INT_PTR ChooseFromWhosWho(CString& ids);

private:
    afx_msg void OnWhosWho();
    DECLARE_MESSAGE_MAP()

    CToDoItem* m_pItem; // not owned
};

class CAddressGroupRenameDlg : public CQvxDialog {
public:
    enum { IDD = 299 };
    explicit CAddressGroupRenameDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    CString m_strNewName; // 962
    CString m_strOldName; // 963

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CAddressGroupImportDlg : public CQvxDialog {
public:
    enum { IDD = 338 };
    explicit CAddressGroupImportDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;

    CString m_strUserID; // the selected entry of 892; empty when none was selected

protected:
    void OnOK() override;
};

// A group name the host takes: not empty, at most 16 bytes; otherwise the message, FALSE.
BOOL CheckAddressGroupName(const CString& name);
