/*
 * Keeps the registered home parties as a list of owned entries sorted by key, and moves them to
 * and from HPDB.DAT. Load and Save pass the list to SerializeStoreList; in the archive a list
 * version word comes first and the CHPData records follow. Load belongs before Save on a new list:
 * until Load or a successful Save has set m_bFilesHoldThisList, saving an empty list leaves the
 * files alone.
 */
#include "store/HPList.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/Scrambler.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/OwnedObList.h"

IMPLEMENT_SERIAL(CHPData, CObject, 0)
IMPLEMENT_SERIAL(CHPList, CObList, 0)

namespace {

constexpr char kFileName[] = "HPDB.DAT";
constexpr char kBackupName[] = "HPDB.OLD";
constexpr WORD kListVersion = 1;
constexpr WORD kRecordVersion = 2;
constexpr WORD kCutTitleBit = 0x0001;

const CString& KeyOf(const CObject* entry)
{
    return static_cast<const CHPData*>(entry)->m_strKey;
}

CString DataFolderPath(const char* name)
{
    return MakePath(GetQuilvexApp()->m_strDataFolder, name);
}

bool Exists(const char* name)
{
    return GetFileAttributes(DataFolderPath(name)) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

CHPData::CHPData() : m_strTitleFormat("%T/%H"), m_strReplyTitleFormat("RE:#%X %T/%H") {}

void CHPData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The version word doubles as a flag: 2 | 1 gives 3 with the title cut and plain 2
        // without, and both pass the version >= 2 test on reading. An old version 1 also has bit 0
        // set, so the bit is trusted only inside that branch.
        const WORD version = m_bCutTitle ? WORD(kRecordVersion | kCutTitleBit) : kRecordVersion;
        ar << m_strKey << m_strDescription << m_strNote << m_strHandle1 << ScrambleString(m_strPassword)
           << ScrambleString(m_strPassword2) << WORD(m_bExtended) << m_strTitleFormat << version;
        ar << m_strReplyTitleFormat << m_strID1 << m_strHandle2 << m_strID2 << m_strHandle3 << m_strID3;
        return;
    }
    CString password;
    CString password2;
    WORD extended = 0;
    WORD version = 0;
    ar >> m_strKey >> m_strDescription >> m_strNote >> m_strHandle1 >> password >> password2 >> extended >>
        m_strTitleFormat >> version;
    m_strPassword = UnscrambleString(password);
    m_strPassword2 = UnscrambleString(password2);
    m_bExtended = extended;
    // A version 0 record stores no reply format, so the member keeps its value, which in a newly
    // built entry is the constructor's default.
    if (version >= 1)
        ar >> m_strReplyTitleFormat;
    if (version >= 2) {
        ar >> m_strID1 >> m_strHandle2 >> m_strID2 >> m_strHandle3 >> m_strID3;
        m_bCutTitle = (version & kCutTitleBit) != 0;
    } else {
        // Older records knew one user ID.
        m_bCutTitle = FALSE;
        m_strID1 = GetQuilvexApp()->OldTavixID;
    }
}

CHPList::~CHPList()
{
    DeleteOwnedEntries(*this);
}

BOOL CHPList::Load()
{
    const BOOL loaded = SerializeStoreList(kFileName, 0, this, IDS_10173);
    // Without either file there is nothing that an empty list could wrongly delete.
    m_bFilesHoldThisList = loaded || (!Exists(kFileName) && !Exists(kBackupName));
    return loaded;
}

void CHPList::Save()
{
    if (!IsEmpty()) {
        if (SerializeStoreList(kFileName, 1, this, IDS_10173))
            m_bFilesHoldThisList = TRUE;
        return;
    }
    if (!m_bFilesHoldThisList)
        return;
    // The backup has to go too: if it stayed, a later Load that returns FALSE would find it and
    // leave m_bFilesHoldThisList FALSE.
    DeleteFile(DataFolderPath(kFileName));
    DeleteFile(DataFolderPath(kBackupName));
}

BOOL CHPList::AddSorted(CHPData* data)
{
    CString message;
    if (!CheckAreaName(data->m_strKey, message))
        return FALSE;
    return InsertSortedByKey(*this, data, KeyOf);
}

CHPData* CHPList::Find(LPCTSTR key) const
{
    return static_cast<CHPData*>(FindByKey(*this, key, KeyOf));
}

BOOL CHPList::Remove(LPCTSTR key)
{
    return RemoveByKey(*this, key, KeyOf);
}

void CHPList::Serialize(CArchive& ar)
{
    // The word must be read even though its value is ignored, because the entries start right
    // behind it.
    WORD version = kListVersion;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version; // any version reads the same
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CHPData));
}
