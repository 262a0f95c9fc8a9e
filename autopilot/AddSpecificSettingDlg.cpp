/*
 * Lists the caller's candidates and, on OK, appends the selected lines to the caller's result
 * list, in list order and with their keys still attached.
 */
#include "autopilot/AddSpecificSettingDlg.h"

#include "platform/base/Collections.h"

namespace {
constexpr int kTargetList = 237;
} // namespace

CAddSpecificSettingDlg::CAddSpecificSettingDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CAddSpecificSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTargetList, m_wndTargets);
}

BOOL CAddSpecificSettingDlg::OnInitDialog()
{
    // The base call binds m_wndTargets, which the lines below use.
    const BOOL result = CQvxDialog::OnInitDialog();
    int tabStop = kKeysTabStop;
    m_wndTargets.SetTabStops(1, &tabStop);
    if (m_pCandidates)
        for (POSITION pos = m_pCandidates->GetHeadPosition(); pos;)
            m_wndTargets.AddString(m_pCandidates->GetNext(pos));
    return result;
}

void CAddSpecificSettingDlg::OnOK()
{
    if (m_pResult)
        for (int i = 0; i < m_wndTargets.GetCount(); ++i)
            if (m_wndTargets.GetSel(i) > 0) {
                CString line;
                m_wndTargets.GetText(i, line);
                m_pResult->AddTail(line);
            }
    CQvxDialog::OnOK();
}
