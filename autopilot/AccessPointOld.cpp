#include "autopilot/AccessPointOld.h"

#include "core/DataFile.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "store/OwnedListArchive.h"
#include "comm/ModemList.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include <map>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CAccessPointData, CObject, 0)
IMPLEMENT_SERIAL(CAccessPointList, CObject, 0)
IMPLEMENT_SERIAL(CAccessPointDB, CObject, 0)

namespace {

constexpr WORD kCurrentPointForm = 0xFFFF;
constexpr WORD kTrailerVersion = 4;
constexpr int kBitmapBytes = CAccessPointDB::kMaxPoints / 8;
// ACCESS.DAT is read in pieces of this many characters; each piece counts as a line.
constexpr UINT kTextPiece = 510;
const char kStandardModem[] = "標準";
const char kLowSpeedMethod[] = "電話/低速(ZOND2)";
const char kHighSpeedMethod[] = "電話/高速(ZOND4～7)";

bool IsOneOf(const CString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (text == name)
            return true;
    }
    return false;
}

bool IsLowSpeedNetwork(const CString& network)
{
    return IsOneOf(network, {"ZOND1", "ZOND2"});
}

bool IsHighSpeedNetwork(const CString& network)
{
    return IsOneOf(network, {"ZOND4", "ZOND5", "ZOND7"});
}

bool IsZondNetwork(const CString& network)
{
    return IsLowSpeedNetwork(network) || network == "ZOND3" || IsHighSpeedNetwork(network);
}

// A read error is not an archive's damage, so the data-file routine has said nothing yet.
void ReportUnreadable(const char* name, UINT contentId)
{
    AfxMessageBox(BuildDataFileMessage(IDS_10115, GetDataFolderPath(name), contentId),
                  MB_OK | MB_ICONEXCLAMATION, IDS_10115);
}

void TakeModemSettings(CAccessMethod& method, const CModemData& modem)
{
    method.m_nType = kMethodComPort;
    method.m_strComPort = modem.m_strComPort;
    method.m_dwRate = modem.m_dwTransferRate;
    method.m_nLineType = modem.m_nLineType;
    method.m_nStartupWait = modem.m_nStartupWait;
    method.m_nResponseWait = modem.m_nResponseWait;
    method.m_strInitCommand = modem.m_strInitCommand;
}

// The point's method has the line settings of the built-in one (which took a modem's settings).
bool SameLine(const CAccessMethod* own, const CAccessMethod* builtIn)
{
    return own && builtIn && own->m_nType == builtIn->m_nType && own->m_strComPort == builtIn->m_strComPort &&
           own->m_dwRate == builtIn->m_dwRate && own->m_nLineType == builtIn->m_nLineType &&
           own->m_strInitCommand == builtIn->m_strInitCommand;
}

bool ModemListDamaged()
{
    return IsDataFileDamaged(GetDataFolderPath("MODEM.DAT")) ||
           IsDataFileDamaged(GetDataFolderPath("MODEM.OLD"));
}

} // namespace

// ---- CAccessPointData ----

CAccessPointData::CAccessPointData() : m_strNetwork("ZOND3") {}

void CAccessPointData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        AfxThrowNotSupportedException();
    WORD first = 0;
    ar >> first;
    if (first == kCurrentPointForm) {
        SHORT id = 0;
        ar >> id >> m_strName >> m_strNetwork >> m_strNumber >> m_strModem;
        m_nId = id;
        return;
    }
    WORD generation = 0;
    m_nId = SHORT(first);
    ar >> m_strName >> generation >> m_strNumber;
    m_strNetwork.Format("ZOND%u", unsigned(generation));
    m_strModem = kStandardModem;
}

// ---- CAccessPointList ----

void CAccessPointList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        AfxThrowNotSupportedException();
    CString tag;
    ar >> tag;
    if (tag == "\t004" || tag == "\t003") {
        SHORT dialCount = 0;
        ar >> m_strName >> dialCount;
        m_nDialCount = dialCount == 0 && tag == "\t003" ? 15 : dialCount;
    } else {
        m_strName = tag;
        m_nDialCount = 15;
    }
    m_ids.Serialize(ar);
}

// ---- CAccessPointDB ----

CAccessPointDB::CAccessPointDB()
{
    m_idBitmap.SetSize(kBitmapBytes);
}

CAccessPointDB::~CAccessPointDB()
{
    DeleteAll();
}

void CAccessPointDB::DeleteAll()
{
    DeleteOwnedObjects(m_lists);
    DeleteOwnedObjects(m_points);
    m_idBitmap.RemoveAll();
    m_idBitmap.SetSize(kBitmapBytes);
}

void CAccessPointDB::Load()
{
    m_bLoaded = FALSE;
    m_bDamaged = FALSE;
    for (const char* name : {"ACCESS3.DAT", "ACCESS2.DAT"}) {
        try {
            if (SerializeDataFile(name, 0, this, IDS_10172)) {
                m_bLoaded = TRUE;
                return;
            }
        } catch (CArchiveException&) {
            // Reported by the data-file routine; the database is as it was.
            m_bDamaged = TRUE;
            return;
        } catch (CFileException&) {
            ReportUnreadable(name, IDS_10172);
            DeleteAll();
            m_bDamaged = TRUE;
            return;
        }
    }
    ReadTextFile(GetDataFolderPath("ACCESS.DAT"));
}

void CAccessPointDB::ReadTextFile(const char* path)
{
    DeleteAll();
    auto* list = new CAccessPointList;
    list->m_strName = "リスト１";
    list->m_nDialCount = 0;
    m_lists.AddTail(list);
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    try {
        char piece[kTextPiece + 1];
        bool fullPiece = false;
        while (file.ReadString(piece, sizeof piece)) {
            CString line(piece);
            const bool ended = !line.IsEmpty() && line[line.GetLength() - 1] == '\n';
            // The line end of a line of exactly one piece is not a line of its own.
            if (std::exchange(fullPiece, !ended) && line == "\n")
                continue;
            if (ended)
                line = line.Left(line.GetLength() - 1);
            auto point = std::make_unique<CAccessPointData>();
            point->m_strModem = kStandardModem;
            const int first = line.Find('\t');
            if (first >= 0) {
                point->m_strNumber = line.Left(first);
                const int second = line.Find('\t', first + 1);
                if (second >= 0) {
                    point->m_strName = line.Mid(first + 1, second - first - 1);
                    const CString rest = line.Mid(second + 1);
                    if (rest.Left(4) == "ZOND")
                        point->m_strNetwork = rest;
                }
            }
            if (!AddAccessPoint(point.get()))
                break; // every id in use: the rest of the file cannot be numbered
            list->m_ids.Add(WORD(point.release()->m_nId));
        }
    } catch (CFileException&) {
        // Half a file converted would be taken for the whole; keep nothing of it.
        ReportUnreadable("ACCESS.DAT", IDS_10172);
        DeleteAll();
        m_bDamaged = TRUE;
        return;
    }
    m_bLoaded = TRUE;
}

BOOL CAccessPointDB::AddAccessPoint(CAccessPointData* point)
{
    if (m_idBitmap.GetSize() < kBitmapBytes)
        m_idBitmap.SetSize(kBitmapBytes);
    for (int id = 0; id < kMaxPoints; ++id) {
        BYTE& bits = m_idBitmap.ElementAt(id / 8);
        const BYTE bit = BYTE(1u << (id % 8));
        if (bits & bit)
            continue;
        bits |= bit;
        point->m_nId = id;
        m_points.AddTail(point);
        return TRUE;
    }
    return FALSE;
}

CAccessPointData* CAccessPointDB::FindById(LONG id) const
{
    for (POSITION pos = m_points.GetHeadPosition(); pos;) {
        auto* point = static_cast<CAccessPointData*>(m_points.GetNext(pos));
        if (point->m_nId == id)
            return point;
    }
    return nullptr;
}

void CAccessPointDB::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        AfxThrowNotSupportedException();
    DeleteAll();
    WORD version = 0;
    ar >> version;
    m_idBitmap.Serialize(ar);
    SerializeOwnedObjects(ar, m_lists, RUNTIME_CLASS(CAccessPointList));
    SerializeOwnedObjects(ar, m_points, RUNTIME_CLASS(CAccessPointData));
    if (version >= kTrailerVersion) {
        WORD before = 0, after = 0;
        DWORD stamp = 0;
        ar >> before >> stamp >> after;
    }
}

// ---- the conversion ----

OldAccessConversion ConvertOldAccessPoints(CAPSet& set, CAccessMethodList& methods)
{
    CAccessPointDB db;
    db.Load();
    if (db.m_bDamaged)
        return kOldAccessDamaged;
    if (!db.m_bLoaded)
        return kOldAccessNone;
    CModemList modems;
    try {
        modems.Load();
    } catch (CFileException&) {
        ReportUnreadable("MODEM.DAT", IDS_10176);
        return kOldAccessDamaged;
    }
    // The standard modem would stand in for the user's modems, and the result would be saved.
    if (ModemListDamaged())
        return kOldAccessDamaged;

    // Points: user ids 1, 2, ... in database order.
    std::map<LONG, CString> newIds;
    std::vector<CAPData*> converted;
    for (POSITION pos = db.m_points.GetHeadPosition(); pos;) {
        const auto* old = static_cast<CAccessPointData*>(db.m_points.GetNext(pos));
        auto point = std::make_unique<CAPData>();
        point->m_strId = set.m_userPoints.NewUserId();
        point->m_strName = old->m_strName;
        point->m_strNetwork = IsZondNetwork(old->m_strNetwork) ? old->m_strNetwork : "*" + old->m_strNetwork;
        point->m_strMethod = "*" + old->m_strModem;
        point->m_bUseLocation = FALSE;
        point->m_dwCountryCode = 81;
        point->m_strNumber = old->m_strNumber;
        newIds.emplace(old->m_nId, point->m_strId); // a repeated id keeps its first point, as FindById
        converted.push_back(point.get());
        set.m_userPoints.Add(point.release());
    }

    // Groups; the first point of each speed, in list and entry order, names its modem.
    const CModemData* lowModem = nullptr;
    const CModemData* zond3Modem = nullptr;
    const CModemData* highModem = nullptr;
    for (POSITION pos = db.m_lists.GetHeadPosition(); pos;) {
        const auto* list = static_cast<CAccessPointList*>(db.m_lists.GetNext(pos));
        auto group = std::make_unique<CAPGroup>();
        group->m_strName = list->m_strName;
        group->m_nDialCount = list->m_nDialCount;
        for (int i = 0; i < list->m_ids.GetSize(); ++i) {
            const int id = SHORT(list->m_ids[i]);
            if (id < 0) {
                group->Add(CAPSet::MakeWaitId(-id));
                continue;
            }
            const auto found = newIds.find(id);
            if (found == newIds.end())
                continue; // an entry of a damaged file that names no point: nothing to dial
            const CAccessPointData* old = db.FindById(id);
            if (const CModemData* modem = modems.FindByName(old->m_strModem)) {
                const CString& network = old->m_strNetwork;
                if (IsLowSpeedNetwork(network) && !lowModem)
                    lowModem = modem;
                else if (network == "ZOND3" && !zond3Modem)
                    zond3Modem = modem;
                else if (IsHighSpeedNetwork(network) && !highModem)
                    highModem = modem;
            }
            group->Add(found->second);
        }
        set.m_groups.AddTail(group.release());
    }
    if (!highModem)
        highModem = zond3Modem;

    // Every modem a user method, in the modem list's order after the others; a name the list
    // already holds stays the one method of that name.
    for (POSITION pos = modems.GetHeadPosition(); pos;) {
        const auto* modem = static_cast<CModemData*>(modems.GetNext(pos));
        const CString name = "*" + modem->m_strName;
        if (methods.Find(name))
            continue;
        auto method = std::make_unique<CAccessMethod>();
        method->m_strName = name;
        TakeModemSettings(*method, *modem);
        methods.AddTail(method.release());
    }

    CAccessMethod* low = lowModem ? methods.Find(kLowSpeedMethod) : nullptr;
    CAccessMethod* high = highModem ? methods.Find(kHighSpeedMethod) : nullptr;
    if (low)
        TakeModemSettings(*low, *lowModem);
    if (high)
        TakeModemSettings(*high, *highModem);

    // Points whose modem is the one a built-in telephone method now holds use that method.
    for (CAPData* point : converted) {
        const CAccessMethod* own = methods.Find(point->m_strMethod);
        const CString& network = point->m_strNetwork;
        if (IsLowSpeedNetwork(network)) {
            if (SameLine(own, low))
                point->m_strMethod = low->m_strName;
        } else if (IsZondNetwork(network)) {
            if (SameLine(own, high))
                point->m_strMethod = high->m_strName;
        } else if (SameLine(own, high)) {
            point->m_strMethod = high->m_strName;
        } else if (SameLine(own, low)) {
            point->m_strMethod = low->m_strName;
        }
    }
    return kOldAccessConverted;
}

void ConvertOldAccessFiles(CQuilvexApp& app)
{
    if (!app.m_pAccessPoints || !app.m_pAccessMethods)
        return;
    if (ConvertOldAccessPoints(*app.m_pAccessPoints, *app.m_pAccessMethods) != kOldAccessDamaged)
        return;
    // Saving now would make current files of the empty set, and the old data would never be
    // converted: the files stay absent until a start that can read the old ones.
    app.m_DamagedLoads.AddTail("ACCESSST.DAT");
    app.m_DamagedLoads.AddTail("ACCESSM2.DAT");
}
