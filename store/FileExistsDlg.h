#pragma once
// Asks what to do with an output file that holds data already: append, overwrite or cancel.
#include "app/base/QvxDialog.h"

class CFileExistsDlg : public CQvxDialog {
public:
    enum { IDD = 258 };
    static constexpr int kAppend = 796;
    static constexpr int kOverwrite = 797;

    explicit CFileExistsDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

protected:
    afx_msg void OnAppend();
    afx_msg void OnOverwrite();
    DECLARE_MESSAGE_MAP()
};

// How a user's text file is taken into a conference room: the class library's radio indexes, -1
// while no button of the group is checked.
class CTextImportDlg : public CQvxDialog {
public:
    enum { IDD = 292 };
    explicit CTextImportDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    int m_nDelimiter = -1; // 0 decide by the file, 1 delimiters present, 2 ignore them
    int m_nTitleOnly = -1; // 0 decide by the file, 1 none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
