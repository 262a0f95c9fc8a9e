// Dialog 283: the order and the delimiter of the text output, the delimiter box only for documents
// whose files carry record separators.
#include "browser/ExportOrderDlg.h"

#include "tests/app/AppDialogTestSupport.h"

namespace {

// Checks that the order and delimiter choices of the text output dialog arrive in its two members.
// The constructor's flag decides whether the delimiter box is enabled, and the result must be
// FALSE whenever it is not, however the member was set before. The handlers click inside DoModal,
// and the members are read after it returns.
class ExportOrderDlgTest : public AppDialogTest {
protected:
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(ExportOrderDlgTest, OpensOnNumberOrderWithTheBoxUncheckedAndEnabledByTheFlag)
{
    // The flag may change only whether box 911 is enabled; the caption, the proposed order and the
    // unchecked state are the same in both rounds.
    for (BOOL enabled : {TRUE, FALSE}) {
        SCOPED_TRACE(enabled);
        m_dialogs.OnHelpId(CExportOrderDlg::IDD, [&](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), "出力の順番");
            EXPECT_EQ(IsDlgButtonChecked(dialog, 568), UINT(BST_CHECKED));
            EXPECT_EQ(IsDlgButtonChecked(dialog, 804), UINT(BST_UNCHECKED));
            EXPECT_EQ(IsDlgButtonChecked(dialog, 911), UINT(BST_UNCHECKED));
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 911)), enabled);
            ClickNow(dialog, IDOK);
        });
        CExportOrderDlg dialog(enabled);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nOrder, 0);
        EXPECT_EQ(dialog.m_bDelimiter, FALSE);
    }
}

TEST_F(ExportOrderDlgTest, ThePersonsChoicesAreTheResult)
{
    // In the last case both clicks are sent but only the one on the order button counts, as a
    // disabled box ignores its click; the result is order 1 with delimiter FALSE.
    struct Case {
        const char* name;
        BOOL enabled;
        bool clickTree;
        bool clickDelimiter;
        int order;
        BOOL delimiter;
    } cases[] = {
        {"tree order", TRUE, true, false, 1, FALSE},
        {"number order with delimiters", TRUE, false, true, 0, TRUE},
        {"tree order with delimiters", TRUE, true, true, 1, TRUE},
        {"a click on the disabled box", FALSE, true, true, 1, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.OnHelpId(CExportOrderDlg::IDD, [&](HWND dialog) {
            // Number order is already chosen on opening, so leaving out this click is what gives
            // order 0.
            if (c.clickTree)
                ClickNow(dialog, 804);
            if (c.clickDelimiter)
                ClickNow(dialog, 911);
            ClickNow(dialog, IDOK);
        });
        CExportOrderDlg dialog(c.enabled);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nOrder, c.order);
        EXPECT_EQ(dialog.m_bDelimiter, c.delimiter);
    }
}

TEST_F(ExportOrderDlgTest, CancelEndsTheCommand)
{
    m_dialogs.OnHelpId(CExportOrderDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    CExportOrderDlg dialog(TRUE);
    // The caller learns of the cancel through the return value alone.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ExportOrderDlgTest, APresetDelimiterNeverPassesADisabledBox)
{
    m_dialogs.OnHelpId(CExportOrderDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDOK); });
    // The preset TRUE contradicts the disabled box. OK must turn it into FALSE, so that a caller
    // can use the member without looking at the flag again.
    CExportOrderDlg dialog(FALSE);
    dialog.m_bDelimiter = TRUE;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_bDelimiter, FALSE);
}
