/*
 * Passes the message number between the edit field and m_strNumber as unconverted text.
 */
#include "store/CommentTargetDlg.h"

CCommentTargetDlg::CCommentTargetDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CCommentTargetDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
}
