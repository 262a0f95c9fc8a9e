/*
 * Finds the logged-in ID and its mail record through the application object.
 */
#include "mail/MailAutoPilot.h"

#include "app/QuilvexApp.h"
#include "mail/MailDB.h"

CString CurrentMailId()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_strCurrentID : CString();
}

CMailData* CurrentMailRecord()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pMailList ? app->m_pMailList->Find(app->m_strCurrentID) : nullptr;
}

// Counted from zero: a 70-byte title gives its last five bytes, a 65-byte one nothing.
CString MailTitleKey(const CString& title)
{
    constexpr int kKeyColumn = 65;
    constexpr int kKeyBytes = 8;
    return title.GetLength() > kKeyColumn ? title.Mid(kKeyColumn, kKeyBytes) : CString();
}
