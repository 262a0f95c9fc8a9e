// The mail commands of the application's menus: Who's Who and the mail options.
#include "app/QuilvexApp.h"
#include "mail/MailOptionsDlg.h"
#include "mail/WhosWhoDlg.h"

void CQuilvexApp::OnWhosWho()
{
    CWhosWhoDlg dialog(TRUE, 0, 0, 0, nullptr);
    dialog.DoModal();
}

void CQuilvexApp::OnMailOptions()
{
    CMailOptionsDlg dialog(m_pMainWnd);
    dialog.DoModal();
}
