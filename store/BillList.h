#pragma once
// Per user ID, the bill area's reading options and the current month's figures as the bill
// autopilot last read them (BILLDB.DAT), and the month-end projections made from them.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

class CBillData : public CObject {
    DECLARE_SERIAL(CBillData)
public:
    // Included minutes of a flat monthly fee.
    static constexpr LONG kFlatFee = 0x7FFFFFFF;

    CBillData();
    void Serialize(CArchive& ar) override;
    // The figures are valid and were read in the year and month of now.
    BOOL IsCurrentMonth(CTime now) const;
    // The month-end figures at the rate so far; all 0 without figures of this month.
    void GetForecast(CTime now, double* pCount, double* pMinutes, double* pCharge) const;

    CString m_strUserID;
    int m_nReadDaily = 0;
    int m_nKeepLatest = 1;
    int m_nValid = 0;
    CTime m_DataTime; // when the figures were read
    LONG m_lCharge = 0;
    LONG m_lCount = 0;
    LONG m_lMinutes = 0;
    int m_nReserved1 = -1; // kept and written back
    int m_nReserved2 = -1;
    LONG m_lFixedFee = 0;
    LONG m_lIncludedMinutes = 0; // 0, 900 or 3000, or kFlatFee
};

// In the order added; one entry per user ID through FindOrAdd. The list owns its entries.
class CBillList : public CObList {
    DECLARE_SERIAL(CBillList)
public:
    CBillList() = default;
    ~CBillList() override;

    CBillData* FindOrAdd(LPCTSTR userId, BOOL bCreate);
    void LoadSave(BOOL bSave);
    // This month's totals and projections over the configured user IDs.
    void GetMonthTotals(int* pCharge, int* pCount, int* pMinutes, int* pProjectedCharge, int* pProjectedCount,
                        int* pProjectedMinutes) const;
    void Serialize(CArchive& ar) override;
};
