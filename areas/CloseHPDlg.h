#pragma once
// Dialog 193 "ホームパーティの閉鎖": the description of a home party, asked when its log is archived
// and when its description changes. Not built yet: it answers as if cancelled.
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"

class CWnd;

class CCloseHPDlg {
public:
    explicit CCloseHPDlg(CWnd* = nullptr) {}
    int DoModal() { return IDCANCEL; }

    CString m_strDescription; // 458
    CString m_strCaption;     // the title instead of the template's; empty keeps it
};
