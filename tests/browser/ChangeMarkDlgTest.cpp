// Dialog 250: the action and the articles it applies to, as a person chooses them.
#include "browser/ChangeMarkDlg.h"

#include "tests/app/AppDialogTestSupport.h"

namespace {

// Checks how radio buttons turn into the action and target numbers of the mark dialog, both
// through its members and through the static Ask. A button's position in this array is its action
// number, so 751 is 0 and 460 is 6; the order must follow the dialog's own numbering. The tests
// set rules first and then run the dialog modally, reading the members after it returns.
constexpr int kActionIds[] = {751, 359, 752, 753, 754, 137, 460};
// Again the position is the value: 746 gives target 0, the selected articles, and 747 gives target
// 1, every article.
constexpr int kTargetIds[] = {746, 747};

class ChangeMarkDlgTest : public AppDialogTest {
protected:
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(ChangeMarkDlgTest, OpensOnReadForTheSelectedArticles)
{
    m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "マークの変更");
        // Testing all seven buttons, and not just 751, shows that exactly one of the group is on.
        for (int id : kActionIds)
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), UINT(id == 751 ? BST_CHECKED : BST_UNCHECKED)) << id;
        EXPECT_EQ(IsDlgButtonChecked(dialog, 746), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 747), UINT(BST_UNCHECKED));
        EXPECT_EQ(ControlText(dialog, 460), "新規でなくする");
        ClickNow(dialog, IDOK);
    });
    CChangeMarkDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nAction, 0);
    EXPECT_EQ(dialog.m_nTarget, 0);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ChangeMarkDlgTest, EveryActionAndTargetIsTheResult)
{
    // Seven actions by two targets make 14 openings, each with a new dialog object so that no
    // choice carries over. Action 4 with target 1, for example, clicks 754 and 747.
    for (int action = 0; action < 7; ++action) {
        for (int target = 0; target < 2; ++target) {
            SCOPED_TRACE(testing::Message() << "action " << action << " target " << target);
            m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [&](HWND dialog) {
                ClickNow(dialog, kActionIds[action]);
                ClickNow(dialog, kTargetIds[target]);
                ClickNow(dialog, IDOK);
            });
            CChangeMarkDlg dialog;
            ASSERT_EQ(dialog.DoModal(), IDOK);
            EXPECT_EQ(dialog.m_nAction, action);
            EXPECT_EQ(dialog.m_nTarget, target);
        }
    }
}

TEST_F(ChangeMarkDlgTest, CancelKeepsThePresets)
{
    m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [](HWND dialog) {
        // The preset action 4 must show as kActionIds[4], which is 754. The click on 359 then
        // changes only the control, since Cancel does not copy it to the member.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 754), UINT(BST_CHECKED));
        ClickNow(dialog, 359);
        ClickNow(dialog, IDCANCEL);
    });
    CChangeMarkDlg dialog;
    dialog.m_nAction = 4;
    dialog.m_nTarget = 1;
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_nAction, 4);
    EXPECT_EQ(dialog.m_nTarget, 1);
}

TEST_F(ChangeMarkDlgTest, AskGivesTheActionAndWhetherEveryArticleIsMeant)
{
    m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 753);
        ClickNow(dialog, 747);
        ClickNow(dialog, IDOK);
    });
    // Both start values differ from the expected results, so the checks pass only if Ask has
    // written both.
    int action = -1;
    BOOL all = FALSE;
    ASSERT_TRUE(CChangeMarkDlg::Ask(action, all));
    EXPECT_EQ(action, 3);
    EXPECT_EQ(all, TRUE);

    // Button 137 would give action 5; after Cancel the caller's variable must still hold the 3
    // from the first call.
    m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 137);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_FALSE(CChangeMarkDlg::Ask(action, all));
    EXPECT_EQ(action, 3);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}
