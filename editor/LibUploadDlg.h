#pragma once
// Dialog 199: the registration data of a file upload to a forum library, new or of a reservation
// already made, with the data of earlier uploads (UPLOAD/*.LUP) to take over.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

#include <vector>

class CToDoItem;

class CLibUploadDlg : public CQvxDialog {
public:
    enum { IDD = 199 };
    static constexpr int kMaxDataName = 40;
    static constexpr int kMaxKeyword = 20;

    explicit CLibUploadDlg(CWnd* pParentWnd = nullptr);

    // A new upload to the library; OK hands it to the editor for its description.
    void SetTarget(const char* forum, const char* library, const char* userId);
    // The reservation's data is changed in place; its description stays.
    void SetToDoItem(CToDoItem* item);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    struct HistoryEntry {
        CString path;
        CString dataName;
    };

    void FillFromItem();
    void CheckType(int type);
    int CheckedType() const;
    void BuildHistory();
    // Data name, keywords and file from the fields; FALSE after the message of the first fault.
    BOOL CheckFields(CString& dataName, CString (&keywords)[5], CString& filePath);
    static const char* TypeCode(int type);

    afx_msg void OnHistoryChosen();
    afx_msg void OnBrowse();
    afx_msg void OnDeleteHistory();
    DECLARE_MESSAGE_MAP()

    CString m_strUserID;
    CToDoItem* m_pToDoItem = nullptr; // not owned
    CString m_strForum;
    CString m_strLibrary;
    CString m_strDescription;
    std::vector<HistoryEntry> m_history; // by path, ascending
    CComboBox m_wndUserId;
    CListBox m_wndHistory;
};
