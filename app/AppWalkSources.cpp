/*
 * Answers the walk's questions from the application's lists, reading the list pointer at the
 * moment of the call and treating a null list like one without the entry. The three place look-ups
 * share one helper that turns a found record into its reading ID. The status text goes straight to
 * and from the application's status pane.
 */
#include "app/AppWalkSources.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"
#include "mail/MailDB.h"
#include "store/BillList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"

namespace {

// Pair 1 of a registered place holds its reading ID.
BOOL GiveReadingId(const CUserHandlePairs* place, CString& readingId)
{
    // On FALSE readingId keeps what the caller had in it, so it must not be taken for an answer.
    if (!place)
        return FALSE;
    readingId = place->m_strID1;
    return TRUE;
}

} // namespace

BOOL CAppWalkSources::FindForum(const CString& forum, CString& readingId)
{
    return GiveReadingId(m_app.m_pForumList ? m_app.m_pForumList->Find(forum) : nullptr, readingId);
}

BOOL CAppWalkSources::FindHomeParty(const CString& key, CString& readingId)
{
    return GiveReadingId(m_app.m_pHPList ? m_app.m_pHPList->Find(key) : nullptr, readingId);
}

BOOL CAppWalkSources::FindKiosa(const CString& name, CString& readingId)
{
    return GiveReadingId(m_app.m_pKiosaList ? m_app.m_pKiosaList->FindByName(name) : nullptr, readingId);
}

BOOL CAppWalkSources::FindClipHolder(const CString& fileName, CString& userId)
{
    // An empty file name is not looked up: it counts as having no holder.
    const CClipData* holder =
        m_app.m_pClipList && !fileName.IsEmpty() ? m_app.m_pClipList->FindByFileName(fileName) : nullptr;
    if (!holder)
        return FALSE;
    userId = holder->m_strID;
    return TRUE;
}

BOOL CAppWalkSources::WantsDailyBill(const CString& userId)
{
    const CBillData* bill = m_app.m_pBillList ? m_app.m_pBillList->FindOrAdd(userId, TRUE) : nullptr;
    return bill && bill->m_nReadDaily != 0;
}

void CAppWalkSources::EnsureMailRecord(const CString& userId)
{
    if (m_app.m_pMailList)
        m_app.m_pMailList->Find(userId);
}

CTime CAppWalkSources::GetLibraryDate(const CString& forum, const CString& key)
{
    // Looking the date up must not add an entry to DATELIST.DAT.
    const CForumDateData* dates = m_app.m_pDateList ? m_app.m_pDateList->FindForum(forum) : nullptr;
    // Either level may be missing: no list, no such forum or no such library in it all give the
    // earliest date.
    const CRoomDateData* library = dates ? dates->Find(key) : nullptr;
    return library ? library->m_Date : CRoomDateData::EarliestDate();
}

const CRestrictionList* CAppWalkSources::GetRestrictions()
{
    // Null while the application holds no restriction list; ownership stays with the application.
    return m_app.m_pRestrictionList.get();
}

CString CAppWalkSources::GetStatusText()
{
    return m_app.GetStatusPaneText();
}

void CAppWalkSources::SetStatusText(const CString& text)
{
    m_app.SetStatusPaneText(text);
}
