// Dialog 257: the article number typed, refused outside 1..65535 with the class library's prompts
// while the dialog stays open, and the preset taken from the selected text.
#include "browser/ArticleNumberDlg.h"

#include "tests/app/AppDialogTestSupport.h"
#include "tests/browser/TitleWindowFixture.h"
#include <climits>

namespace {

class ArticleNumberDlgTest : public AppDialogTest {
protected:
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    // DoModal returns only when the dialog has closed, so the typing and the checks are registered
    // beforehand and run against the open dialog.
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(ArticleNumberDlgTest, ShowsThePresetAndGivesTheTypedNumber)
{
    m_dialogs.OnHelpId(CArticleNumberDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "アーティクルの指定");
        EXPECT_EQ(ControlText(dialog, 159), "123");
        // The typed text replaces the preset instead of being added to it: 123 becomes 4711, not
        // 1234711.
        TypeInto(dialog, 159, "4711");
        ClickNow(dialog, IDOK);
    });
    CArticleNumberDlg dialog;
    dialog.m_nNumber = 123;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nNumber, 4711);
    // Shows that the callback, and the checks in it, really ran.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ArticleNumberDlgTest, ANumberOutsideTheRangeIsRefusedAndTheDialogStaysOpen)
{
    // The cases take both ends of the range and the first number beyond each. Text that is no
    // whole number, such as "12a" or an empty field, gets the parse prompt, not the range prompt.
    struct Case {
        const char* typed;
        UINT helpId; // of the box shown; 0 when the number is taken
        // Looked at only when the number is taken; refused cases end with 77 instead.
        int number;
    } cases[] = {
        {"1", 0, 1},
        {"65535", 0, 65535},
        {"0", AFX_IDP_PARSE_INT_RANGE, 0},
        {"65536", AFX_IDP_PARSE_INT_RANGE, 0},
        {"-3", AFX_IDP_PARSE_INT_RANGE, 0},
        {"12a", AFX_IDP_PARSE_INT, 0},
        {"", AFX_IDP_PARSE_INT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> texts;
        // A fresh responder for each case, so its count of shown boxes starts at zero.
        CMessageBoxResponder boxes;
        if (c.helpId)
            boxes.OnHelpId(c.helpId, [&](const MessageBoxRequest& request) {
                texts.push_back(std::string(request.text));
                return IDOK;
            });
        bool stayedOpen = false;
        // The callback writes to locals of this loop pass by reference; that holds because it runs
        // inside the DoModal call below.
        m_dialogs.OnHelpId(CArticleNumberDlg::IDD, [&](HWND dialog) {
            TypeInto(dialog, 159, c.typed);
            ClickNow(dialog, IDOK);
            // An accepted number has already ended the dialog, so nothing more may be typed into
            // it.
            if (!c.helpId)
                return;
            stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            // A valid number is the way out after a refusal; without it the modal loop would not
            // end. For "0" the course is: range box, dialog still open, 77 typed, IDOK, m_nNumber
            // 77, one box shown.
            TypeInto(dialog, 159, "77");
            ClickNow(dialog, IDOK);
        });
        CArticleNumberDlg dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nNumber, c.helpId ? 77 : c.number);
        EXPECT_EQ(int(boxes.Shown().size()), c.helpId ? 1 : 0);
        if (c.helpId) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(boxes.UnusedRules(), 0);
        }
        if (c.helpId == AFX_IDP_PARSE_INT_RANGE) {
            EXPECT_EQ(texts, std::vector<std::string>{"1 から 65535 までの整数を入力してください。"});
        }
    }
}

TEST_F(ArticleNumberDlgTest, TheNumberOfASelectedText)
{
    // Leading blanks are skipped and digits are read up to the first other character, so "7 of 9"
    // gives 7 and "#12" gives 0. Full-width digits do not count as digits. The dialog's range is
    // not applied here, so -5 comes through, and overflow is held to INT_MAX or -INT_MAX, not
    // INT_MIN.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"123", 123},
        {"  42\r\n", 42},
        {"#12", 0},
        {"", 0},
        {"7 of 9", 7},
        {"00065535", 65535},
        {"-5", -5},
        {"99999999999999", INT_MAX},
        {"-99999999999999", -INT_MAX},
        {"１２", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CArticleNumberDlg::NumberOfText(c.text), c.number) << c.text;
}

TEST_F(ArticleNumberDlgTest, WithoutAnActiveTitleWindowThePresetIsZero)
{
    // A null document is allowed and gives 0, the same value as text without a number.
    EXPECT_EQ(CArticleNumberDlg::GetPresetNumber(nullptr), 0);
}

TEST_F(ArticleNumberDlgTest, AskOutsideATitleWindowStartsAtZero)
{
    m_dialogs.OnHelpId(CArticleNumberDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, 159), "0");
        TypeInto(dialog, 159, "5");
        ClickNow(dialog, IDOK);
    });
    // Starts at -1, unlike the "0" the dialog shows, so the test proves that Ask takes its preset
    // from the document and not from the caller's variable.
    int number = -1;
    ASSERT_TRUE(CArticleNumberDlg::Ask(nullptr, number));
    EXPECT_EQ(number, 5);
    m_dialogs.OnHelpId(CArticleNumberDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    EXPECT_FALSE(CArticleNumberDlg::Ask(nullptr, number));
    // After a cancel the caller's number is left as it was.
    EXPECT_EQ(number, 5);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

namespace {

// The preset as the room and library documents take it: from the text pane of their own window
// while it is the active one.
class ArticleNumberPresetTest : public TitleWindowTest {
protected:
    CTreeTestDoc* OpenWithSelectedText(const char* text)
    {
        CTreeTestDoc* doc = OpenTree(Lines(3));
        if (!doc)
            return nullptr;
        // The text is set before the title pane moves to this line, so the move shows the new
        // text.
        doc->At(1).text = text;
        CTitleFrame* frame = FrameOf(doc);
        frame->GetTitlePane()->MoveTo(1, FALSE);
        ::SetFocus(frame->GetTextPane()->m_hWnd);
        // Ctrl+A goes to the window with the focus, hence the SetFocus just before; the pump lets
        // the selection take effect before the caller asks for the preset.
        PressKey('A', kControl);
        PumpPending();
        return doc;
    }
};

} // namespace

TEST_F(ArticleNumberPresetTest, TheSelectedNumberOfTheActiveWindowIsThePreset)
{
    CTreeTestDoc* doc = OpenWithSelectedText("1234\r\n");
    ASSERT_NE(doc, nullptr);
    // The selection includes the line end; reading stops there and gives 1234.
    EXPECT_EQ(CArticleNumberDlg::GetPresetNumber(doc), 1234);

    CDialogResponder dialogs;
    dialogs.OnHelpId(CArticleNumberDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, 159), "1234");
        ClickNow(dialog, IDOK);
    });
    int number = 0;
    ASSERT_TRUE(CArticleNumberDlg::Ask(doc, number));
    EXPECT_EQ(number, 1234);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
}

TEST_F(ArticleNumberPresetTest, AnotherWindowOrNoSelectionGivesZero)
{
    CTreeTestDoc* first = OpenWithSelectedText("77\r\n");
    ASSERT_NE(first, nullptr);
    CTreeTestDoc* second = OpenTree(Lines(2));
    ASSERT_NE(second, nullptr);
    // The next two checks depend on this: opening the second tree has made its window the active
    // one.
    ASSERT_EQ(m_main->MDIGetActive(), FrameOf(second));
    EXPECT_EQ(CArticleNumberDlg::GetPresetNumber(first), 0) << "its window is not the active one";
    EXPECT_EQ(CArticleNumberDlg::GetPresetNumber(second), 0) << "nothing is selected in it";
    FrameOf(first)->MDIActivate();
    PumpPending();
    // The selection outlived the change of windows, so the 0 above came from the window being
    // inactive and not from a lost selection.
    EXPECT_EQ(CArticleNumberDlg::GetPresetNumber(first), 77);
}
