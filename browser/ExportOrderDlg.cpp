/*
 * Asks for the output order and the delimiter option, forcing the delimiter off on saving when the
 * constructor was told it does not apply.
 */
#include "browser/ExportOrderDlg.h"

namespace {
constexpr int kFirstOrder = 568;
constexpr int kDelimiter = 911;
} // namespace

CExportOrderDlg::CExportOrderDlg(BOOL delimiterEnabled, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_bDelimiterEnabled(delimiterEnabled)
{
}

BOOL CExportOrderDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The box is greyed rather than hidden, so a preset check mark can still show in it.
    if (CWnd* box = GetDlgItem(kDelimiter))
        box->EnableWindow(m_bDelimiterEnabled);
    return result;
}

void CExportOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstOrder, m_nOrder);
    DDX_Check(pDX, kDelimiter, m_bDelimiter);
    // A disabled box never asks for delimiters, whatever it was preset to.
    if (pDX->m_bSaveAndValidate && !m_bDelimiterEnabled)
        m_bDelimiter = FALSE;
}
