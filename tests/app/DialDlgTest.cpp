// The dial dialog: the groups and IDs with dial only last, what OK hands on, and the timer held
// off while it exists.
#include "app/DialDlg.h"

#include "autopilot/AccessPoint.h"
#include "tests/app/AppDialogTestSupport.h"

#include <memory>

namespace {

// The fixture supplies two IDs and one access point group, so the dialog has a first line to
// preselect in each list, and the ID list grows to three lines with the dial-only entry.
class DialDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        m_app.TavixID2 = "QVX00002";
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        auto* group = new CAPGroup;
        group->m_strName = "東京";
        m_app.m_pAccessPoints->m_groups.AddTail(group);
    }
};

TEST_F(DialDlgTest, TheChoiceAsATable)
{
    struct Case {
        int idLine;
        const char* id;
    } cases[] = {{-1, "QVX00001"}, {1, "QVX00002"}, {2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idLine);
        // The constructor alone raises the timer depth, before DoModal runs. The dialog goes out
        // of scope at the end of each pass, so the depth is back at 0 after the loop.
        CDialDlg dialog;
        EXPECT_EQ(m_app.m_nTimerDepth, 1);
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_DIAL, [&](HWND hwnd) {
            EXPECT_EQ(SendDlgItemMessage(hwnd, IDC_DIAL_ID, CB_GETCOUNT, 0, 0), 3);
            char last[32] = {};
            SendDlgItemMessage(hwnd, IDC_DIAL_ID, CB_GETLBTEXT, 2, LPARAM(last));
            EXPECT_STREQ(last, "(ﾀﾞｲﾔﾙのみ)");
            EXPECT_EQ(SendDlgItemMessage(hwnd, IDC_DIAL_ID, CB_GETCURSEL, 0, 0), 0);
            if (c.idLine >= 0)
                SendDlgItemMessage(hwnd, IDC_DIAL_ID, CB_SETCURSEL, WPARAM(c.idLine), 0);
            ClickNow(hwnd, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nGroup, 0);
        EXPECT_EQ(dialog.m_strId, c.id);
    }
    EXPECT_EQ(m_app.m_nTimerDepth, 0);
}

TEST_F(DialDlgTest, NoGroupGivesMinusOne)
{
    // Replacing the set drops the group added in SetUp, so OK has no group to select and hands on
    // -1.
    m_app.m_pAccessPoints = std::make_unique<CAPSet>();
    CDialDlg dialog;
    CDialogResponder dialogs;
    dialogs.OnHelpId(IDD_DIAL, [](HWND hwnd) { ClickNow(hwnd, IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nGroup, -1);
}

} // namespace
