/*
 * Asks for an action on article marks and the articles it applies to; on cancel, Ask leaves the
 * caller's variables untouched.
 */
#include "browser/ChangeMarkDlg.h"

namespace {
constexpr int kFirstAction = 751;
constexpr int kFirstTarget = 746;
} // namespace

CChangeMarkDlg::CChangeMarkDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CChangeMarkDlg::Ask(int& action, BOOL& allArticles, CWnd* pParentWnd)
{
    CChangeMarkDlg dialog(pParentWnd);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    action = dialog.m_nAction;
    allArticles = dialog.m_nTarget == 1;
    return TRUE;
}

void CChangeMarkDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    // Both members hold zero-based positions within their radio groups, not control IDs.
    DDX_Radio(pDX, kFirstAction, m_nAction);
    DDX_Radio(pDX, kFirstTarget, m_nTarget);
}
