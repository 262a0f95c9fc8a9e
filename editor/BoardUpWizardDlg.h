#pragma once
// Page 1 of the board upload wizard (dialog 336): a message posted to a forum's bulletin board or a
// BBS theme under one of the board's search keys, or a mail to the poster of the message being
// read; through page 2 into the editor, or prepared text files reserved at once under the key.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CBoardUpWizardDlg : public CQvxDialog {
public:
    enum { IDD = 336 };
    enum Action { kPostToBoard = 0, kMailPoster = 1 };

    explicit CBoardUpWizardDlg(CWnd* pParentWnd = nullptr);

    // Area and board are required; every other text may be null (left empty). An answered title
    // makes the reply title.
    void SetTarget(const char* area, const char* board, const char* posterId, const char* posterHandle,
                   const char* answeredTitle, const char* wholeText, const char* selectedText);

    BOOL OnInitDialog() override;

    CButton m_HandleCheck;  // 501
    CEdit m_Guide;          // 1168
    CComboBox m_KeyCombo;   // 1171
    CComboBox m_UserIdCombo; // 892
    CString m_strTitle;     // 219
    CString m_strUserId;    // 892
    int m_nAction = -1;     // 225, 1180
    CString m_strArea;
    CString m_strBoard;
    CString m_strPosterId;
    CString m_strPosterHandle;
    CString m_strWholeText;
    CString m_strSelectedText;
    CString m_strReplyTitle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The search keys of the board's .KWD file, "(不要)" selected when it is there.
    void FillSearchKeys();
    // The key checks of a post: FALSE keeps the page open with the focus on the key.
    BOOL CheckKey(const CString& key);
    // The name the chosen ID signs with: its user name, or its handle in the forum when 501 asks.
    CString SigningHandle() const;
    void PostToBoard(const CString& key, const CString& handle);
    void MailPoster(const CString& handle);

    afx_msg void UpdateControls();
    afx_msg void OnNext();
    afx_msg void OnSendTextFile();
    afx_msg void OnPostClicked();
    afx_msg void OnMailClicked();
    DECLARE_MESSAGE_MAP()
};
