/*
 * Lets the user pick an access-point group and a user ID for dialing. The combos are filled when
 * the dialog opens and read back into the public members on OK, before the base class closes it.
 */
#include "app/DialDlg.h"

#include "app/AppServices.h"

namespace {

// OnOK recognizes this entry by its leading "(", which must stay.
const char kDialOnly[] = "(ﾀﾞｲﾔﾙのみ)";

} // namespace

CDialDlg::CDialDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
}

CDialDlg::~CDialDlg() = default;

void CDialDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIAL_GROUP, m_Groups);
    DDX_Control(pDX, IDC_DIAL_ID, m_Ids);
}

BOOL CDialDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    FillAPGroupCombo(&m_Groups);
    FillUserIdCombo(&m_Ids, nullptr);
    m_Ids.AddString(kDialOnly);
    // With no user ID set, this selects the dial-only entry.
    m_Ids.SetCurSel(0);
    return TRUE;
}

void CDialDlg::OnOK()
{
    m_nGroup = m_Groups.GetCurSel();
    m_strId.Empty();
    const int id = m_Ids.GetCurSel();
    if (id >= 0)
        m_Ids.GetLBText(id, m_strId);
    if (!m_strId.IsEmpty() && m_strId[0] == '(')
        m_strId.Empty(); // dial only
    CQvxDialog::OnOK();
}
