/*
 * Keeps the user's group forums as a list of owned entries sorted by name, and stores it in
 * KIOSADB.DAT. Load and Save differ only in the direction they pass to SerializeStoreList. Lookup,
 * insertion and removal share the helpers for owned lists, each given a small function that
 * returns an entry's name, so all of them must use the same key or the order breaks.
 */
#include "store/KiosaList.h"
#include "app/QuilvexApp.h"
#include "core/Scrambler.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/OwnedObList.h"

IMPLEMENT_SERIAL(CKiosaData, CObject, 0)
IMPLEMENT_SERIAL(CKiosaList, CObList, 0)

namespace {

constexpr WORD kListVersion = 1;
constexpr WORD kRecordVersion = 1;

} // namespace

void CKiosaData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << m_strTitle << m_strHandle1 << ScrambleString(m_strPassword)
           << ScrambleString(m_strPassword2) << kRecordVersion;
        ar << m_strID1 << m_strHandle2 << m_strID2 << m_strHandle3 << m_strID3;
        return;
    }
    CString password;
    CString password2;
    WORD version = 0;
    // These six values have the same layout in every version. The version word comes last among
    // them and decides whether the further IDs and handles follow; reading them from a version 0
    // record would eat into the next entry.
    ar >> m_strName >> m_strTitle >> m_strHandle1 >> password >> password2 >> version;
    m_strPassword = UnscrambleString(password);
    m_strPassword2 = UnscrambleString(password2);
    if (version != 0) {
        ar >> m_strID1 >> m_strHandle2 >> m_strID2 >> m_strHandle3 >> m_strID3;
    } else {
        // Older records knew a single user ID.
        m_strID1 = GetQuilvexApp()->OldTavixID;
    }
}

CKiosaList::~CKiosaList()
{
    DeleteOwnedEntries(*this);
}

BOOL CKiosaList::Load()
{
    return SerializeStoreList("KIOSADB.DAT", 0, this, IDS_10174);
}

BOOL CKiosaList::Save()
{
    return SerializeStoreList("KIOSADB.DAT", 1, this, IDS_10174);
}

BOOL CKiosaList::AddSorted(CKiosaData* data)
{
    // The name is the base name of the group forum's files in KIOSA.
    CString message;
    if (!CheckAreaName(data->m_strName, message))
        return FALSE;
    return InsertSortedByKey(*this, data, [](const CObject* entry) -> const CString& {
        return static_cast<const CKiosaData*>(entry)->m_strName;
    });
}

CKiosaData* CKiosaList::FindByName(LPCTSTR name) const
{
    return static_cast<CKiosaData*>(FindByKey(*this, name, [](const CObject* entry) -> const CString& {
        return static_cast<const CKiosaData*>(entry)->m_strName;
    }));
}

BOOL CKiosaList::RemoveByName(LPCTSTR name)
{
    return RemoveByKey(*this, name, [](const CObject* entry) -> const CString& {
        return static_cast<const CKiosaData*>(entry)->m_strName;
    });
}

void CKiosaList::Serialize(CArchive& ar)
{
    // Written ahead of the entries, so it must be taken out of the archive on loading although
    // nothing depends on its value.
    WORD version = kListVersion;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version; // any version reads the same
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CKiosaData));
}
