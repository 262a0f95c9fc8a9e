/*
 * Loads, looks up, sorts and saves dial-up access points and the groups that list them.
 * CAPSet::Load reads the groups and the user's points through the Serialize methods, then fills a
 * second array from the text of JAPAN.PHN. Groups hold id strings, not pointers, and
 * FindAccessPoint uses the id's prefix to choose the array to search. The tables at the top tie
 * networks to access-method names, for the compatibility check and for points read from JAPAN.PHN.
 */
#include "autopilot/AccessPoint.h"

#include "core/DataFile.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "autopilot/AccessMethod.h"
#include "store/OwnedListArchive.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CAPData, CObject, 0)
IMPLEMENT_SERIAL(CAPArray, CObArray, 0)
IMPLEMENT_SERIAL(CAPGroup, CStringArray, 0)
IMPLEMENT_SERIAL(CAPSet, CObject, 0)

namespace {

constexpr WORD kPointVersion = 1;
constexpr int kPhnFields = 5;
constexpr int kMaxPhnLine = 32000;
const char kDefaultMethod[] = "電話/高速(ZOND4～7)";

// Which methods each network takes, by AccessMethodClass 0..9; the first row also stands for every
// network it does not name.
struct NetworkRow {
    const char* network;
    const char* defaultMethod;
    // Indexed by AccessMethodClass: 0 to 7 are the built-in names, 8 other methods, 9 other telnet
    // methods. The ZOND7 row, for example, takes classes 1, 2 and 8: the high-speed telephone
    // method, ZOND7 PIAFS and a user's method that is not telnet.
    BYTE allowed[10];
};
const NetworkRow NetworkMethodTable[] = {
    {"", kDefaultMethod, {1, 1, 1, 1, 0, 0, 0, 1, 1, 1}},
    {"ZOND1", "電話/低速(ZOND2)", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"ZOND2", "電話/低速(ZOND2)", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"ZOND3", "ZOND3 INS-C", {0, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
    {"ZOND4", kDefaultMethod, {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"ZOND5", kDefaultMethod, {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"ZOND7", kDefaultMethod, {0, 1, 1, 0, 0, 0, 0, 0, 1, 0}},
    {"Torvanzia", "Torvanzia64", {0, 0, 0, 0, 1, 1, 1, 0, 0, 0}},
    {"telnet", "telnet", {0, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
};

// The built-in method names in the order of their classes 0..7.
const char* const kClassNames[] = {
    "電話/低速(ZOND2)", "電話/高速(ZOND4～7)", "ZOND7 PIAFS",     "ZOND3 INS-C",
    "Torvanzia",        "Torvanzia64",         "Torvanzia PIAFS", "telnet"};

// The name decides before the type, so a built-in method keeps its class whatever m_nType says.
// The result indexes NetworkRow::allowed and must stay within 0 to 9.
int AccessMethodClass(const CAccessMethod& method)
{
    for (int i = 0; i < 8; ++i) {
        if (method.m_strName == kClassNames[i])
            return i;
    }
    return method.m_nType == kMethodTelnet ? 9 : 8;
}

const NetworkRow& RowOf(const CString& network)
{
    for (const NetworkRow& row : NetworkMethodTable) {
        if (network == row.network)
            return row;
    }
    // Networks without a row end here, such as those the old-file conversion marks with "*".
    return NetworkMethodTable[0];
}

struct PhnMarker {
    // The closing parenthesis belongs to the marker, so "(ZOND 3)" does not match inside "(ZOND 3
    // INS-C)".
    const char* marker;
    const char* network;
    const char* method;
};
// Tried in this order; the first that occurs anywhere in the name decides.
const PhnMarker kPhnMarkers[] = {
    {"(ZOND 1)", "ZOND1", "電話/低速(ZOND2)"},
    {"(ZOND 2)", "ZOND2", "電話/低速(ZOND2)"},
    {"(ZOND 3)", "ZOND3", kDefaultMethod},
    {"(ZOND 3 INS-C)", "ZOND3", "ZOND3 INS-C"},
    {"(ZOND 4)", "ZOND4", kDefaultMethod},
    {"(ZOND 5)", "ZOND5", kDefaultMethod},
    {"(ZOND 7)", "ZOND7", kDefaultMethod},
    {"(ZOND 7 PIAFS)", "ZOND7", "ZOND7 PIAFS"},
    {"(Torvanzia)", "Torvanzia", "Torvanzia"},
    {"(Torvanzia64)", "Torvanzia", "Torvanzia64"},
    {"(Torvanzia PIAFS)", "Torvanzia", "Torvanzia PIAFS"},
};

// The "!"-introduced fields of a JAPAN.PHN line, at most five.
std::vector<CString> SplitPhnFields(const CString& line)
{
    std::vector<CString> fields;
    int pos = 0;
    // Each pass starts on a "!" and ends on the next one or at the line's end: "!A!B" gives "A",
    // then "B". A line that does not start with "!" gives no fields, and text after the fifth
    // field is dropped.
    while (int(fields.size()) < kPhnFields && pos < line.GetLength() && line[pos] == '!') {
        ++pos;
        int end = line.Find('!', pos);
        if (end < 0)
            end = line.GetLength();
        fields.push_back(line.Mid(pos, end - pos));
        pos = end;
    }
    return fields;
}

// Plain byte order, independent of locale; callers may rely on the sign only.
int CompareBytes(const CString& a, const CString& b)
{
    return std::strcmp(a.GetString(), b.GetString());
}

} // namespace

// ---- CAPData ----

void CAPData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and widths here are the file format; the loading branch below must read the
        // same sequence.
        ar << kPointVersion << m_strId << m_strName << m_strNetwork << m_strMethod << DWORD(m_bUseLocation)
           << DWORD(m_nCountryId) << m_dwCountryCode << m_strAreaCode << m_strNumber;
        return;
    }
    WORD version = 0;
    DWORD useLocation = 0, countryId = 0;
    ar >> version >> m_strId >> m_strName >> m_strNetwork >> m_strMethod >> useLocation;
    // Version 0 points have no country id in the stream. Reading one would take the country code
    // in its place, so it stays 0.
    if (version >= 1)
        ar >> countryId;
    ar >> m_dwCountryCode >> m_strAreaCode >> m_strNumber;
    m_bUseLocation = useLocation != 0;
    m_nCountryId = LONG(countryId);
    // Points refer to methods by name, so names from older files are brought up to date here,
    // before any lookup compares them.
    m_strMethod = MapOldAccessMethodName(m_strMethod);
}

CString CAPData::FormatNumber() const
{
    return m_bUseLocation ? m_strAreaCode + "-" + m_strNumber : m_strNumber;
}

// A null method is never compatible. Otherwise the network's row is indexed by the method's class:
// for ZOND1, "telnet" is class 7, whose entry is 0, so the answer is FALSE.
BOOL CAPData::IsMethodCompatible(const CAccessMethod* method) const
{
    return method && RowOf(m_strNetwork).allowed[AccessMethodClass(*method)];
}

CString CAPData::GetDefaultMethodName() const
{
    return RowOf(m_strNetwork).defaultMethod;
}

// ---- CAPArray ----

CAPArray::CAPArray(const CAPArray& other)
    : CObArray(), m_nNextUserId(other.m_nNextUserId), m_strError(other.m_strError)
{
    // Each array deletes its own points, so the copy needs new objects; shared pointers would be
    // deleted twice.
    for (int i = 0; i < other.GetSize(); ++i)
        Add(new CAPData(*other.GetPoint(i)));
}

CAPArray::~CAPArray()
{
    DeleteAll();
}

// Leaves m_nNextUserId alone, so points added afterwards still get fresh ids.
void CAPArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

CAPData* CAPArray::Find(const char* id) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetPoint(i)->m_strId == id)
            return GetPoint(i);
    }
    return nullptr;
}

// Deletes the point, so pointers to it from Find or GetPoint become invalid. Group entries naming
// the id are not touched here; an unknown id changes nothing.
void CAPArray::Remove(const char* id)
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetPoint(i)->m_strId == id) {
            delete GetAt(i);
            RemoveAt(i);
            return;
        }
    }
}

// Gives "!*1", "!*2" and so on; CAPSet::IsUserId recognises the "!*" prefix. The counter is stored
// with the array, so an id is not handed out again after a reload.
CString CAPArray::NewUserId()
{
    CString id;
    id.Format("!*%ld", m_nNextUserId++);
    return id;
}

BOOL CAPArray::IsMethodUsed(const char* methodName) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetPoint(i)->m_strMethod == methodName)
            return TRUE;
    }
    return FALSE;
}

void CAPArray::RenameMethod(const char* oldName, const char* newName)
{
    // oldName may point into the m_strMethod of one of these points, which the loop overwrites;
    // the copy keeps the comparison valid.
    const CString from(oldName);
    for (int i = 0; i < GetSize(); ++i) {
        if (GetPoint(i)->m_strMethod == from)
            GetPoint(i)->m_strMethod = newName;
    }
}

void CAPArray::ReadPhnFile(const char* path)
{
    // The old points go first, so a failed read leaves an empty array with m_strError set.
    DeleteAll();
    m_strError.Empty();
    if (!path || !*path) {
        m_strError = "JAPAN.PHNファイルのパス名が指定されていません。";
        return;
    }
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        m_strError = "JAPAN.PHNファイルを読めません。";
        return;
    }
    LONG order = 1;
    CString line;
    while (file.ReadLine(line, kMaxPhnLine)) {
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\n')
            line = line.Left(line.GetLength() - 1);
        const std::vector<CString> fields = SplitPhnFields(line);
        // A usable line has exactly five fields, a number in the third and something other than
        // "DISABLE" in the fifth.
        if (int(fields.size()) != kPhnFields || fields[2].IsEmpty() || fields[4] == "DISABLE")
            continue;
        const PhnMarker* marker = nullptr;
        for (const PhnMarker& candidate : kPhnMarkers) {
            if (fields[0].Find(candidate.marker) >= 0) {
                marker = &candidate;
                break;
            }
        }
        if (!marker)
            continue;
        auto point = std::make_unique<CAPData>();
        // The name doubles as the id that groups store, so a changed name in JAPAN.PHN breaks
        // their link to the point. Fields cannot contain "!", so such an id never looks like a
        // user or wait id.
        point->m_strId = point->m_strName = fields[0];
        point->m_strNetwork = marker->network;
        point->m_strMethod = marker->method;
        // Only the first dash splits: "03-1234-5678" becomes area code "03" and number
        // "1234-5678".
        const int dash = fields[2].Find('-');
        if (dash >= 0) {
            point->m_strAreaCode = fields[2].Left(dash);
            point->m_strNumber = fields[2].Mid(dash + 1);
        } else {
            point->m_strNumber = fields[2];
        }
        // Counted for accepted lines only, so the order runs 1, 2, 3 without gaps.
        point->m_nFileOrder = order++;
        Add(point.release());
    }
}

// Sorts a copy of the pointers and writes them back; the points themselves do not move, so
// pointers to them stay valid. The sort is stable: points with equal keys keep their earlier
// order.
void CAPArray::Sort(APSortKey key)
{
    std::vector<CObject*> points(static_cast<size_t>(GetSize()));
    for (int i = 0; i < GetSize(); ++i)
        points[size_t(i)] = GetAt(i);
    // A consistent order for every pair: user-made points (no file order) by name, before the
    // file's points, which keep their file order.
    auto compare = [key](const CAPData& x, const CAPData& y) {
        switch (key) {
        case kSortFileOrder:
            if (x.m_nFileOrder == -1 && y.m_nFileOrder == -1)
                return CompareBytes(x.m_strName, y.m_strName);
            return x.m_nFileOrder < y.m_nFileOrder ? -1 : x.m_nFileOrder > y.m_nFileOrder ? 1 : 0;
        case kSortNumber:
            // Country codes compare as numbers, but area codes and numbers as text, so "10" comes
            // before "9".
            if (x.m_dwCountryCode != y.m_dwCountryCode)
                return x.m_dwCountryCode < y.m_dwCountryCode ? -1 : 1;
            if (int c = CompareBytes(x.m_strAreaCode, y.m_strAreaCode))
                return c;
            return CompareBytes(x.m_strNumber, y.m_strNumber);
        case kSortNetwork:
            return CompareBytes(x.m_strNetwork, y.m_strNetwork);
        default:
            return CompareBytes(x.m_strMethod, y.m_strMethod);
        }
    };
    std::stable_sort(points.begin(), points.end(), [&](CObject* a, CObject* b) {
        return compare(*static_cast<CAPData*>(a), *static_cast<CAPData*>(b)) < 0;
    });
    for (int i = 0; i < GetSize(); ++i)
        SetAt(i, points[size_t(i)]);
}

void CAPArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(0) << DWORD(m_nNextUserId);
        ar.WriteCount(DWORD(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
        return;
    }
    WORD version = 0;
    DWORD next = 0;
    ar >> version >> next;
    // Loading replaces the counter but appends the points, so the caller must empty the array
    // first, as CAPSet::Serialize does.
    m_nNextUserId = LONG(next);
    // A point read before anywhere in the file has its owner already.
    for (DWORD left = ar.ReadCount(); left > 0; --left)
        Add(ar.ReadOwnedObject(RUNTIME_CLASS(CAPData)));
}

// ---- CAPGroup ----

void CAPGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(0) << m_strName << DWORD(m_nDialCount);
    } else {
        WORD version = 0;
        DWORD dialCount = 0;
        ar >> version >> m_strName >> dialCount;
        m_nDialCount = LONG(dialCount);
    }
    // The base class reads or writes the entries, which follow the name and dial count in both
    // directions.
    CStringArray::Serialize(ar);
}

// ---- CAPSet ----

CAPSet::CAPSet(const CAPSet& other)
    : CObject(), m_userPoints(other.m_userPoints), m_listPoints(other.m_listPoints),
      m_bLoaded(other.m_bLoaded)
{
    for (POSITION pos = other.m_groups.GetHeadPosition(); pos;)
        m_groups.AddTail(new CAPGroup(*static_cast<CAPGroup*>(other.m_groups.GetNext(pos))));
}

CAPSet::~CAPSet()
{
    DeleteGroups();
}

void CAPSet::DeleteGroups()
{
    DeleteOwnedObjects(m_groups);
}

// JAPAN.PHN is read even when ACCESSST.DAT is absent or damaged, so the operator's points do not
// depend on the user's file. Exceptions other than CArchiveException pass to the caller before
// that step.
void CAPSet::Load()
{
    try {
        m_bLoaded = SerializeDataFile("ACCESSST.DAT", 0, this, IDS_10409);
    } catch (CArchiveException&) {
        // Reported by the data-file routine, which keeps the damaged file from replacing its
        // ".OLD" copy; the set stays empty.
        m_bLoaded = FALSE;
    }
    ReadPhnFile(GetDataFolderPath("JAPAN.PHN"));
}

BOOL CAPSet::Save()
{
    return SerializeDataFile("ACCESSST.DAT", 1, this, IDS_10409);
}

// Returns nullptr both for a wait entry and for an id that names no point; GetWaitSeconds tells
// them apart. The point stays owned by its array.
CAPData* CAPSet::FindAccessPoint(const char* id) const
{
    if (GetWaitSeconds(id) != 0)
        return nullptr;
    return IsUserId(id) ? m_userPoints.Find(id) : m_listPoints.Find(id);
}

BOOL CAPSet::IsUserId(const char* id)
{
    return id && std::strncmp(id, "!*", 2) == 0;
}

// Zero means "not a wait entry": "!W30" gives 30, while "!*3", a null id and "!W" without digits
// give 0.
int CAPSet::GetWaitSeconds(const char* id)
{
    if (!id || std::strncmp(id, "!W", 2) != 0)
        return 0;
    // A number past an int's range (a damaged file) is held at its end.
    const long long seconds = std::strtoll(id + 2, nullptr, 10);
    // strtoll stops at its own type's limits, so the sign survives even for very long numbers:
    // "!W9999999999" becomes 2147483647.
    return int(std::clamp<long long>(seconds, INT_MIN, INT_MAX));
}

// Judges the form of the id alone; a TRUE result does not mean that the point exists.
BOOL CAPSet::IsListId(const char* id)
{
    return !IsUserId(id) && GetWaitSeconds(id) == 0;
}

// The reverse of GetWaitSeconds for nonzero values; an id made from 0 reads back as no wait.
CString CAPSet::MakeWaitId(int seconds)
{
    CString id;
    id.Format("!W%d", seconds);
    return id;
}

CString CAPSet::FormatWait(int seconds)
{
    CString text;
    text.Format("- %d秒待ち -", seconds);
    return text;
}

CAPGroup* CAPSet::GetGroup(int index) const
{
    if (index < 0)
        return nullptr;
    POSITION pos = m_groups.FindIndex(index);
    return pos ? static_cast<CAPGroup*>(m_groups.GetAt(pos)) : nullptr;
}

void CAPSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Loading reads this string and drops it, but it must stay in the stream because the
        // groups come right after it.
        ar << WORD(0) << CString();
    } else {
        // The file replaces what the set held; JAPAN.PHN's points are not part of it.
        DeleteGroups();
        // CAPArray::Serialize appends, so without this a second load would add to the old points.
        m_userPoints.DeleteAll();
        WORD version = 0;
        CString reserved;
        ar >> version >> reserved;
    }
    SerializeOwnedObjects(ar, m_groups, RUNTIME_CLASS(CAPGroup));
    m_userPoints.Serialize(ar);
}
