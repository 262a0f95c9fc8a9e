#include "app/AboutDlg.h"

namespace {

// The static that holds "Version " in the template; the version completes it.
constexpr int kVersionLineId = 755;

} // namespace

BOOL CAboutDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (CWnd* line = GetDlgItem(kVersionLineId)) {
        CString text;
        line->GetWindowText(text);
        text += "2.19";
        text += "1";
        text += " for WIN32";
        line->SetWindowText(text);
    }
    return result;
}
