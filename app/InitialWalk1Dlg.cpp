/*
 * Fills the two combo boxes after the base class has set the dialog up, and on OK copies the
 * choices into public members that the caller can still read once the window is gone.
 */
#include "app/InitialWalk1Dlg.h"

#include "app/AppServices.h"

CInitialWalk1Dlg::CInitialWalk1Dlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
}

CInitialWalk1Dlg::~CInitialWalk1Dlg() = default;

void CInitialWalk1Dlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INITIALWALK1_GROUP, m_Groups);
    DDX_Control(pDX, IDC_INITIALWALK1_ID, m_Ids);
}

BOOL CInitialWalk1Dlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    FillAPGroupCombo(&m_Groups);
    FillUserIdCombo(&m_Ids, nullptr);
    return TRUE;
}

void CInitialWalk1Dlg::OnOK()
{
    m_nGroup = m_Groups.GetCurSel();
    m_strId.Empty();
    const int id = m_Ids.GetCurSel();
    // With nothing selected GetCurSel gives -1, and the ID stays empty.
    if (id >= 0)
        m_Ids.GetLBText(id, m_strId);
    CQvxDialog::OnOK();
}
