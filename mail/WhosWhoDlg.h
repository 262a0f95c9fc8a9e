#pragma once
// The Who's Who dialog (321) in its choosing mode, in the least form that stands until the mail
// window brings its Who's Who list: it has no members to offer, so nothing is chosen and it answers
// as cancelled.
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Types.h"

class CWnd;

class CWhosWhoDlg {
public:
    // Choosing at most maxMembers members.
    CWhosWhoDlg(CWnd* pParentWnd, int maxMembers) : m_pParentWnd(pParentWnd), m_nMaxMembers(maxMembers) {}

    INT_PTR DoModal() { return IDCANCEL; }

    // After IDOK: the chosen members' IDs and names, each joined by ",".
    CString m_strIds;
    CString m_strNames;
    CWnd* m_pParentWnd;
    int m_nMaxMembers;
};
