#include "app/InitialWalk1Dlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessPoint.h"

CInitialWalk1Dlg::CInitialWalk1Dlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    if (CQuilvexApp* app = GetQuilvexApp())
        ++app->m_nTimerDepth;
}

CInitialWalk1Dlg::~CInitialWalk1Dlg()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        --app->m_nTimerDepth;
}

void CInitialWalk1Dlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INITIALWALK1_GROUP, m_Groups);
    DDX_Control(pDX, IDC_INITIALWALK1_ID, m_Ids);
}

BOOL CInitialWalk1Dlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pAccessPoints) {
        for (POSITION pos = app->m_pAccessPoints->m_groups.GetHeadPosition(); pos;)
            m_Groups.AddString(static_cast<const CAPGroup*>(app->m_pAccessPoints->m_groups.GetNext(pos))->m_strName);
    }
    if (m_Groups.GetCount() > 0)
        m_Groups.SetCurSel(0);
    FillUserIdCombo(&m_Ids, nullptr);
    return TRUE;
}

void CInitialWalk1Dlg::OnOK()
{
    m_nGroup = m_Groups.GetCurSel();
    m_strId.Empty();
    const int id = m_Ids.GetCurSel();
    if (id >= 0)
        m_Ids.GetLBText(id, m_strId);
    CQvxDialog::OnOK();
}
