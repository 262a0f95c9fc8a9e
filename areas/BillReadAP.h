#pragma once
// Reads one ID's charges ("GO BILL"): the monthly statement, and with "日毎" the daily lists of up
// to three months, into BILL\BILL.NE$; the statement's figures go into the ID's bill record.
// Ends with 0 at the area's prompt, also after a logged refusal.
#include "areas/AreaAutoPilot.h"
#include "platform/base/CTime.h"
#include "store/OutputFile.h"

class CBillData;

class CBillReadAP : public CAreaAutoPilot<CBillReadAP> {
    DECLARE_DYNAMIC(CBillReadAP)
public:
    // option: "月毎" (the statement only) or "日毎" (with the daily lists).
    CBillReadAP(const CString& userId, const CString& option);
    AutoPilotResult FirstStep() override;

    // The statement line's figures into the record, by the first rule the line meets.
    static void ApplyStatementLine(const CString& line, const CTime& start, CBillData& bill);
    // The month indexes (year * 12 + month - 1) of the daily lists to read for the record.
    static void DailyMonths(const CBillData& bill, const CTime& start, int& first, int& last);

protected:
    AutoPilotResult MenuPromptStep();
    AutoPilotResult StatementStartStep();
    AutoPilotResult StatementLineStep();
    AutoPilotResult AfterStatementStep();
    AutoPilotResult AskDailyStep();
    AutoPilotResult MonthPromptStep();
    AutoPilotResult SendMonthStep();
    AutoPilotResult DailyStartStep();
    AutoPilotResult DailyLineStep();
    AutoPilotResult FinishStep();

    CString m_strUserID;
    CString m_strOption;
    CBillData* m_pBill = nullptr; // the application's record, not owned
    CBillData* m_pOwnBill = nullptr; // without the application's list: a record of this run only
    CTime m_StartTime;
    COutputFile m_File;
    int m_nFirstMonth = 0;
    int m_nLastMonth = 0;
    int m_nMonth = 0;

public:
    ~CBillReadAP() override;
};
