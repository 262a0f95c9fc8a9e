// The initial walk's first page: the groups and IDs it offers, what OK hands on, and the timer held
// off while it exists.
#include "app/InitialWalk1Dlg.h"

#include "autopilot/AccessPoint.h"
#include "tests/app/AppDialogTestSupport.h"

#include <functional>
#include <memory>

namespace {

// Runs the dialog modally against an application object whose IDs and group list are set up here,
// with a responder acting as the user while DoModal blocks. The dialog holds the timer depth at 1
// from its construction until it is destroyed, and the choice is read from its members after
// DoModal returns.
class InitialWalk1DlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        m_app.TavixID3 = "QVX00003";
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
    }
    void AddGroup(const char* name)
    {
        auto* group = new CAPGroup;
        group->m_strName = name;
        m_app.m_pAccessPoints->m_groups.AddTail(group);
    }
};

TEST_F(InitialWalk1DlgTest, OffersTheGroupsAndIdsAndHandsOnTheChoice)
{
    AddGroup("東京");
    AddGroup("大阪");
    CInitialWalk1Dlg dialog;
    EXPECT_EQ(m_app.m_nTimerDepth, 1);
    CDialogResponder dialogs;
    dialogs.OnHelpId(IDD_INITIAL_WALK1, [](HWND hwnd) {
        EXPECT_EQ(ComboLines(hwnd, IDC_INITIALWALK1_GROUP), (std::vector<std::string>{"東京", "大阪"}));
        EXPECT_EQ(SendDlgItemMessage(hwnd, IDC_INITIALWALK1_GROUP, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ComboLines(hwnd, IDC_INITIALWALK1_ID), (std::vector<std::string>{"QVX00001", "QVX00003"}));
        // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the new choices count only if they
        // are read from the combos at OK.
        SendDlgItemMessage(hwnd, IDC_INITIALWALK1_GROUP, CB_SETCURSEL, 1, 0);
        SendDlgItemMessage(hwnd, IDC_INITIALWALK1_ID, CB_SETCURSEL, 1, 0);
        ClickNow(hwnd, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nGroup, 1);
    EXPECT_EQ(dialog.m_strId, "QVX00003");
}

TEST_F(InitialWalk1DlgTest, NoGroupGivesMinusOneAndTheTimerComesBack)
{
    {
        CInitialWalk1Dlg dialog;
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_INITIAL_WALK1, [](HWND hwnd) { ClickNow(hwnd, IDOK); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // With no groups the combo has no selection, which comes out as -1, while the ID still
        // defaults to the first entry.
        EXPECT_EQ(dialog.m_nGroup, -1);
        EXPECT_EQ(dialog.m_strId, "QVX00001");
    }
    EXPECT_EQ(m_app.m_nTimerDepth, 0);
}

} // namespace
