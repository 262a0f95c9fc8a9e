/*
 * Shows the counts of a running search in a modeless box and notes a Cancel click. The search
 * raises the counters and asks for the cancel flag through ISearchProgress.
 */
#include "browser/SearchProgressDlg.h"

#include "res/resource.h"

CSearchProgressDlg::CSearchProgressDlg(CWnd* pParent) : CQvxDialog(IDD, pParent) {}

BOOL CSearchProgressDlg::Create()
{
    return CQvxDialog::Create(IDD, m_pParentWnd);
}

BOOL CSearchProgressDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (CWnd* found = GetDlgItem(IDC_SEARCHPROGRESS_FOUNDTEXT))
        found->ShowWindow(m_bRemainingMode ? SW_HIDE : SW_SHOW);
    if (CWnd* remaining = GetDlgItem(IDC_SEARCHPROGRESS_REMAINTEXT))
        remaining->ShowWindow(m_bRemainingMode ? SW_SHOW : SW_HIDE);
    UpdateCounts();
    return result;
}

void CSearchProgressDlg::OnCancel()
{
    m_bCancelRequested = TRUE;
}

void CSearchProgressDlg::CountFound()
{
    ++m_lFound;
}

void CSearchProgressDlg::CountSearched()
{
    ++m_lSearched;
    // A find alone refreshes nothing: after 120 searched articles the box still shows the counts
    // of the 100th, unless UpdateCounts was called directly.
    if (m_lSearched % kRefreshEvery == 0)
        UpdateCounts();
}

void CSearchProgressDlg::UpdateCounts()
{
    if (!m_hWnd)
        return;
    CString text;
    text.Format("%ld", m_lSearched);
    SetDlgItemText(IDC_SEARCHPROGRESS_SEARCHED, text);
    text.Format("%ld", m_lFound);
    SetDlgItemText(IDC_SEARCHPROGRESS_FOUND, text);
}
