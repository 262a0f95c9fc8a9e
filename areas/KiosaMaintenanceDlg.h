#pragma once
// Dialog 376: the organiser's maintenance of a group forum: the maintenance password kept in its
// record (behind a change dialog while stored passwords are hidden), and the reservations of an
// opening-message upload and of a room-title change.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CKiosaData;
class CToDoItem;

class CKiosaMaintenanceDlg : public CQvxDialog {
public:
    enum { IDD = IDD_KIOSAMAINTENANCE };
    static constexpr int kNameStatic = 1144;
    static constexpr int kPasswordEdit = 1244;
    static constexpr int kHiddenStatic = 1228;
    static constexpr int kChangeButton = 872;
    static constexpr int kOpeningButton = 873;
    static constexpr int kRoomTitleButton = 1322;
    // The stored opening message offered to the editor is cut here.
    static constexpr int kMaxOpeningBytes = 32000;
    // The room's title in its list line begins here.
    static constexpr int kTitleColumn = 28;

    explicit CKiosaMaintenanceDlg(CKiosaData* kiosa, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CKiosaData* m_pKiosa; // the list's, not owned
    BOOL m_bHide = FALSE;
    CString m_strPassword; // held while hidden

protected:
    void OnOK() override;
    afx_msg void OnChangePassword();
    afx_msg void OnOpeningMessage();
    afx_msg void OnRoomTitle();
    // The record's maintenance password becomes the held or the typed one; FALSE (message 10448)
    // when it is empty.
    BOOL KeepPassword();
    CToDoItem* MakeItem(int opCode) const;
    // The hooks the tests stand in for: the message editor (FALSE: it did not take the item) and
    // the reservation list.
    virtual BOOL OpenEditor(const CString& text, CToDoItem* item);
    virtual void Reserve(CToDoItem* item);

    DECLARE_MESSAGE_MAP()
};
