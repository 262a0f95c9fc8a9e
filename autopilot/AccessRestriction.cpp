/*
 * Decides whether a named pattern lets an entry be visited at a given time, and loads and saves
 * the patterns. The list finds the pattern by name; the pattern first applies its interval since
 * the last visit, then combines the week map and the day-of-month mask as its method says. In both
 * maps a set bit means permitted. The week, date and pattern records each start with a version
 * word and are nested by direct Serialize calls, so reads must keep the order of the writes.
 */
#include "autopilot/AccessRestriction.h"

#include "core/DataFile.h"
#include "store/OwnedListArchive.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"

IMPLEMENT_SERIAL(CWeekRestrictionData, CObject, 0)
IMPLEMENT_SERIAL(CDateRestrictionData, CObject, 0)
IMPLEMENT_SERIAL(CRestrictionData, CObject, 0)
IMPLEMENT_SERIAL(CRestrictionList, CObList, 0)

namespace {

constexpr WORD kRestrictionVersion = 1;

// The dialog's rows start on Monday; the map's days on Sunday.
int GridRowDay(int row)
{
    // Row 0 gives 2 (Monday), row 5 gives 7 (Saturday) and row 6 wraps to 1 (Sunday).
    return row == 6 ? 1 : row + 2;
}

} // namespace

// ---- CWeekRestrictionData ----

void CWeekRestrictionData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(0);
        ar.Write(m_map, kMapBytes);
        return;
    }
    WORD version = 0;
    ar >> version;
    // Read reports a short count instead of throwing, so a truncated map is turned into the
    // archive exception that LoadSave catches.
    if (ar.Read(m_map, kMapBytes) != UINT(kMapBytes))
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

void CWeekRestrictionData::AccessBit(int day, int hour, BYTE* state, BOOL set)
{
    // Out of range, neither *state nor the map is touched; the caller's initial value stands.
    if (day < 1 || day > 7 || hour < 0 || hour > 23)
        return;
    // Monday 09:00 is day 2, hour 9: bit 33, so byte 4, mask 0x02.
    const int bit = (day - 1) * 24 + hour;
    BYTE& cell = m_map[bit / 8];
    const BYTE mask = BYTE(1u << (bit % 8));
    if (!set) {
        *state = (cell & mask) ? 1 : 0;
        return;
    }
    cell = *state ? BYTE(cell | mask) : BYTE(cell & ~mask);
}

// Works both ways: with toMap FALSE the grid is filled from the map.
void CWeekRestrictionData::SetFromGrid(BYTE grid[kGridCells], BOOL toMap)
{
    for (int row = 0; row < 7; ++row) {
        for (int hour = 0; hour < 24; ++hour)
            AccessBit(GridRowDay(row), hour, &grid[row * 24 + hour], toMap);
    }
}

BOOL CWeekRestrictionData::IsAllowed(CTime t) const
{
    BYTE state = 0;
    const_cast<CWeekRestrictionData*>(this)->AccessBit(t.GetDayOfWeek(), t.GetHour(), &state, FALSE);
    return state;
}

// ---- CDateRestrictionData ----

void CDateRestrictionData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(0) << m_dwMask;
        return;
    }
    WORD version = 0;
    ar >> version >> m_dwMask;
}

void CDateRestrictionData::SetFromGrid(const BYTE grid[kGridCells])
{
    m_dwMask = 0;
    for (int day = 0; day < kGridCells; ++day) {
        if (grid[day])
            m_dwMask |= DWORD(1) << day;
    }
}

void CDateRestrictionData::GetToGrid(BYTE grid[kGridCells]) const
{
    for (int day = 0; day < kGridCells; ++day)
        grid[day] = (m_dwMask >> day) & 1;
}

BOOL CDateRestrictionData::IsAllowed(CTime t) const
{
    // GetDay starts at 1, so the 15th tests bit 14.
    return (m_dwMask >> (t.GetDay() - 1)) & 1;
}

// ---- CRestrictionData ----

void CRestrictionData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRestrictionVersion << m_strName << WORD(m_nMethod) << WORD(m_nIntervalHours);
    } else {
        WORD version = 0;
        WORD method = 0;
        ar >> version >> m_strName >> method;
        m_nMethod = method;
        // Version 0 records end after the method and hold no interval; reading one there would eat
        // into the week map.
        m_nIntervalHours = 0;
        if (version >= 1) {
            WORD interval = 0;
            ar >> interval;
            m_nIntervalHours = short(interval);
        }
    }
    m_week.Serialize(ar);
    m_date.Serialize(ar);
}

BOOL CRestrictionData::IsAllowed(CTime now, CTime lastVisit) const
{
    // Checked before any method. With 24 hours and a last visit at 10:00, entry is refused until
    // 10:00 the next day and possible from that second on.
    if (now < lastVisit + CTimeSpan(0, m_nIntervalHours, 0, 0))
        return FALSE;
    switch (m_nMethod) {
    case kRestrictWeek:
        return m_week.IsAllowed(now);
    case kRestrictDate:
        return m_date.IsAllowed(now);
    case kRestrictBoth:
        return m_week.IsAllowed(now) && m_date.IsAllowed(now);
    case kRestrictEither:
        return m_week.IsAllowed(now) || m_date.IsAllowed(now);
    // A method number outside the enum, as a file may hold, refuses every visit.
    default:
        return FALSE;
    }
}

// ---- CRestrictionList ----

CRestrictionList::~CRestrictionList()
{
    DeleteAll();
}

void CRestrictionList::DeleteAll()
{
    DeleteOwnedObjects(*this);
}

CRestrictionData* CRestrictionList::Find(const char* name) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* pattern = static_cast<CRestrictionData*>(GetNext(pos));
        // With duplicate names the earliest pattern in the list wins.
        if (pattern->m_strName == name)
            return pattern;
    }
    return nullptr;
}

BOOL CRestrictionList::IsAccessAllowed(const char* name, CTime now, CTime lastVisit) const
{
    if (!name || !*name)
        return TRUE;
    const CRestrictionData* pattern = Find(name);
    return pattern ? pattern->IsAllowed(now, lastVisit) : TRUE;
}

BOOL CRestrictionList::LoadSave(BOOL save)
{
    // Only loading catches archive exceptions; one thrown while saving reaches the caller.
    if (save)
        return SerializeDataFile("RESTRICT.DAT", 1, this, IDS_10177);
    try {
        return SerializeDataFile("RESTRICT.DAT", 0, this, IDS_10177);
    } catch (CArchiveException&) {
        return FALSE; // reported by the data-file routine; the list stays as it was
    }
}

void CRestrictionList::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteAll(); // the file replaces what the list held
    SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CRestrictionData));
}
