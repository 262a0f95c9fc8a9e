#pragma once
// Access-restriction patterns (RESTRICT.DAT): when a walk entry may be visited, by the hours of the
// week, the days of the month and the hours since its last visit.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

class CWeekRestrictionData : public CObject {
    DECLARE_SERIAL(CWeekRestrictionData)
public:
    static constexpr int kMapBytes = 21; // 7 days x 24 hours, one bit each
    static constexpr int kGridCells = 168;

    CWeekRestrictionData() = default;
    void Serialize(CArchive& ar) override;

    // day 1 = Sunday ... 7 = Saturday, hour 0..23; reads the bit into *state, or with set writes it.
    void AccessBit(int day, int hour, BYTE* state, BOOL set);
    // The grid holds the dialog's rows: Monday to Saturday, then Sunday, 24 hours each.
    void SetFromGrid(BYTE grid[kGridCells], BOOL toMap);
    BOOL IsAllowed(CTime t) const;

    BYTE m_map[kMapBytes] = {};
};

class CDateRestrictionData : public CObject {
    DECLARE_SERIAL(CDateRestrictionData)
public:
    static constexpr int kGridCells = 31;

    CDateRestrictionData() = default;
    void Serialize(CArchive& ar) override;

    void SetFromGrid(const BYTE grid[kGridCells]);
    void GetToGrid(BYTE grid[kGridCells]) const;
    BOOL IsAllowed(CTime t) const;

    DWORD m_dwMask = 0; // bit d - 1 for day d
};

enum RestrictionMethod : int { kRestrictWeek = 0, kRestrictDate = 1, kRestrictBoth = 2, kRestrictEither = 3 };

class CRestrictionData : public CObject {
    DECLARE_SERIAL(CRestrictionData)
public:
    CRestrictionData() = default;
    void Serialize(CArchive& ar) override;

    BOOL IsAllowed(CTime now, CTime lastVisit) const;

    CString m_strName;
    int m_nMethod = kRestrictWeek;
    CWeekRestrictionData m_week;
    CDateRestrictionData m_date;
    short m_nIntervalHours = 0;
};

// Owns its patterns, in the order of creation.
class CRestrictionList : public CObList {
    DECLARE_SERIAL(CRestrictionList)
public:
    CRestrictionList() = default;
    ~CRestrictionList() override;
    CRestrictionList(const CRestrictionList&) = delete;
    CRestrictionList& operator=(const CRestrictionList&) = delete;

    // Exact, case-sensitive; null when none.
    CRestrictionData* Find(const char* name) const;
    // The walk list's question: an entry whose pattern name is empty or names no pattern is free.
    BOOL IsAccessAllowed(const char* name, CTime now, CTime lastVisit) const;
    // RESTRICT.DAT; a damaged file has been reported and leaves the list as it was.
    BOOL LoadSave(BOOL save);
    void Serialize(CArchive& ar) override;
    void DeleteAll();
};
