#include "editor/ResTitleChoiceDlg.h"

#include "mail/ResTitleFormatList.h"
#include "platform/win/AfxControls.h"
#include "platform/win/WinUser.h"

namespace {
constexpr int kFormatCombo = 1216;
} // namespace

CResTitleChoiceDlg::CResTitleChoiceDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CResTitleChoiceDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kFormatCombo, m_nFormat);
}

// The names go in first: the base's data exchange selects the format among them.
BOOL CResTitleChoiceDlg::OnInitDialog()
{
    CComboBox formats;
    formats.Attach(::GetDlgItem(m_hWnd, kFormatCombo));
    FillResTitleFormatCombo(&formats);
    formats.Detach();
    return CQvxDialog::OnInitDialog();
}
