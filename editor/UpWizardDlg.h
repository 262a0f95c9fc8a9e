#pragma once
// Page 1 of the forum upload wizard (dialog 140): a new post to a conference room, a comment on the
// article being read or a mail to its author, handed with page 2's header and footer to the message
// editor; or prepared text files reserved at once.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CToDoItem;

class CUpWizardDlg : public CQvxDialog {
public:
    enum { IDD = 140 };
    enum Action { kNewPost = 0, kComment = 1, kMailAuthor = 2 };

    explicit CUpWizardDlg(CWnd* pParentWnd = nullptr);

    // The room, the answered article's number, author and title (empty without one), its text, the
    // text selected in it, and the area's three (ID, handle) pairs.
    void SetTarget(const CString& area, const CString& subArea, const CString& sourceNumber,
                   const CString& partnerId, const CString& partnerHandle, const CString& sourceTitle,
                   const CString& wholeText, const CString& selection, const CString& id1,
                   const CString& handle1, const CString& id2, const CString& handle2, const CString& id3,
                   const CString& handle3);

    BOOL OnInitDialog() override;

    CComboBox m_OwnIdCombo; // 892
    int m_nAction = -1; // 208, 209, 212
    CString m_strOwnId; // 892
    CString m_strTitle; // 219
    CString m_strArea;
    CString m_strSubArea;
    CString m_strSourceNumber;
    CString m_strPartnerId;
    CString m_strPartnerHandle;
    CString m_strReplyTitle;
    CString m_strWholeText;
    CString m_strSelection;
    CString m_strID1, m_strHandle1, m_strID2, m_strHandle2, m_strID3, m_strHandle3;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The handle that goes with the chosen own ID in this forum; empty for an ID of none of the pairs.
    CString OwnHandle() const;
    CString QuotedText(int mode) const;
    void Reserve(const CString& header, const CString& footer, const CString& quoteMark, const CString& ownHandle);

    afx_msg void OnActionChanged();
    afx_msg void UpdateControls();
    afx_msg void OnNext();
    afx_msg void OnTextFile();
    DECLARE_MESSAGE_MAP()
};
