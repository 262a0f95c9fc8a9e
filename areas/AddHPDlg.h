#pragma once
// Dialog 187: a home party to add, with its user password, the user's handle in it, a description
// and the ID that reads it. Not built yet: it answers as if cancelled, and nothing is added.
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"

class CWnd;

class CAddHPDlg {
public:
    explicit CAddHPDlg(CWnd* = nullptr) {}
    int DoModal() { return IDCANCEL; }

    CString m_strID;
    CString m_strPassword;
    CString m_strHandle;
    CString m_strDescription;
    CString m_strReadingID;
};
