/*
 * Fills the dialog's controls once from the application's connection statistics, or from a zeroed
 * set when there is no application or no statistics object. ShowFigures formats each figure and
 * hands it to SetValue by control id. The figures are not refreshed while the dialog stays open.
 */
#include "comm/CommReportDlg.h"
#include "app/QuilvexApp.h"
#include "comm/CommLine.h"

namespace {

CString Formatted(const char* format, LONG value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

CCommReportDlg::CCommReportDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CCommReportDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    CQuilvexApp* app = GetQuilvexApp();
    // Before the first connection the figures are all zero.
    static const CCommStatistics kNone;
    ShowFigures(app != nullptr && app->m_pConnectionStats != nullptr ? *app->m_pConnectionStats : kNone);
    return result;
}

void CCommReportDlg::ShowFigures(const CCommStatistics& stats)
{
    const LONG connected = LONG(stats.m_dwConnectedTime);
    CString time;
    // Milliseconds to minutes and seconds: 125000 gives 2 and 05.
    time.Format("%ld分%02ld秒", connected / 60000, (connected / 1000) % 60);
    SetValue(108, time);
    SetValue(122, Formatted("%ld", LONG(stats.m_dwSentBytes)));
    SetValue(121, Formatted("%ld", LONG(stats.m_dwReceivedBytes)));
    const DWORD total = stats.m_dwReceivedBytes + stats.m_dwSentBytes;
    SetValue(114, Formatted("%ld", LONG(total)));
    CString rate = "CPS";
    // Both directions count towards the rate: 30000 bytes in 15000 ms show 2000.0 CPS. With no
    // connected time only the unit is shown, which avoids dividing by zero.
    if (stats.m_dwConnectedTime != 0)
        rate.Format("%5.1f CPS", double(total) / double(stats.m_dwConnectedTime) * 1000.0);
    SetValue(106, rate);
    SetValue(115, Formatted("%ld 回", LONG(stats.m_dwFramingErrors)));
    SetValue(116, Formatted("%ld 回", LONG(stats.m_dwOverruns)));
    // Average received bytes per overrun, rounded down; blank without overruns, where the division
    // would fail.
    SetValue(117, stats.m_dwOverruns != 0
                      ? Formatted("%ld ﾊﾞｲﾄに1回", LONG(stats.m_dwReceivedBytes / stats.m_dwOverruns))
                      : CString());
    SetValue(118, Formatted("%ld 回", LONG(stats.m_dwReceiveOverflows)));
    SetValue(119, Formatted("%ld 回", LONG(stats.m_dwSendOverflows)));
    const CQuilvexApp* app = GetQuilvexApp();
    if (app != nullptr && app->UseCommMessage) {
        SetValue(453, Formatted("%ld 回", LONG(stats.m_dwNotifications)));
    } else {
        SetValue(461, CString());
        SetValue(453, CString());
    }
    SetValue(120, stats.m_dwOverruns != 0
                      ? CString("オーバランエラーが発生しています。ヘルプを参考に対策してください。")
                      : CString());
}

void CCommReportDlg::SetValue(int id, const CString& text)
{
    // An id without a control in the dialog is skipped.
    if (CWnd* control = GetDlgItem(id))
        control->SetWindowText(text);
}
