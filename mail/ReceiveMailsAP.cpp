/*
 * Walks the mail list by index and runs a child autopilot for each selected entry. The constructor
 * copies the kind options out of the current mail record; without a record they stay 0 and nothing
 * is received. NextStep picks an entry and ReceiveStep receives it, then control returns to
 * NextStep until the list is used up.
 */
#include "mail/ReceiveMailsAP.h"

#include "app/QuilvexApp.h"
#include "mail/MailDB.h"
#include "mail/MimeCleanupAP.h"
#include "mail/ReceiveMailAP.h"

IMPLEMENT_DYNAMIC(CReceiveMailsAP, CAutoPilot)

namespace {

constexpr int kKindColumn = 23;

} // namespace

CReceiveMailsAP::CReceiveMailsAP(CMailEntryList* entries) : m_pEntries(entries)
{
    if (const CMailData* record = CurrentMailRecord()) {
        m_bText = (record->m_wReceiveKinds & kReceiveText) ? 1 : 0;
        m_bBinary = (record->m_wReceiveKinds & kReceiveBinary) ? 1 : 0;
        m_bNaplps = (record->m_wReceiveKinds & kReceiveNaplps) ? 1 : 0;
        m_bAddressBook = (record->m_wReceiveKinds & kReceiveAddressBook) ? 1 : 0;
    }
}

AutoPilotResult CReceiveMailsAP::FirstStep()
{
    return NextStep();
}

BOOL CReceiveMailsAP::IsSelected(char kind) const
{
    switch (kind) {
    case ' ':
    case 'S':
    case 'M':
        return m_bText;
    case 'B':
        return m_bBinary;
    case 'N':
        return m_bNaplps;
    case 'A':
        return m_bAddressBook;
    default:
        return FALSE;
    }
}

AutoPilotResult CReceiveMailsAP::NextStep()
{
    while (m_nPosition < m_pEntries->size()) {
        // The position moves on before a child starts, because the child's end leads back into
        // NextStep, which would otherwise take the same mail again.
        const CMailListEntry& entry = (*m_pEntries)[m_nPosition++];
        m_strTitle = entry.m_strTitle;
        m_strSenderName = entry.GetSenderName();
        // A title of 23 characters or fewer has no kind and gives '\0', which IsSelected refuses.
        const char kind = m_strTitle.GetLength() > kKindColumn ? m_strTitle[kKindColumn] : '\0';
        if (!IsSelected(kind))
            continue;
        const CQuilvexApp* app = GetQuilvexApp();
        if (app && app->m_nMimeHostSettings && kind != 'M')
            return RunChild(new CMimeCleanupAP, &CReceiveMailsAP::ReceiveStep);
        return ReceiveStep();
    }
    return AP_DONE;
}

AutoPilotResult CReceiveMailsAP::ReceiveStep()
{
    return RunChild(new CReceiveMailAP(m_strTitle, CString(), m_strSenderName), &CReceiveMailsAP::NextStep);
}
