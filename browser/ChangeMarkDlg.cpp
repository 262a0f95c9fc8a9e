#include "browser/ChangeMarkDlg.h"

namespace {
constexpr int kFirstAction = 751;
constexpr int kFirstTarget = 746;
} // namespace

CChangeMarkDlg::CChangeMarkDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CChangeMarkDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstAction, m_nAction);
    DDX_Radio(pDX, kFirstTarget, m_nTarget);
}
