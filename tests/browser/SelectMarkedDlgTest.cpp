// Dialog 251: the mark preselected by the browse mode, and the choices a person makes in it.
#include "browser/SelectMarkedDlg.h"

#include "tests/app/AppDialogTestSupport.h"

namespace {

// The position in this table is the mark's number, so 807 at position 3 stands for mark 3. The
// first ID is out of line with the others, which rules out counting up from a base ID.
constexpr int kMarkIds[] = {568, 804, 806, 807, 808};

class SelectMarkedDlgTest : public AppDialogTest {
protected:
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};

// The mark button checked, -1 for none.
int CheckedMark(HWND dialog)
{
    // A second checked button turns the result into -2, and it stays there. Buttons 0 and 2
    // together give 0 and then -2, so a broken radio group never passes for a valid mark.
    int checked = -1;
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(dialog, kMarkIds[i]) == BST_CHECKED)
            checked = checked == -1 ? i : -2;
    return checked;
}

} // namespace

TEST_F(SelectMarkedDlgTest, TheBrowseModePreselectsItsMark)
{
    struct Case {
        int browseMode;
        // The modes 5 and -1 lie outside the five marks and must leave every button clear.
        int checked;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browseMode);
        // The rule has to be in place before DoModal, which does not return until the dialog has
        // closed. Capturing c by reference works because the lambda runs inside the same pass of
        // the loop.
        m_dialogs.OnHelpId(CSelectMarkedDlg::IDD, [&](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), "マークされたアーティクルの選択");
            EXPECT_EQ(CheckedMark(dialog), c.checked);
            EXPECT_EQ(IsDlgButtonChecked(dialog, 749), UINT(BST_UNCHECKED));
            EXPECT_EQ(IsDlgButtonChecked(dialog, 750), UINT(BST_UNCHECKED));
            ClickNow(dialog, IDCANCEL);
        });
        CSelectMarkedDlg dialog(c.browseMode);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // No rule left over proves that the dialog really opened for each case. Without this, the
    // checks inside the lambda could be skipped unnoticed.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(SelectMarkedDlgTest, ThePersonsChoicesAreTheResult)
{
    struct Case {
        const char* name;
        // -1 clicks no mark, so the preselected 3 has to come back as the result.
        int clickMark;
        bool clickUnmarked;
        bool clickAdd;
        int mark;
        BOOL unmarked;
        BOOL add;
    } cases[] = {
        {"as preselected", -1, false, false, 3, FALSE, FALSE},
        {"unread, unmarked", 0, true, false, 0, TRUE, FALSE},
        {"new, added", 1, false, true, 1, FALSE, TRUE},
        {"found, both boxes", 2, true, true, 2, TRUE, TRUE},
        {"saved", 4, false, false, 4, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.OnHelpId(CSelectMarkedDlg::IDD, [&](HWND dialog) {
            if (c.clickMark >= 0)
                ClickNow(dialog, kMarkIds[c.clickMark]);
            if (c.clickUnmarked)
                ClickNow(dialog, 749);
            if (c.clickAdd)
                ClickNow(dialog, 750);
            // Read before OK, while the buttons still exist. Clicking mark 0 must also clear the
            // preselected 3, or CheckedMark gives -2.
            EXPECT_EQ(CheckedMark(dialog), c.mark);
            ClickNow(dialog, IDOK);
        });
        CSelectMarkedDlg dialog(3);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nMark, c.mark);
        EXPECT_EQ(dialog.m_bSelectUnmarked, c.unmarked);
        EXPECT_EQ(dialog.m_bAddToSelection, c.add);
    }
}

TEST_F(SelectMarkedDlgTest, OkWithoutAMarkAsksForOneAndStaysOpen)
{
    m_boxes.OnMessage(AFX_IDP_PARSE_RADIO_BUTTON, IDOK);
    m_dialogs.OnHelpId(CSelectMarkedDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 749);
        ClickNow(dialog, IDOK);
        // The first OK finds no mark, so the dialog must still be there for the second attempt.
        // The tick in 749 made before it has to survive as well.
        EXPECT_TRUE(IsWindow(dialog));
        ClickNow(dialog, 807);
        ClickNow(dialog, IDOK);
    });
    // 7 is no mark, so the dialog opens with none checked.
    CSelectMarkedDlg dialog(7);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(MessageIds(m_boxes), std::vector<UINT>{AFX_IDP_PARSE_RADIO_BUTTON});
    EXPECT_EQ(dialog.m_nMark, 3);
    EXPECT_EQ(dialog.m_bSelectUnmarked, TRUE);
}

TEST_F(SelectMarkedDlgTest, AskGivesTheChoicesOnOkOnly)
{
    m_dialogs.OnHelpId(CSelectMarkedDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(CheckedMark(dialog), 2);
        ClickNow(dialog, 750);
        ClickNow(dialog, IDOK);
    });
    int mark = -1;
    // unmarked and add start as the opposite of what is expected, so the test fails if Ask leaves
    // either one unwritten.
    BOOL unmarked = TRUE, add = FALSE;
    ASSERT_TRUE(CSelectMarkedDlg::Ask(2, mark, unmarked, add));
    EXPECT_EQ(mark, 2);
    EXPECT_EQ(unmarked, FALSE);
    EXPECT_EQ(add, TRUE);

    m_dialogs.OnHelpId(CSelectMarkedDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    // A cancelled dialog must not touch the outputs. It was opened with mark 0, so a stray write
    // would turn the 2 from the first call into 0.
    EXPECT_FALSE(CSelectMarkedDlg::Ask(0, mark, unmarked, add));
    EXPECT_EQ(mark, 2);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}
