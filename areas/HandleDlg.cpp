/*
 * Edits one handle string, which the data exchange copies between m_strHandle and the edit
 * control.
 */
#include "areas/HandleDlg.h"

#include "platform/win/AfxControls.h"

namespace {

constexpr int kHandleEdit = 181;

} // namespace

CHandleDlg::CHandleDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CHandleDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The edit exists only once the base call has run, so the limit is set here.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kHandleEdit)))
        edit->LimitText(kMaxHandle);
    return result;
}

void CHandleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kHandleEdit, m_strHandle);
}
