/*
 * Runs the print dialog on a PRINTDLG of its own and owns the printer context that comes back;
 * each CPrintInfo owns one such dialog.
 */
#include "platform/win/CPrintDialog.h"

#include "platform/base/MessageBox.h"
#include "platform/win/CWinThread.h"

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_pd(m_printDlg), m_pParentWnd(pParentWnd)
{
    m_printDlg.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
}

int CPrintDialog::DoModal()
{
    // Release the previous run's context before PrintDlg can store a new one over it.
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_pd.hwndOwner = owner ? owner->m_hWnd : nullptr;
    return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE)) {}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}
