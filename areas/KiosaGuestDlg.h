#pragma once
// Dialog 379: the guests of a group forum. Not built yet: it answers as if cancelled and changes
// nothing.
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"

class CWnd;

class CKiosaGuestDlg {
public:
    explicit CKiosaGuestDlg(const char* kiosaId, CWnd* = nullptr) : m_strKiosaID(kiosaId) {}
    int DoModal() { return IDCANCEL; }

    CString m_strKiosaID;
};
