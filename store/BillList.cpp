/*
 * Keeps bill figures per user ID, saves them and projects them to the end of the month. LoadSave
 * sends the list through Serialize, which puts a list version before the entries; each entry has
 * its own version as well. GetMonthTotals picks the entries of the configured IDs whose figures
 * belong to the current month, asks GetForecast for each projection and adds up both sets. The
 * sums run in wider types and are clamped to int only at the end.
 */
#include "store/BillList.h"
#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include "store/OwnedObList.h"
#include <algorithm>
#include <cstdint>
#include <limits>

IMPLEMENT_SERIAL(CBillData, CObject, 0)
IMPLEMENT_SERIAL(CBillList, CObList, 0)

namespace {

constexpr WORD kListVersion = 0;
constexpr WORD kEntryVersion = 1;
constexpr double kYenPerExtraMinute = 10.0;

// Figures from a damaged file must not overflow: the sums saturate at the ends of int.
template <class T> int SaturatedInt(T value)
{
    // Both ends of int are exact in the 64-bit and double sums, so the comparison does not round.
    // A sum of 3,000,000,000 comes back as 2,147,483,647.
    constexpr T low = T(std::numeric_limits<int>::min());
    constexpr T high = T(std::numeric_limits<int>::max());
    return value <= low    ? std::numeric_limits<int>::min()
           : value >= high ? std::numeric_limits<int>::max()
                           : int(value);
}

CTime MonthStart(int year, int month)
{
    return CTime(year, month, 1, 0, 0, 0);
}

} // namespace

// The date is only a placeholder: m_nValid starts at 0, so IsCurrentMonth rejects a new entry
// whatever the date.
CBillData::CBillData() : m_DataTime(1987, 1, 1, 0, 0, 0) {}

void CBillData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and widths must match the reading below. The reserved values go out as SHORT
        // so that -1 comes back as -1 and not as 65535.
        ar << kEntryVersion << m_strUserID << WORD(m_nReadDaily) << WORD(m_nKeepLatest) << WORD(m_nValid)
           << m_DataTime << m_lCharge << m_lCount << m_lMinutes << SHORT(m_nReserved1) << SHORT(m_nReserved2)
           << m_lFixedFee << m_lIncludedMinutes;
        return;
    }
    WORD version = 0;
    WORD readDaily = 0;
    WORD keepLatest = 0;
    WORD valid = 0;
    SHORT reserved1 = 0;
    SHORT reserved2 = 0;
    ar >> version >> m_strUserID >> readDaily >> keepLatest >> valid >> m_DataTime >> m_lCharge >> m_lCount >>
        m_lMinutes >> reserved1 >> reserved2;
    m_nReadDaily = readDaily;
    m_nKeepLatest = keepLatest;
    m_nValid = valid;
    m_nReserved1 = reserved1;
    m_nReserved2 = reserved2;
    // Version 0 entries end before these two fields; zeroing them makes GetForecast scale the
    // measured charge and add no fixed fee.
    m_lFixedFee = 0;
    m_lIncludedMinutes = 0;
    if (version != 0)
        ar >> m_lFixedFee >> m_lIncludedMinutes;
}

BOOL CBillData::IsCurrentMonth(CTime now) const
{
    return m_nValid != 0 && m_DataTime.GetYear() == now.GetYear() && m_DataTime.GetMonth() == now.GetMonth();
}

void CBillData::GetForecast(CTime now, double* pCount, double* pMinutes, double* pCharge) const
{
    *pCount = 0.0;
    *pMinutes = 0.0;
    *pCharge = 0.0;
    if (!IsCurrentMonth(now))
        return;
    const int year = m_DataTime.GetYear();
    const int month = m_DataTime.GetMonth();
    const CTime start = MonthStart(year, month);
    const CTime next = month == 12 ? MonthStart(year + 1, 1) : MonthStart(year, month + 1);
    const double length = double(next.GetTime() - start.GetTime());
    // The rate is taken up to the time of reading, not up to now, which only decides the month.
    // 1,000 minutes read after 10 days of a 30-day month project to 3,000.
    const double elapsed = double(m_DataTime.GetTime() - start.GetTime());
    // Figures read at the very start of the month would divide by zero, so the projections stay 0.
    if (elapsed == 0.0)
        return;
    *pCount = double(m_lCount) * length / elapsed;
    *pMinutes = double(m_lMinutes) * length / elapsed;
    // With a flat fee or no included minutes the measured charge is scaled. Otherwise only the
    // projected excess counts: 3,000 minutes with 900 included give 2,100 times 10, or 21,000 yen,
    // plus the fixed fee.
    if (m_lIncludedMinutes == kFlatFee || m_lIncludedMinutes == 0)
        *pCharge = double(m_lCharge) * length / elapsed + double(m_lFixedFee);
    else
        *pCharge =
            std::max(*pMinutes - double(m_lIncludedMinutes), 0.0) * kYenPerExtraMinute + double(m_lFixedFee);
}

CBillList::~CBillList()
{
    DeleteOwnedEntries(*this);
}

CBillData* CBillList::FindOrAdd(LPCTSTR userId, BOOL bCreate)
{
    // IDs are compared exactly and the first match wins; a new entry belongs to the list, so
    // callers must not delete it.
    const CString wanted(userId);
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* data = static_cast<CBillData*>(GetNext(pos));
        if (data->m_strUserID == wanted)
            return data;
    }
    if (!bCreate)
        return nullptr;
    auto* data = new CBillData;
    data->m_strUserID = wanted;
    AddTail(data);
    return data;
}

void CBillList::LoadSave(BOOL bSave)
{
    SerializeStoreList("BILLDB.DAT", bSave, this, IDS_10178);
}

void CBillList::GetMonthTotals(int* pCharge, int* pCount, int* pMinutes, int* pProjectedCharge,
                               int* pProjectedCount, int* pProjectedMinutes) const
{
    *pCharge = *pCount = *pMinutes = 0;
    *pProjectedCharge = *pProjectedCount = *pProjectedMinutes = 0;
    const CTime now = CTime::GetCurrentTime();
    const CQuilvexApp* app = GetQuilvexApp();
    const CString* const ids[] = {&app->TavixID, &app->TavixID2, &app->TavixID3};
    std::int64_t sumCharge = 0;
    std::int64_t sumCount = 0;
    std::int64_t sumMinutes = 0;
    double count = 0.0;
    double minutes = 0.0;
    double charge = 0.0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const auto* data = static_cast<const CBillData*>(GetNext(pos));
        // An unused ID slot must not match an entry with an empty ID, and an ID set in two slots
        // still counts its entry once.
        const bool configured = std::any_of(std::begin(ids), std::end(ids), [&](const CString* id) {
            return !id->IsEmpty() && *id == data->m_strUserID;
        });
        if (!configured || !data->IsCurrentMonth(now))
            continue;
        // Widening before the addition keeps two large LONG values from overflowing.
        sumCharge += std::int64_t(data->m_lCharge) + data->m_lFixedFee;
        sumCount += data->m_lCount;
        sumMinutes += data->m_lMinutes;
        double projectedCount = 0.0;
        double projectedMinutes = 0.0;
        double projectedCharge = 0.0;
        data->GetForecast(now, &projectedCount, &projectedMinutes, &projectedCharge);
        count += projectedCount;
        minutes += projectedMinutes;
        charge += projectedCharge;
    }
    *pCharge = SaturatedInt(sumCharge);
    *pCount = SaturatedInt(sumCount);
    *pMinutes = SaturatedInt(sumMinutes);
    // Truncated toward zero, as the conversion does.
    *pProjectedCount = SaturatedInt(count);
    *pProjectedMinutes = SaturatedInt(minutes);
    *pProjectedCharge = SaturatedInt(charge);
}

void CBillList::Serialize(CArchive& ar)
{
    WORD version = kListVersion;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version; // any version reads the same
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CBillData));
}
