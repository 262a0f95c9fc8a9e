/*
 * Passes the start-up questions on to their dialogs; any answer but IDOK to the second chooses the
 * old system.
 */
#include "mail/MailStartupPlug.h"

#include "app/QuilvexApp.h"
#include "mail/MailOptionsDlg.h"
#include "mail/MimeOptionDlg.h"

void CMailStartupPlug::OfferMimeMailOption(CQuilvexApp& app, BOOL offerAll)
{
    ::OfferMimeMailOption(app, offerAll);
}

void CMailStartupPlug::ChooseMailSystem(CQuilvexApp& app)
{
    CMailSystemChoiceDlg dialog(app.m_pMainWnd);
    ApplyMailSystemChoice(dialog.DoModal() == IDOK);
}
