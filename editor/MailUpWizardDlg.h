#pragma once
// Page 1 of the mail upload wizard (dialog 141): a new mail or a reply, as text through page 2 and
// the editor, or as a binary mail reserved at once; to the given destination or to a forum's SYSOP;
// or prepared text files with their own TO: and SUB: lines reserved at once.
#include "app/base/QvxDialog.h"
#include "mail/MailHandleList.h"
#include "platform/win/AfxControls.h"

class CHistoryStringArray;
class CToDoItem;
class CWhosWhoDlg;

class CMailUpWizardDlg : public CQvxDialog {
public:
    enum { IDD = 141 };
    enum Action { kNewMail = 0, kReply = 1 };
    enum Type { kTextMail = 0, kBinaryMail = 1 };
    enum DestinationKind { kGivenDestination = 0, kForumSysop = 1 };

    explicit CMailUpWizardDlg(CWnd* pParentWnd = nullptr);

    // Presets the page: the destination and name(s), the answered mail's title, text and selection
    // (empty for a new mail), the own ID to preselect, the forum whose SYSOP receives the mail
    // (null or empty for none) and whether members may be chosen in Who's Who.
    void SetSysopMail(const CString& destination, const CString& name, const CString& sourceTitle,
                      const CString& sourceText, const CString& selection, const CString& ownId,
                      const char* sysopForum, BOOL selectAllowed);

    BOOL OnInitDialog() override;

    // The "TO:" lines of a destination, and whether an address stands on a line of its own.
    static CString BuildToLines(const CString& destination);
    static BOOL IsSeparateAddress(const CString& address);

    CComboBox m_ForumCombo; // 177
    CComboBox m_FromCombo;  // 488
    CComboBox m_OwnIdCombo; // 892
    int m_nAction = -1;   // 225, 226
    int m_nType = -1;     // 227, 213
    CString m_strOwnId;   // 892
    int m_nDestKind = -1; // 974, 976
    CString m_strDestination; // 214
    CString m_strName;        // 264
    CString m_strTitle;       // 219
    CString m_strFile;        // 102
    CString m_strFrom;        // 488
    CString m_strSourceText;
    CString m_strReplyTitle;
    CString m_strSelection;
    CString m_strPresetOwnId;
    CString m_strSysopForum;
    int m_nReplyPossible = 0;
    CMailHandleList m_Senders;
    CHistoryStringArray* m_pSenders = nullptr; // the own ID's history inside m_Senders
    int m_nSelectAllowed = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter: the binary mail's OK while it is enabled, else Next while that is enabled.
    void OnOK() override;
    // The members chosen for the destination; the dialog answers IDOK with them.
    virtual INT_PTR RunWhosWho(CWhosWhoDlg& dialog);

private:
    // The forum chosen for a SYSOP mail; FALSE when none is selected.
    BOOL SelectedSysopForum(CString& forum) const;
    // The text handed to the editor: TO: lines (none for a SYSOP), SUB:, FROM:, the header, the
    // quoted mail of a reply and the footer.
    CString MessageText(const CString& header, const CString& footer, const CString& quoteMark);
    CToDoItem* NewTextReservation(const CString& sysopForum, const CString& quoteMark) const;
    void FillSenders();
    void ShowText(BOOL mailToSysop);
    void ShowBinary();

    afx_msg void OnActionChanged();
    afx_msg void UpdateControls();
    afx_msg void OnReserveBinary();
    afx_msg void OnNext();
    afx_msg void OnBrowse();
    afx_msg void OnSelectMember();
    afx_msg void OnTextFile();
    afx_msg void OnDeleteFrom();
    afx_msg void OnUserIdChanged();
    DECLARE_MESSAGE_MAP()
};
