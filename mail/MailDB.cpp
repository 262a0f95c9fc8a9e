/*
 * Keeps one record per user ID and saves the whole list as one data file. A record is created the
 * first time Find is asked for its ID, taking its options from the application's settings; after
 * that the stored options count. The time stamp follows changes to the waiting list and decides
 * when that list is too old to keep.
 */
#include "mail/MailDB.h"
#include "app/QuilvexApp.h"
#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"
#include "store/OwnedListArchive.h"

IMPLEMENT_SERIAL(CMailData, CObject, 0)
IMPLEMENT_SERIAL(CMailList, CObList, 0)

namespace {

// A waiting list older than this is stale: the host has surely changed since.
const CTimeSpan kWaitingLifetime(30, 0, 0, 0);

} // namespace

CMailData::CMailData() : m_Time(CTime::GetCurrentTime())
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    // Without an application object this point is not reached and the initial values in the class
    // stand.
    m_wReceiveKinds =
        WORD((app->ReceiveTextMail ? kReceiveText : 0) | (app->ReceiveBinaryMail ? kReceiveBinary : 0) |
             (app->ReceiveNaplpsMail ? kReceiveNaplps : 0));
    m_nDeleteAfterReading = app->KeepMail ? 0 : 1;
    // Stored as a byte: a choice not yet made (negative) means the old system, not 0xFF.
    m_nNewMailSystem = app->UseNewMail > 0 ? 1 : 0;
}

// The order and width of the fields are the file format: the loading branch must read exactly what
// the storing branch writes, in the same sequence.
void CMailData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(1) << m_strUserID << m_Time;
        m_WaitingMails.Serialize(ar);
        ar << WORD(m_nAbsenceNotice);
        m_SmchkIDs.Serialize(ar);
        ar << WORD(m_nNoMail) << m_wReceiveKinds << WORD(m_nDeleteAfterReading) << WORD(m_nListWithoutUnread)
           << WORD(m_nReserved) << WORD(m_nCompressSentBook) << BYTE(m_nUnconfirmedSent)
           << BYTE(m_nNewMailSystem);
    } else {
        WORD version = 0;
        ar >> version >> m_strUserID >> m_Time;
        // A string list appends when it loads, so old entries must go first or they would mix with
        // the stored ones.
        m_WaitingMails.RemoveAll();
        m_WaitingMails.Serialize(ar);
        // A version 0 record ends after the waiting list; reading on would eat into the next
        // record, so its options keep the constructor's values.
        if (version >= 1) {
            WORD absence = 0, noMail = 0, deleteAfter = 0, listWithout = 0, reserved = 0, compress = 0;
            BYTE unconfirmed = 0, newSystem = 0;
            ar >> absence;
            m_SmchkIDs.RemoveAll();
            m_SmchkIDs.Serialize(ar);
            ar >> noMail >> m_wReceiveKinds >> deleteAfter >> listWithout >> reserved >> compress >>
                unconfirmed >> newSystem;
            // Goes through a signed type so that a negative value survives the 16-bit field:
            // 0xFFFF comes back as -1, not 65535.
            m_nAbsenceNotice = SHORT(absence);
            m_nNoMail = noMail;
            m_nDeleteAfterReading = deleteAfter;
            m_nListWithoutUnread = listWithout;
            m_nReserved = reserved;
            m_nCompressSentBook = compress;
            m_nUnconfirmedSent = unconfirmed;
            m_nNewMailSystem = newSystem;
        }
    }
    // A stamp 31 days old empties the list, one of exactly 30 days does not. The options are
    // untouched.
    if (CTime::GetCurrentTime() - m_Time > kWaitingLifetime)
        m_WaitingMails.RemoveAll();
}

void CMailData::SetNow()
{
    m_WaitingMails.RemoveAll();
    m_Time = CTime::GetCurrentTime();
}

void CMailData::AddWaitingMail(const char* key)
{
    // A key already listed is neither added twice nor allowed to renew the time stamp.
    if (Contains(key))
        return;
    m_WaitingMails.AddTail(key);
    m_Time = CTime::GetCurrentTime();
}

void CMailData::Remove(const char* key)
{
    for (POSITION pos = m_WaitingMails.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the comparison, so the position of the examined entry has to
        // be kept for RemoveAt.
        const POSITION at = pos;
        if (m_WaitingMails.GetNext(pos) == key) {
            m_WaitingMails.RemoveAt(at);
            m_Time = CTime::GetCurrentTime();
            return;
        }
    }
}

BOOL CMailData::Contains(const char* key) const
{
    for (POSITION pos = m_WaitingMails.GetHeadPosition(); pos;)
        if (m_WaitingMails.GetNext(pos) == key)
            return TRUE;
    return FALSE;
}

CMailList::~CMailList()
{
    // The base list frees only its nodes, not the records they point to.
    DeleteAll();
}

void CMailList::DeleteAll()
{
    DeleteOwnedObjects(*this);
}

void CMailList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A placeholder word that loading reads and drops; it must stay for the records after it
        // to line up.
        ar << WORD(0);
    } else {
        DeleteAll();
        WORD unused = 0;
        ar >> unused;
    }
    SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CMailData));
}

CMailData* CMailList::Find(const char* userId)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* data = static_cast<CMailData*>(GetNext(pos));
        if (data->m_strUserID == userId)
            return data;
    }
    // Even a plain lookup of an unknown ID adds a record, which the next save writes out. The
    // pointer stays the list's and dies with DeleteAll or a reload.
    auto* data = new CMailData;
    data->m_strUserID = userId;
    AddTail(data);
    return data;
}

BOOL CMailList::LoadSave(BOOL bStore)
{
    if (bStore)
        return SerializeDataFile("MAILDB.DAT", 1, this, IDS_10185);
    try {
        return SerializeDataFile("MAILDB.DAT", 0, this, IDS_10185);
    } catch (CArchiveException&) {
        return FALSE; // reported by the data-file routine; the list is as it was
    }
}
