/*
 * Fetches one ID's monthly statement and, on request, daily lists, as a chain of steps that each
 * wait for the host's next line or prompt. Lines go to the capture file under marker lines, while
 * ApplyStatementLine picks the figures out of the statement for the bill record. DailyMonths then
 * chooses the months, and m_nMonth counts through them until FinishStep closes the file and marks
 * the area as walked. All markers carry the start time taken in the constructor.
 */
#include "areas/BillReadAP.h"

#include "app/QuilvexApp.h"
#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/BillList.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CBillReadAP, CAutoPilot)

namespace {

const char kArea[] = "BILL";
const char kCapture[] = "BILL\\BILL.NE$";
const char kPrompt[] = "＞";
const char kDaily[] = "日毎";
const char kNoUsage[] = "　あなたのご利用はありません";
const char kChoiceLine[] = "表示情報選択 (";
const char kRefusal[] = "◆";
constexpr DWORD kBusyRetryMs = 1000;
// The fields read below end here: 68 + 8 and 70 + 6 are both 76.
constexpr int kFigureLine = 76;
constexpr LONG kUnlimited = 2147483647;

BOOL Has(const CString& line, int at, const char* text)
{
    // The length is checked first, so the comparison never reads past the end of a short line.
    const int n = int(std::strlen(text));
    return line.GetLength() >= at + n && std::memcmp(line.GetString() + at, text, size_t(n)) == 0;
}

LONG Figure(const CString& line, int at, int width)
{
    return ParseNumberWithCommas(line.Mid(at, width));
}

int MonthIndex(int year, int month)
{
    // A plain count of months, so steps across a year end need no special case: January 2001 is
    // 24012, and 24011 gives back 24011 / 12 = 2000 and 24011 % 12 + 1 = 12.
    return year * 12 + month - 1;
}

} // namespace

CBillReadAP::CBillReadAP(const CString& userId, const CString& option)
    : m_strUserID(userId), m_strOption(option), m_StartTime(CTime::GetCurrentTime())
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    if (app && app->m_pBillList)
        m_pBill = app->m_pBillList->FindOrAdd(userId, TRUE);
    // m_pBill is then an alias of the record owned here. The destructor deletes only m_pOwnBill,
    // which stays null when the application's list supplied the record.
    if (!m_pBill)
        m_pBill = m_pOwnBill = new CBillData;
}

CBillReadAP::~CBillReadAP()
{
    delete m_pOwnBill;
}

void CBillReadAP::ApplyStatementLine(const CString& line, const CTime& start, CBillData& bill)
{
    const int length = line.GetLength();
    if (Has(line, 0, "利用年月")) {
        if (length > 72) {
            const int yy = Figure(line, 66, 2);
            // Two-digit years from 80 up belong to the 1900s: 98 gives 1998, 05 gives 2005. The
            // record becomes valid only when the statement's year and month are those of the start
            // time; the figures of later lines are stored either way.
            const int year = yy < 80 ? 2000 + yy : 1900 + yy;
            if (year == start.GetYear() && Figure(line, 70, 2) == start.GetMonth()) {
                bill.m_nValid = 1;
                bill.m_DataTime = start;
            }
        }
        return;
    }
    if (length < kFigureLine)
        return;
    if (Has(line, 0, "利用回数")) {
        bill.m_lCount = Figure(line, 68, 8);
    } else if (Has(line, 0, "利用分数")) {
        bill.m_lMinutes = Figure(line, 68, 8);
    } else if (Has(line, 0, "接続基本料金")) {
        bill.m_lIncludedMinutes = 0;
        bill.m_lFixedFee = 0;
        bill.m_lCharge = Figure(line, 68, 8);
    } else if (Has(line, 0, "接続料金")) {
        bill.m_lCharge = Figure(line, 68, 8);
    } else if (Has(line, 62, "管理費")) {
        bill.m_lIncludedMinutes = 0;
        bill.m_lFixedFee = Figure(line, 70, 6);
    } else if (Has(line, 62, "基本料金")) {
        bill.m_lFixedFee = Figure(line, 70, 6);
        // A fee of 2000 gives 900 minutes, 2001 gives 3000.
        bill.m_lIncludedMinutes = bill.m_lFixedFee > 2000 ? 3000 : 900;
    } else if (Has(line, 62, "月額料金")) {
        bill.m_lFixedFee = Figure(line, 70, 6);
        bill.m_lIncludedMinutes = kUnlimited;
    }
}

// The month last read is read again, and the range is held to the current month and the two before
// it. In March 2001 last is 24014: a record of February gives first 24013, so two lists. A record
// of 0 and 0 gives -1, so first becomes 24012 and three lists are read. A month later than the
// current one also falls back to three.
void CBillReadAP::DailyMonths(const CBillData& bill, const CTime& start, int& first, int& last)
{
    last = MonthIndex(start.GetYear(), start.GetMonth());
    // The last daily list read: its year and month.
    const int lastRead = MonthIndex(bill.m_nReserved1, bill.m_nReserved2);
    first = lastRead;
    if (first > last || first < last - 2)
        first = last - 2;
}

AutoPilotResult CBillReadAP::FirstStep()
{
    if (!m_File.Open(kCapture, TRUE)) {
        // The file is opened before anything is sent, so a retry repeats nothing at the host.
        SetStep(&CBillReadAP::FirstStep);
        StartTimerWait(kBusyRetryMs);
        return AP_RUNNING;
    }
    Send("GO BILL\r");
    return SkipLine(&CBillReadAP::MenuPromptStep);
}

AutoPilotResult CBillReadAP::MenuPromptStep()
{
    if (m_strText != kPrompt)
        return AP_RUNNING;
    Send("2\r");
    return SkipLine(&CBillReadAP::StatementStartStep);
}

AutoPilotResult CBillReadAP::StatementStartStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // Without usage there is no statement: the record keeps its former figures and m_nValid, and
    // no marker is written.
    if (BeginsWith(m_strText, kNoUsage)) {
        ErrorLog(IDS_10225, kArea, m_strUserID, m_strText);
        return WaitPrompt(kPrompt, &CBillReadAP::FinishStep);
    }
    m_File.WriteMarkerLine(CString("/)$MON(") + m_strUserID + FormatTimeStamp14(m_StartTime));
    // Cleared before the first line is applied, so the flag is set again only by a header line of
    // the current month.
    m_pBill->m_nValid = 0;
    return WaitNowStep(&CBillReadAP::StatementLineStep);
}

AutoPilotResult CBillReadAP::StatementLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // The choice line closes the statement and is neither applied nor written.
    if (BeginsWith(m_strText, kChoiceLine))
        return WaitPrompt(kPrompt, &CBillReadAP::AfterStatementStep);
    ApplyStatementLine(m_strText, m_StartTime, *m_pBill);
    WriteHostLine(m_File, m_strText);
    return WaitLine(&CBillReadAP::StatementLineStep);
}

AutoPilotResult CBillReadAP::AfterStatementStep()
{
    if (m_strOption != kDaily)
        return FinishStep();
    DailyMonths(*m_pBill, m_StartTime, m_nFirstMonth, m_nLastMonth);
    m_nMonth = m_nFirstMonth;
    return AskDailyStep();
}

AutoPilotResult CBillReadAP::AskDailyStep()
{
    Send("1\r");
    return SkipLine(&CBillReadAP::MonthPromptStep);
}

AutoPilotResult CBillReadAP::MonthPromptStep()
{
    if (m_strText != kPrompt)
        return AP_RUNNING;
    return SendMonthStep();
}

AutoPilotResult CBillReadAP::SendMonthStep()
{
    CString number;
    // Only the month is sent, without a year: 24012 sends "1".
    number.Format("%d\r", m_nMonth % 12 + 1);
    Send(number);
    return SkipLine(&CBillReadAP::DailyStartStep);
}

AutoPilotResult CBillReadAP::DailyStartStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, kRefusal)) {
        CString month;
        month.Format("%d月分", m_nMonth % 12 + 1);
        ErrorLog(IDS_10225, kArea, m_strUserID, month, m_strText);
        // The month moves on after the log text has used it. A refused month is not noted in the
        // record, and the next one is sent at this prompt without the "1" that AskDailyStep sends
        // after a complete list.
        if (++m_nMonth > m_nLastMonth)
            return WaitPrompt(kPrompt, &CBillReadAP::FinishStep);
        return WaitPrompt(kPrompt, &CBillReadAP::SendMonthStep);
    }
    CString marker;
    marker.Format("/)$DAY(%s%04d%02d", m_strUserID.GetString(), m_nMonth / 12, m_nMonth % 12 + 1);
    m_File.WriteMarkerLine(marker + FormatTimeStamp14(m_StartTime));
    return WaitNowStep(&CBillReadAP::DailyLineStep);
}

AutoPilotResult CBillReadAP::DailyLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (!BeginsWith(m_strText, kChoiceLine)) {
        WriteHostLine(m_File, m_strText);
        return WaitLine(&CBillReadAP::DailyLineStep);
    }
    // Noted only once the whole list has arrived, so a run broken off in the middle leaves the
    // earlier month and DailyMonths starts from there next time.
    m_pBill->m_nReserved1 = m_nMonth / 12;
    m_pBill->m_nReserved2 = m_nMonth % 12 + 1;
    if (++m_nMonth > m_nLastMonth)
        return WaitPrompt(kPrompt, &CBillReadAP::FinishStep);
    return WaitPrompt(kPrompt, &CBillReadAP::AskDailyStep);
}

AutoPilotResult CBillReadAP::FinishStep()
{
    m_File.Close();
    MarkWalked(kArea, m_strUserID);
    AddDoneItem(kArea, kArea);
    return AP_DONE;
}
