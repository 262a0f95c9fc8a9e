#pragma once
// Dialog 312 "メールオプション": each configured ID's mail options in its mail-database record,
// changed at once; the reservations of the absence notice and of the sent-mail book, the book's walk
// entry, the B Plus threshold, the ID's address book and its icon in the selector.
#include "app/base/QvxDialog.h"
#include "autopilot/WalkSettingControls.h"
#include "platform/win/AfxControls.h"

class CMailData;
class CToDoItem;

class CMailOptionsDlg : public CQvxDialog {
public:
    enum { IDD = 312 };
    // The first bytes of the notice last registered that the editor starts with.
    static constexpr int kMaxNoticeText = 30000;

    explicit CMailOptionsDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    CMailData* GetRecord() const { return m_pRecord; }

    // The notice last registered for the ID (MAIL\<ID>.OUT), at most kMaxNoticeText bytes and never
    // cut inside a double-byte character.
    static CString ReadAbsenceNotice(const CString& userId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    // The message editor on the notice's text and reservation; FALSE when it could not be opened.
    virtual BOOL OpenNoticeEditor(const CString& text, CToDoItem* reservation);
    virtual void OpenAddressBook(const CString& userId);

private:
    void ApplySelection();
    void RefreshControls();
    void StoreSmchkIds();
    void SetCheck(int id, BOOL on);

    afx_msg void OnIdChanged();
    afx_msg void OnSmchkChanged();
    afx_msg void OnNoMail();
    afx_msg void OnFlagChanged();
    afx_msg void OnUnconfirmedChanged();
    afx_msg void OnRegisterNotice();
    afx_msg void OnCancelNotice();
    afx_msg void OnReserveSentBook();
    afx_msg void OnAddressBook();
    afx_msg void OnSelectorIcon();
    afx_msg void OnMimeOption();
    afx_msg void OnWalkModeChanged();
    afx_msg void OnIntervalChanged();
    afx_msg void OnRestrictionChanged();
    afx_msg void OnRestrictionSettings();
    DECLARE_MESSAGE_MAP()

    CMailData* m_pRecord = nullptr;
    UINT m_nBPlusLines = 0;
    BOOL m_bRefreshing = FALSE;
    CWalkSettingControls m_WalkControls;
    CListBox m_wndIds;   // 894
    CListBox m_wndSmchk; // 895
};

// Dialog 384, asked once at start-up: IDOK for the new mail system, IDCANCEL for the old one.
class CMailSystemChoiceDlg : public CQvxDialog {
public:
    enum { IDD = 384 };
    explicit CMailSystemChoiceDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
};

// The answer of dialog 384 put into UseNewMail and every mail-database record.
void ApplyMailSystemChoice(BOOL useNewMail);
