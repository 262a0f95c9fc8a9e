/*
 * Opens the connection report as a real modal dialog over chosen figures and compares the texts
 * its controls show. Show puts the figures where the application's statistics pointer leads, then
 * registers a callback that collects the texts and presses Return. That has to happen before
 * DoModal, which does not come back until the dialog is closed. The tests then look only at the
 * collected texts, by control number.
 */
#include "comm/CommReportDlg.h"
#include "app/QuilvexApp.h"
#include "comm/CommLine.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Texts = std::map<int, std::string>;

class CommReportDlgTest : public ::testing::Test {
protected:
    // The texts the dialog shows for these figures, read as a person would see them.
    Texts Show(const CCommStatistics& stats)
    {
        m_app.m_pConnectionStats = &m_stats;
        m_stats = stats;
        CDialogResponder responder;
        Texts texts;
        responder.OnHelpId(CCommReportDlg::IDD, [&](HWND dialog) {
            for (int id : {108, 122, 121, 114, 106, 115, 116, 117, 118, 119, 461, 453, 120}) {
                CString text;
                CWnd::FromHandle(GetDlgItem(dialog, id))->GetWindowText(text);
                texts[id] = text.GetString();
            }
            PressKey(VK_RETURN);
        });
        CCommReportDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return texts;
    }

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
    CCommStatistics m_stats;
};

// Received comes before sent; the row with 1000 and 500 would show a swap.
CCommStatistics Figures(DWORD ms, DWORD received, DWORD sent, DWORD overruns)
{
    CCommStatistics stats;
    stats.m_dwConnectedTime = ms;
    stats.m_dwReceivedBytes = received;
    stats.m_dwSentBytes = sent;
    stats.m_dwOverruns = overruns;
    return stats;
}

} // namespace

TEST_F(CommReportDlgTest, FiguresAreShownAsTheReportFormatsThem)
{
    const char* warning = "オーバランエラーが発生しています。ヘルプを参考に対策してください。";
    // Only the controls a row lists are compared. With no connected time there is no rate to
    // divide out, so CPS stands alone. 1500 bytes in 90.5 s give 16.6, while whole seconds would
    // give 16.7. 3000 bytes with 3 overruns make one per 1000.
    struct Case {
        CCommStatistics stats;
        Texts expected;
    } cases[] = {
        {Figures(0, 0, 0, 0),
         {{108, "0分00秒"},
          {122, "0"},
          {121, "0"},
          {114, "0"},
          {106, "CPS"},
          {116, "0 回"},
          {117, ""},
          {120, ""}}},
        {Figures(90500, 1000, 500, 0),
         {{108, "1分30秒"}, {122, "500"}, {121, "1000"}, {114, "1500"}, {106, " 16.6 CPS"}, {117, ""}}},
        {Figures(60000, 3000, 0, 3), {{116, "3 回"}, {117, "1000 ﾊﾞｲﾄに1回"}, {120, warning}}},
        // Counts past 2^31 print as the signed figures they were designed to be.
        {Figures(1000, 0x80000000u, 0, 0), {{121, "-2147483648"}}},
    };
    for (const Case& c : cases) {
        Texts shown = Show(c.stats);
        // A control that Show does not collect reads as empty here, so a new number in a row must
        // be added to the list there too.
        for (const auto& [id, text] : c.expected)
            EXPECT_EQ(shown[id], text) << "control " << id;
    }
}

TEST_F(CommReportDlgTest, NotificationCountShowsOnlyWithCommMessages)
{
    CCommStatistics stats;
    stats.m_dwNotifications = 7;
    m_app.UseCommMessage = TRUE;
    Texts on = Show(stats);
    EXPECT_EQ(on[461], "通知メッセージ");
    EXPECT_EQ(on[453], "7 回");
    // The count stays at 7, so the empty texts come from the setting and not from a zero.
    m_app.UseCommMessage = FALSE;
    Texts off = Show(stats);
    EXPECT_EQ(off[461], "");
    EXPECT_EQ(off[453], "");
}
