#pragma once
// Dialog 224 "メールダウンロード": the mails selected in the mail window that still wait on the host
// become reservations of the next access: receive them, take a received address book, delete them
// on the host, or read the sent-mail book.
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include <vector>

class CToDoItem;

class CMailDownloadDlg : public CQvxDialog {
public:
    enum { IDD = 224 };
    static constexpr int kUserIdStatic = 892;
    static constexpr int kReadRadio = 588;
    static constexpr int kBookAddRadio = 980;
    static constexpr int kBookReplaceRadio = 569;
    static constexpr int kDeleteRadio = 570;
    static constexpr int kSentBookRadio = 1014;
    static constexpr int kTargetList = 219;
    static constexpr int kFileEdit = 102;
    static constexpr int kBrowseButton = 215;

    explicit CMailDownloadDlg(CWnd* pParentWnd = nullptr);

    // a: the waiting title-only mails' title lines, b: their senders' addresses, c: the waiting
    // address-book mails, d: every selected waiting mail. The lists stay the caller's.
    void SetLists(CStringList* a, CStringList* b, CStringList* c, CStringList* d, const CString& userId);

    BOOL OnInitDialog() override;

    CStringList* GetListA() const { return m_pA; }
    CStringList* GetListB() const { return m_pB; }
    CStringList* GetListC() const { return m_pC; }
    CStringList* GetListD() const { return m_pD; }
    const CString& GetUserID() const { return m_strUserID; }

    CStatic m_UserId;
    CButton m_Read, m_BookAdd, m_BookReplace, m_Delete, m_SentBook;
    CListBox m_TargetList;
    CEdit m_FileEdit;
    CButton m_Browse;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The file dialog of button 215; a test answers it instead.
    virtual BOOL AskFileName(CString& path);

    afx_msg void OnActionChanged();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    void FillTargetList(CStringList* list);
    BOOL FileNameAllowed() const;
    // The selected positions of the list box's lines.
    std::vector<int> SelectedLines();
    CToDoItem* NewItem(int opCode) const;

    CStringList* m_pA = nullptr;
    CStringList* m_pB = nullptr;
    CStringList* m_pC = nullptr;
    CStringList* m_pD = nullptr;
    CString m_strUserID;
};
