// The timer dialog driven as a person drives it: the group and IDs it opens with, the timer's ID
// list filled from the enabled IDs, its refusals in order, what OK takes over and what Cancel leaves.
#include "app/TimerDlg.h"

#include "autopilot/AccessPoint.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/StringListItems.h"

#include <functional>
#include <memory>

namespace {

// Sets up three IDs, the second one disabled, and two groups. In the dialog they appear as rows 0
// to 2 of the ID list and rows 0 and 1 of the group box, which are the numbers the tests compare.
class TimerDlgTest : public AppDialogTest {
protected:
    // Builds a new group set each time instead of adding to the old one, so it can be called again
    // in the middle of a test. The refusal table does this to get the groups back after a row that
    // emptied them.
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        m_app.Enabled = TRUE;
        m_app.TavixID2 = "QVX00002";
        m_app.Enabled2 = FALSE;
        m_app.TavixID3 = "QVX00003";
        m_app.Enabled3 = TRUE;
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        for (const char* name : {"東京", "大阪"}) {
            auto* group = new CAPGroup;
            group->m_strName = name;
            m_app.m_pAccessPoints->m_groups.AddTail(group);
        }
    }
    // DoModal does not return while the dialog is open, so the steps are registered beforehand and
    // run from inside it. They have to end the dialog themselves, with OK or Cancel. The
    // unused-rule check proves that the dialog came up and the steps ran.
    int Run(CTimerDlg& dialog, const std::function<void(HWND)>& act)
    {
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_TIMER, [&](HWND hwnd) { act(hwnd); });
        const int result = int(dialog.DoModal());
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        return result;
    }
    static std::vector<int> SelectedIds(HWND hwnd)
    {
        std::vector<int> rows;
        const int count = int(SendDlgItemMessage(hwnd, IDC_TIMER_IDS, LB_GETCOUNT, 0, 0));
        // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and LB_ERR,
        // a negative value, on failure. Only the first case counts.
        for (int row = 0; row < count; ++row)
            if (SendDlgItemMessage(hwnd, IDC_TIMER_IDS, LB_GETSEL, WPARAM(row), 0) > 0)
                rows.push_back(row);
        return rows;
    }
    static int GroupSelected(HWND hwnd) { return int(SendDlgItemMessage(hwnd, IDC_TIMER_GROUP, CB_GETCURSEL, 0, 0)); }

    // The dialog gets a pointer to this list and changes it in place, so the tests read the
    // outcome here and not from the dialog.
    CStringList m_ids;
};

TEST_F(TimerDlgTest, AnEmptyTimerListTakesTheEnabledIdsEvenOnCancel)
{
    CTimerDlg dialog;
    dialog.m_pIdList = &m_ids;
    dialog.m_strGroupName = "大阪";
    EXPECT_EQ(Run(dialog, [](HWND hwnd) {
        EXPECT_EQ(ListBoxLines(hwnd, IDC_TIMER_IDS), (std::vector<std::string>{"QVX00001", "QVX00002", "QVX00003"}));
        // The disabled QVX00002 is shown in row 1 but not selected; the enabled IDs are rows 0 and
        // 2.
        EXPECT_EQ(SelectedIds(hwnd), (std::vector<int>{0, 2}));
        EXPECT_EQ(GroupSelected(hwnd), 1);
        const std::string free = ControlText(hwnd, IDC_TIMER_FREETEXT);
        // Only the end of the text is compared, since the free space in front of it differs
        // between machines.
        EXPECT_EQ(free.substr(free.size() - std::string(" MB 空き").size()), " MB 空き");
        ClickNow(hwnd, IDCANCEL);
    }), IDCANCEL);
    EXPECT_EQ(Items(m_ids), (std::vector<std::string>{"QVX00001", "QVX00003"}));
}

TEST_F(TimerDlgTest, OnlyTheTimersIdsAreSelectedAndAnUnknownGroupGivesTheFirst)
{
    // The one listed ID is the disabled one. It is still selected, because a list that is not
    // empty decides the selection by itself and the enabled flags are not consulted.
    Fill(m_ids, {"QVX00002"});
    CTimerDlg dialog;
    dialog.m_pIdList = &m_ids;
    dialog.m_strGroupName = "名古屋";
    Run(dialog, [](HWND hwnd) {
        EXPECT_EQ(SelectedIds(hwnd), std::vector<int>{1});
        EXPECT_EQ(GroupSelected(hwnd), 0);
        ClickNow(hwnd, IDCANCEL);
    });
    EXPECT_EQ(Items(m_ids), std::vector<std::string>{"QVX00002"});
}

// Each row spoils one input and names the message that must refuse it. The time selection runs
// from the spot where reading failed to the end: "24:00" gives 2 to 5, because the hour is already
// out of range, and "7:30 a" gives 5 to 6.
TEST_F(TimerDlgTest, TheRefusalsAsATable)
{
    struct Case {
        const char* times;
        BOOL everyDay;
        bool groups;
        bool ids;
        UINT message;
        int selectionStart; // of the times, -1: not looked at
    } cases[] = {
        {"7:30 19:00", FALSE, true, true, IDS_10298, -1},
        {"24:00", TRUE, true, true, IDS_10299, 2},
        {"7:30 a", TRUE, true, true, IDS_10299, 5},
        {"", TRUE, true, true, IDS_10299, 0},
        {"7:30", FALSE, false, true, IDS_10022, -1},
        {"7:30", FALSE, true, false, IDS_10200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        if (!c.groups)
            m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        // NOSUCHID matches none of the three IDs, so no row is selected. The list is still not
        // empty, which keeps the dialog from filling it with the enabled IDs.
        Fill(m_ids, {c.ids ? "QVX00001" : "NOSUCHID"});
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.message, IDOK);
        CTimerDlg dialog;
        dialog.m_pIdList = &m_ids;
        dialog.m_strTimes = c.times;
        dialog.m_bEveryDay = c.everyDay;
        EXPECT_EQ(Run(dialog, [&](HWND hwnd) {
            ClickNow(hwnd, IDOK);
            EXPECT_TRUE(IsWindowVisible(hwnd)); // stays open
            if (c.selectionStart >= 0) {
                DWORD start = 0, end = 0;
                SendDlgItemMessage(hwnd, IDC_TIMER_TIMES, EM_GETSEL, WPARAM(&start), LPARAM(&end));
                EXPECT_EQ(int(start), c.selectionStart);
                EXPECT_EQ(end, std::string(c.times).size());
                EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, IDC_TIMER_TIMES));
            }
            // The refused OK has left the dialog open, so Cancel is needed to let DoModal return.
            ClickNow(hwnd, IDCANCEL);
        }), IDCANCEL);
        EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{c.message});
        SetUp();
    }
}

TEST_F(TimerDlgTest, OkTakesEveryFieldAndReplacesTheIdList)
{
    Fill(m_ids, {"QVX00001"});
    CTimerDlg dialog;
    dialog.m_pIdList = &m_ids;
    dialog.m_strGroupName = "東京";
    EXPECT_EQ(Run(dialog, [](HWND hwnd) {
        TypeInto(hwnd, IDC_TIMER_TIMES, "7:30 19:00");
        TypeInto(hwnd, IDC_TIMER_FREEMIN, "12.5");
        ClickNow(hwnd, IDC_TIMER_EVERYDAY);
        ClickNow(hwnd, IDC_TIMER_MAIL);
        ClickNow(hwnd, IDC_TIMER_WALK);
        // Row 0 is already selected because QVX00001 is in the list. Adding row 2 gives the two
        // IDs expected at the end.
        SendDlgItemMessage(hwnd, IDC_TIMER_IDS, LB_SETSEL, TRUE, 2);
        // CB_SETCURSEL sends no selection-change notification, so the new group can reach the
        // dialog's field only by being read from the control on OK.
        SendDlgItemMessage(hwnd, IDC_TIMER_GROUP, CB_SETCURSEL, 1, 0);
        ClickNow(hwnd, IDOK);
    }), IDOK);
    EXPECT_EQ(dialog.m_strTimes, "7:30 19:00");
    EXPECT_DOUBLE_EQ(dialog.m_dFreeMinimum, 12.5);
    EXPECT_TRUE(dialog.m_bEveryDay);
    EXPECT_TRUE(dialog.m_bMail);
    // The two boxes that were not clicked must stay off, which shows that no check box is tied to
    // another one's field.
    EXPECT_FALSE(dialog.m_bReservations);
    EXPECT_TRUE(dialog.m_bWalk);
    EXPECT_FALSE(dialog.m_bClearNewMarks);
    EXPECT_EQ(dialog.m_strGroupName, "大阪");
    EXPECT_EQ(Items(m_ids), (std::vector<std::string>{"QVX00001", "QVX00003"}));
}

TEST_F(TimerDlgTest, CancelTakesNothingAndTheTimerWaitsWhileItExists)
{
    CTimerDlg dialog;
    // The depth is already 1 before DoModal, so constructing the dialog raises it. A raised depth
    // holds back the timed access.
    EXPECT_EQ(m_app.m_nTimerDepth, 1);
    dialog.m_pIdList = &m_ids;
    dialog.m_strTimes = "6:00";
    Run(dialog, [](HWND hwnd) {
        TypeInto(hwnd, IDC_TIMER_TIMES, "7:00");
        ClickNow(hwnd, IDC_TIMER_MAIL);
        ClickNow(hwnd, IDCANCEL);
    });
    EXPECT_EQ(dialog.m_strTimes, "6:00");
    EXPECT_FALSE(dialog.m_bMail);
}

} // namespace
