/*
 * Binds the welcome dialog to its template; the base class does the rest.
 */
#include "app/FirstRunDlg.h"

CFirstRunDlg::CFirstRunDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}
