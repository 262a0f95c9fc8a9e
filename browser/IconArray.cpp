#include "browser/IconArray.h"

#include "app/QuilvexApp.h"
#include "browser/DocumentIconData.h"
#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "platform/win/CWinThread.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"

#include <memory>

IMPLEMENT_SERIAL(CIconData, CObject, 0)
IMPLEMENT_SERIAL(CFixedIconData, CIconData, 0)
IMPLEMENT_SERIAL(CIconArray, CObArray, 0)

namespace {

constexpr char kFileName[] = "ICONARRY.DAT";
constexpr WORD kVersion = 0;
// The mail area icon that the old single-ID mail icon becomes.
constexpr UINT kMailIcon = 10029;

struct DefaultIcon {
    const char* caption;
    UINT iconId;
    UINT commandId;
};

// In the window's order; the same order appends the missing ones.
constexpr DefaultIcon kDefaultIcons[] = {
    {"今週のお知らせ", 10135, IDM_WEEKLY_NEWS},
    {"掲示板", 10332, IDM_BBS},
    {"フォーラム", 10010, IDM_FORUM},
    {"ホームパーティ", 10076, IDM_HOME_PARTY},
    {"キオサ", 10090, IDM_KIOSA},
    {"料金情報", 10122, IDM_BILL},
    {"クリッピングサービス", 10141, IDM_CLIPPING},
    {"ターミナル", 10003, IDM_TERMINAL},
    {"プロフィール", 10348, IDM_PROFILE},
};

BOOL HomePartyEnabled()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_bHomePartyEnabled : TRUE;
}

// A WORD of the file widened without sign; the file holds the low 16 bits.
void ExchangeWord(CArchive& ar, UINT& field)
{
    if (ar.IsStoring()) {
        ar << WORD(field);
    } else {
        WORD value = 0;
        ar >> value;
        field = UINT(value);
    }
}

void ExchangeVersion(CArchive& ar)
{
    WORD version = kVersion;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version; // every version reads the same
}

} // namespace

// ---- CIconData ----

void CIconData::Serialize(CArchive& ar)
{
    ExchangeVersion(ar);
    ExchangeWord(ar, m_nIconId);
}

void CIconData::Execute() {}

CString CIconData::GetCaption() const
{
    return CString();
}

BOOL CIconData::CanDelete() const
{
    return FALSE;
}

// ---- CFixedIconData ----

void CFixedIconData::Serialize(CArchive& ar)
{
    CIconData::Serialize(ar);
    ExchangeVersion(ar);
    ExchangeWord(ar, m_nCommandId);
    if (ar.IsStoring())
        ar << m_strCaption;
    else
        ar >> m_strCaption;
}

void CFixedIconData::Execute()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, m_nCommandId, 0);
}

BOOL CFixedIconData::CanDelete() const
{
    return m_nCommandId == IDM_HOME_PARTY && !HomePartyEnabled();
}

// ---- CIconArray ----

CIconArray::~CIconArray()
{
    DeleteAll();
}

void CIconArray::DeleteAll()
{
    while (!IsEmpty()) {
        std::unique_ptr<CObject> icon(GetAt(0));
        RemoveAt(0);
    }
}

BOOL CIconArray::LoadSave(BOOL bStore)
{
    if (bStore)
        return SerializeDataFile(kFileName, 1, this, IDS_10184);
    BOOL read = FALSE;
    try {
        read = SerializeDataFile(kFileName, 0, this, IDS_10184);
    } catch (CArchiveException&) {
        // Told to the user and marked damaged by the data-file routine; the array is as before.
        read = FALSE;
    } catch (CFileException&) {
        MergeDefaults();
        throw; // the caller keeps the unread file from being saved over
    }
    MergeDefaults();
    return read;
}

void CIconArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
        ar << kVersion;
        return;
    }
    // Read aside first, so a damaged file adds nothing. Every element must be an icon new to the
    // archive: a null element, another class or an icon named twice is damage.
    CIconArray loaded;
    for (DWORD left = ar.ReadCount(); left > 0; --left)
        loaded.Add(ar.ReadOwnedObject(RUNTIME_CLASS(CIconData)));
    WORD version = 0;
    ar >> version; // every version reads the same
    DeleteAll();
    Append(loaded);
    loaded.RemoveAll();
}

void CIconArray::MergeDefaults()
{
    for (int i = 0; i < GetSize(); ++i) {
        auto* fixed = dynamic_cast<CFixedIconData*>(GetIcon(i));
        if (!fixed || fixed->m_nCommandId != kOldMailCommand)
            continue;
        delete fixed;
        CQuilvexApp* app = GetQuilvexApp();
        const CString oldId = app ? app->OldTavixID : CString();
        if (oldId.IsEmpty())
            RemoveAt(i);
        else
            SetAt(i, new CDocumentIconData(kMailIcon, "MAIL", oldId));
        break;
    }
    const BOOL homeParty = HomePartyEnabled();
    for (const DefaultIcon& entry : kDefaultIcons) {
        if (entry.commandId == IDM_HOME_PARTY && !homeParty)
            continue;
        CFixedIconData* found = nullptr;
        for (int i = 0; i < GetSize() && !found; ++i) {
            auto* fixed = dynamic_cast<CFixedIconData*>(GetIcon(i));
            if (fixed && fixed->m_nCommandId == entry.commandId)
                found = fixed;
        }
        if (found) {
            found->m_nIconId = entry.iconId;
            found->m_strCaption = entry.caption;
        } else {
            auto icon = std::make_unique<CFixedIconData>(entry.iconId, entry.commandId, entry.caption);
            Add(icon.get());
            icon.release();
        }
    }
}
