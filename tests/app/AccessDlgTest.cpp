// The access dialog driven as a person drives it: the enabled IDs preselected, the charge texts,
// the refusal without an ID, what "ｱｸｾｽ" and "閉じる" hand back, and the timer held off.
#include "app/AccessDlg.h"

#include "autopilot/AccessPoint.h"
#include "platform/os/DiskSpace.h"
#include "store/BillList.h"
#include "tests/app/AppDialogTestSupport.h"

#include <functional>
#include <memory>

namespace {

// These tests run the access dialog on two IDs, the second one enabled, and two groups, with an
// empty bill list. A test sets the dialog's members, lets Run answer it with a callback that plays
// the user, and then reads the same members and the ID array the dialog was pointed at. OK hands
// back the chosen IDs, the group and the flags; closing hands back the flags and the threshold.
// The dialog object itself holds the timer off from its construction to its destruction.
class AccessDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        m_app.Enabled = FALSE;
        m_app.TavixID2 = "QVX00002";
        m_app.Enabled2 = TRUE;
        m_app.m_pBillList = std::make_unique<CBillList>();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        for (const char* name : {"東京", "大阪"}) {
            auto* group = new CAPGroup;
            group->m_strName = name;
            m_app.m_pAccessPoints->m_groups.AddTail(group);
        }
    }
    int Run(CAccessDlg& dialog, const std::function<void(HWND)>& act)
    {
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_ACCESS, [&](HWND hwnd) { act(hwnd); });
        // The caller owns the dialog, so it can set the members before this call and still read
        // them after the window has gone.
        const int result = int(dialog.DoModal());
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        return result;
    }
    static std::vector<int> SelectedIds(HWND hwnd)
    {
        std::vector<int> rows;
        const int count = int(SendDlgItemMessage(hwnd, IDC_ACCESS_IDS, LB_GETCOUNT, 0, 0));
        for (int row = 0; row < count; ++row)
            if (SendDlgItemMessage(hwnd, IDC_ACCESS_IDS, LB_GETSEL, WPARAM(row), 0) > 0)
                rows.push_back(row);
        return rows;
    }
    CStringArray m_ids;
};

TEST_F(AccessDlgTest, OnlyTheEnabledIdsArePreselectedAndAccessHandsTheChoiceBack)
{
    CAccessDlg dialog;
    // The timer is held off as soon as the object exists, before DoModal.
    EXPECT_EQ(m_app.m_nTimerDepth, 1);
    dialog.m_pUserIds = &m_ids;
    dialog.m_bWalk = dialog.m_bMail = TRUE;
    dialog.m_dThreshold = 5;
    EXPECT_EQ(Run(dialog, [](HWND hwnd) {
        EXPECT_EQ(ListBoxLines(hwnd, IDC_ACCESS_IDS), (std::vector<std::string>{"QVX00001", "QVX00002"}));
        EXPECT_EQ(SelectedIds(hwnd), std::vector<int>{1});
        EXPECT_EQ(SendDlgItemMessage(hwnd, IDC_ACCESS_GROUP, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ControlText(hwnd, IDC_ACCESS_COUNT), "0回");
        EXPECT_EQ(ControlText(hwnd, IDC_ACCESS_MINUTES), "0分");
        EXPECT_EQ(ControlText(hwnd, IDC_ACCESS_CHARGE), "\\0"); // the yen sign of the CP932 fonts
        EXPECT_EQ(ControlText(hwnd, IDC_ACCESS_FORECAST_CHARGE), "\\0");
        // Row 0 is added to the preselected row 1 and does not replace it, so both IDs are handed
        // back, in the list's order.
        SendDlgItemMessage(hwnd, IDC_ACCESS_IDS, LB_SETSEL, TRUE, 0);
        SendDlgItemMessage(hwnd, IDC_ACCESS_GROUP, CB_SETCURSEL, 1, 0);
        // The two clicks go opposite ways: hang-up is switched on, and walk, preset to TRUE, is
        // switched off. Mail is not clicked and keeps its TRUE.
        ClickNow(hwnd, IDC_ACCESS_HANGUP);
        ClickNow(hwnd, IDC_ACCESS_WALK);
        ClickNow(hwnd, IDOK);
    }), IDOK);
    ASSERT_EQ(m_ids.GetSize(), 2);
    EXPECT_EQ(m_ids[0], "QVX00001");
    EXPECT_EQ(m_ids[1], "QVX00002");
    EXPECT_EQ(dialog.m_nGroup, 1);
    EXPECT_FALSE(dialog.m_bWalk);
    EXPECT_TRUE(dialog.m_bMail);
    EXPECT_TRUE(dialog.m_bHangUp);
    EXPECT_FALSE(dialog.m_bReservations);
}

TEST_F(AccessDlgTest, TheFreeSpaceIsCutToATenthOfAMegabyteNeverRounded)
{
    // Two sizes tell cutting from rounding: 5347737 bytes would round up to 5.1 and 1048575 to
    // 1.0, but they must show as 5.0 and 0.9.
    struct Case {
        ULONGLONG bytes;
        const char* text;
    } cases[] = {
        {5366611, "5.1 MB 空き"}, // 5.118 MB
        {5347737, "5.0 MB 空き"}, // 5.0999 MB
        {1048575, "0.9 MB 空き"},
        {0, "0.0 MB 空き"},
    };
    for (const Case& c : cases) {
        SetDiskSpaceSeam([&](const char*, ULONGLONG* available, ULONGLONG*, ULONGLONG*) {
            if (available)
                *available = c.bytes;
            return TRUE;
        });
        CAccessDlg dialog;
        dialog.m_pUserIds = &m_ids;
        Run(dialog, [&](HWND hwnd) {
            EXPECT_EQ(ControlText(hwnd, IDC_ACCESS_FREETEXT), c.text) << c.bytes;
            ClickNow(hwnd, IDCANCEL);
        });
    }
    // The replacement refers to the loop's current case, so it must not stay in force after the
    // test.
    SetDiskSpaceSeam({});
}

TEST_F(AccessDlgTest, NoIdCannotBeConfirmed)
{
    // With the second ID off as well, nothing is preselected and OK has no ID to work with.
    m_app.Enabled2 = FALSE;
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10200, IDOK);
    CAccessDlg dialog;
    dialog.m_pUserIds = &m_ids;
    EXPECT_EQ(Run(dialog, [](HWND hwnd) {
        EXPECT_TRUE(SelectedIds(hwnd).empty());
        ClickNow(hwnd, IDOK);
        // The refusal leaves the dialog open, so the user can still choose an ID or close it.
        EXPECT_TRUE(IsWindowVisible(hwnd));
        ClickNow(hwnd, IDCANCEL);
    }), IDCANCEL);
    EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{IDS_10200});
    // The group is still -1: neither the refused OK nor the Cancel wrote a choice back.
    EXPECT_EQ(dialog.m_nGroup, -1);
}

TEST_F(AccessDlgTest, CloseHandsBackTheFlagsAndTheThresholdOnly)
{
    {
        // The inner block ends the dialog's life before the timer depth is checked, since the
        // depth drops to 0 on destruction and not on closing.
        CAccessDlg dialog;
        dialog.m_pUserIds = &m_ids;
        dialog.m_dThreshold = 5;
        EXPECT_EQ(Run(dialog, [](HWND hwnd) {
            // The fraction must survive: 12.5 comes back as typed, even though the dialog is
            // closed without OK.
            TypeInto(hwnd, IDC_ACCESS_THRESHOLD, "12.5");
            ClickNow(hwnd, IDC_ACCESS_RESERVATIONS);
            ClickNow(hwnd, IDCANCEL);
        }), IDCANCEL);
        EXPECT_DOUBLE_EQ(dialog.m_dThreshold, 12.5);
        EXPECT_TRUE(dialog.m_bReservations);
        EXPECT_EQ(dialog.m_nGroup, -1);
        EXPECT_EQ(m_ids.GetSize(), 0);
    }
    EXPECT_EQ(m_app.m_nTimerDepth, 0);
}

} // namespace
