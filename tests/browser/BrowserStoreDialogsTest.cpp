// The store's document commands answered by the browser's dialogs: the marks changed and selected
// as the person chose in dialogs 250 and 251, and the string search opened on the area.
#include "browser/BrowserStoreDialogs.h"

#include "browser/ChangeMarkDlg.h"
#include "browser/SearchStringDlg.h"
#include "browser/SelectMarkedDlg.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/browser/TreeTestDoc.h"

namespace {

// Sends commands to a test document and checks the article flags that result once a dialog has
// been answered. The document reaches the dialogs through the IStoreDialogs plug point, which
// m_scope fills with m_answers while the fixture lives. m_answers is declared before m_scope
// because the scope holds its address and must be destroyed first. Rules for dialogs and boxes
// have to be registered before Command is called.
class BrowserStoreDialogsTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_doc.m_bAutoDelete = FALSE;
        // Only the article at index 1 carries kChecked, which is what makes the count in the
        // selection test exactly 1.
        m_doc.SetRecords({{CArticleDoc::kTextPresent, 0, 0, "a", "a"},
                          {CArticleDoc::kTextPresent | CArticleDoc::kChecked, 0, 0, "b", "b"},
                          {CArticleDoc::kTextPresent, 0, 0, "c", "c"}});
    }
    void Command(UINT id) { m_doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

    CBrowserStoreDialogs m_answers;
    CPlugPointScope<IStoreDialogs> m_scope{&m_answers};
    CTreeTestDoc m_doc;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(BrowserStoreDialogsTest, ChangeMarksAppliesTheChosenActionToTheChosenArticles)
{
    m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 359); // unread
        ClickNow(dialog, 747); // every article
        ClickNow(dialog, IDOK);
    });
    Command(CArticleDoc::kCmdChangeMarks);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_doc.Flags(i) & CArticleDoc::kUnread) << i;

    // The second round picks another action for every article but cancels; article 0 must keep the
    // unread flag that the first round gave it.
    m_dialogs.OnHelpId(CChangeMarkDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 751);
        ClickNow(dialog, 747);
        ClickNow(dialog, IDCANCEL);
    });
    Command(CArticleDoc::kCmdChangeMarks);
    EXPECT_TRUE(m_doc.Flags(0) & CArticleDoc::kUnread);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(BrowserStoreDialogsTest, SelectMarkedSelectsWhatCarriesTheMarkAndSaysHowMany)
{
    // The browse mode decides which mark the dialog proposes, so the handler below can press OK
    // without choosing one.
    m_app.ViewMode[0] = 3;
    m_dialogs.OnHelpId(CSelectMarkedDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 807), UINT(BST_CHECKED)); // the browse mode's mark
        ClickNow(dialog, IDOK);
    });
    // The count is reported in a message box after the dialog has closed, so it needs a rule of
    // its own.
    m_boxes.OnHelpId(IDS_10158, IDOK);
    Command(CArticleDoc::kCmdSelectMarked);
    EXPECT_FALSE(m_doc.Flags(0) & CArticleDoc::kSelected);
    EXPECT_TRUE(m_doc.Flags(1) & CArticleDoc::kSelected);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(std::string(m_boxes.Shown()[0].text), "1 個のアーティクルが選択されています。");
}

TEST_F(BrowserStoreDialogsTest, TheSearchCommandOpensTheSearchDialogOnTheArea)
{
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    Command(CArticleDoc::kCmdSearchText);
    // No flag changes when the search is cancelled; the used-up rule is the only sign that the
    // dialog opened.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    // No title window is active: no selected text to start with.
    EXPECT_EQ(m_answers.GetActiveTitleText(&m_doc), "");
}
