// The forum wizard's page 1 driven as a person would, each opener through page 2 to the editor's
// Reserve: the reservation in TODOLST2.DAT and the message file's bytes; Back and Cancel; the
// title limit; the prepared text files split at "/POST".
#include "editor/UpWizardDlg.h"

#include "app/AppUploadFileNamer.h"
#include "core/AreaCodes.h"
#include "editor/UpWizardPage2Dlg.h"
#include "tests/editor/UpWizardTestSupport.h"

namespace {

constexpr int kOwnId = 892;
constexpr int kNewPost = 208;
constexpr int kComment = 209;
constexpr int kMail = 212;
constexpr int kTitle = 219;
constexpr int kNext = 221;
// The quoting buttons leave their choice in IncludeOrigMes: 1 after the selection and 2 after the
// whole article.
constexpr int kQuoteNone = 502;
constexpr int kQuoteSelection = 503;
constexpr int kQuoteWhole = 504;
constexpr int kHandle = 501;
constexpr int kTextFile = 486;

// Three header lines, then two lines of body. Quoting the whole article starts after the third
// line break, so only body1 and body2 can appear behind the quote mark.
const char* const kArticle = "00012 XYZ98765 相手\r\nline2\r\nline3\r\nbody1\r\nbody2\r\n";

class UpWizardDlgTest : public UpWizardTest {
protected:
    // The base set-up runs first. With a selection the wizard then presets quoting the whole
    // article (2), without one it presets quoting nothing (0); tests that need another preset
    // overwrite these values before the page runs.
    void SetUp() override
    {
        UpWizardTest::SetUp();
        m_app.IncludeDefaultSel = 2;
        m_app.IncludeDefaultNosel = 0;
        OpenMainFrame();
    }
    // From the forum selector: the room and the forum's pairs, no article.
    static void FromSelector(CUpWizardDlg& wizard)
    {
        // The empty strings stand where an article's number, author, name, title, text and
        // selection would be. Without them the page has nothing to answer or quote. Both own IDs
        // come with their handles, so the ID box has two entries.
        wizard.SetTarget("FORUMX", "ROOM3", "", "", "", "", "", "", "ABC12345", "hand a", "DEF67890", "hand d", "",
                         "");
    }
    // From the room's title window on article 12.
    static void OnArticle(CUpWizardDlg& wizard, const char* selection = "sel1\r\nsel2\r\n")
    {
        // The same room and ID pairs as from the selector, with article 12 filled in. The
        // selection differs from the article's body, so the expected text shows which of the two
        // was quoted.
        wizard.SetTarget("FORUMX", "ROOM3", "00012", "XYZ98765", "相手", "Hello", kArticle, selection, "ABC12345",
                         "hand a", "DEF67890", "hand d", "", "");
    }
};

} // namespace

// Covers the page without an article: comment, mail, quoting and handle are disabled and a new
// post is the one kind left. Choosing the second ID has to change both the reservation's owner and
// the handle in the footer.
TEST_F(UpWizardDlgTest, FromTheSelectorANewPostWithTheSecondId)
{
    // A known starting value, so that the last check can tell an untouched setting from one that
    // was rewritten.
    m_app.IncludeOrigMes = 0;
    CUpWizardDlg wizard;
    FromSelector(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(std::string(WindowText(dialog)), "Ｕｐウィザード（１／２）");
                      EXPECT_EQ(ControlText(dialog, 233), "FORUMX " + GetSubAreaDisplayName("ROOM3", "FORUMX").str());
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kNewPost), 1u);
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kComment)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMail)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kQuoteWhole)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kHandle)));
                      EXPECT_EQ(ControlText(dialog, kTitle), "");
                      // Next follows the title: disabled while it is empty, enabled as soon as
                      // text is typed.
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      EXPECT_EQ(ComboLines(dialog, kOwnId), (std::vector<std::string>{"ABC12345", "DEF67890"}));
                      EXPECT_EQ(ControlText(dialog, kOwnId), "ABC12345");
                      // Entry 1 is DEF67890, so the reservation and the footer must carry that ID
                      // and "hand d" instead of the preset ABC12345.
                      ChooseComboEntry(dialog, kOwnId, 1);
                      TypeInto(dialog, kTitle, "New topic");
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    // A new post has no article to refer to, hence "RE:NON" in both the record and the text. The
    // greeting's name is empty too, which leaves its line starting with a blank.
    ExpectReserved({"DEF67890", "FORUMX", "ROOM3", "ROOM3", "0x390", "RE:NON", "New topic", "", "", "", "0", ">"},
                   "SUB:New topic\r\nRE:NON\r\n さん、こんにちは。\r\n" + WizardFooter("hand d", "DEF67890"));
    EXPECT_EQ(m_app.IncludeOrigMes, 0u) << "a new post leaves the quote memory alone";
}

// Checks the presets on an article: comment as the kind, "RE:" before the old title, and the whole
// article as quote because IncludeDefaultSel is 2 and there is a selection.
TEST_F(UpWizardDlgTest, OnAnArticleACommentQuotingTheWholeArticleAfterItsHeaderLines)
{
    // Starts at 0, so the 2 expected at the end can only come from confirming this page.
    m_app.IncludeOrigMes = 0;
    CUpWizardDlg wizard;
    OnArticle(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kComment), 1u);
                      EXPECT_EQ(ControlText(dialog, kTitle), "RE:Hello");
                      EXPECT_EQ(ControlText(dialog, 234), "00012");
                      EXPECT_EQ(ControlText(dialog, 235), "XYZ98765");
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kQuoteWhole), 1u);
                      // "発言" empties the title; back to the comment brings the reply title again.
                      ClickNow(dialog, kNewPost);
                      EXPECT_EQ(ControlText(dialog, kTitle), "");
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      ClickNow(dialog, kComment);
                      EXPECT_EQ(ControlText(dialog, kTitle), "RE:Hello");
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    // The comment names article 00012 in the record and in the RE line. The three header lines of
    // the article are gone from the quote, and the selection does not appear because the whole
    // article was chosen.
    ExpectReserved(
        {"ABC12345", "FORUMX", "ROOM3", "ROOM3", "0x390", "RE:00012", "RE:Hello", "", "", "", "0", ">"},
        "SUB:RE:Hello\r\nRE:00012\r\n相手 さん、こんにちは。\r\n>body1\r\n>body2\r\n" + WizardFooter("hand a", "ABC12345"));
    EXPECT_EQ(m_app.IncludeOrigMes, 2u);
}

// A mail is reserved in another shape than a post: the area is MAIL, the room field is empty, the
// own ID takes the place of the room, and the recipient's name and ID follow. In the text, TO and
// FROM lines appear and the RE line is dropped.
TEST_F(UpWizardDlgTest, AMailToTheAuthorSignedWithTheHandleQuotingTheSelection)
{
    CUpWizardDlg wizard;
    OnArticle(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      ClickNow(dialog, kMail);
                      EXPECT_EQ(ControlText(dialog, kTitle), "RE:Hello");
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kHandle)));
                      // A prepared text file can be sent from a post or comment, but its button is
                      // disabled once mail is chosen.
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kTextFile)));
                      ClickNow(dialog, kQuoteSelection);
                      // The click turns the handle on. That adds the line "FROM:hand a" to the
                      // text, and UseHandle is 1 afterwards.
                      ClickNow(dialog, kHandle);
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    ExpectReserved({"ABC12345", "MAIL", "", "ABC12345", "0x100", "相手", "XYZ98765", "RE:Hello", "", "", "0", ">"},
                   "TO:XYZ98765\r\nSUB:RE:Hello\r\nFROM:hand a\r\n相手 さん、こんにちは。\r\n>sel1\r\n>sel2\r\n" +
                       WizardFooter("hand a", "ABC12345"));
    EXPECT_EQ(m_app.UseHandle, 1u);
    EXPECT_EQ(m_app.IncludeOrigMes, 1u);
}

TEST_F(UpWizardDlgTest, AMailWithoutTheHandleHasNoFromLineAndQuotingNothingQuotesNothing)
{
    // Presets the handle button. The test then clears it, so the missing FROM line and the stored
    // 0 both result from the click.
    m_app.UseHandle = 1;
    CUpWizardDlg wizard;
    OnArticle(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kHandle), 1u);
                      ClickNow(dialog, kMail);
                      ClickNow(dialog, kHandle);
                      ClickNow(dialog, kQuoteNone);
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    ExpectReserved({"ABC12345", "MAIL", "", "ABC12345", "0x100", "相手", "XYZ98765", "RE:Hello", "", "", "0", ">"},
                   "TO:XYZ98765\r\nSUB:RE:Hello\r\n相手 さん、こんにちは。\r\n" + WizardFooter("hand a", "ABC12345"));
    EXPECT_EQ(m_app.UseHandle, 0u);
}

// Whole-article quoting needs a third line break to find the body. "a\r\nb\r\nc" has two, so
// everything counts as header and the message goes from the greeting straight to the footer.
TEST_F(UpWizardDlgTest, WholeQuotingOfAnArticleWithTwoLineBreaksQuotesNothing)
{
    CUpWizardDlg wizard;
    wizard.SetTarget("FORUMX", "ROOM3", "00012", "XYZ98765", "相手", "Hello", "a\r\nb\r\nc", "", "ABC12345", "hand a",
                     "", "", "", "");
    // The selection is empty, so this setting supplies the preset and not IncludeDefaultSel. It is
    // changed after SetTarget and still counts, because it has to be in place only when the page
    // runs.
    m_app.IncludeDefaultNosel = 2;
    EXPECT_EQ(Run(wizard, [](HWND dialog) { ClickNow(dialog, kNext); }), IDOK);
    ExpectReserved(
        {"ABC12345", "FORUMX", "ROOM3", "ROOM3", "0x390", "RE:00012", "RE:Hello", "", "", "", "0", ">"},
        "SUB:RE:Hello\r\nRE:00012\r\n相手 さん、こんにちは。\r\n" + WizardFooter("hand a", "ABC12345"));
}

// The limit counts bytes, not characters: 41 single-byte letters are one too many, while 20
// double-byte characters make exactly 40 and pass.
TEST_F(UpWizardDlgTest, TitlesOfFortyBytesPassAndFortyOneAreRefused)
{
    CUpWizardDlg wizard;
    FromSelector(wizard);
    // The answer must be waiting before Next is pressed, because the message box appears inside
    // that click.
    m_boxes.OnMessage(IDS_10054, IDOK);
    EXPECT_EQ(Run(wizard,
                  [this](HWND dialog) {
                      TypeInto(dialog, kTitle, std::string(41, 'a').c_str());
                      ClickNow(dialog, kNext);
                      EXPECT_EQ(MessageIds(m_boxes), std::vector<UINT>{IDS_10054});
                      // The refusal leaves the page open with the long title unchanged, so it can
                      // be corrected on the spot.
                      EXPECT_EQ(ControlText(dialog, kTitle), std::string(41, 'a'));
                      RetypeInto(dialog, kTitle, "ああああああああああああああああああああ"); // 20 double-byte
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    // The wizard only opens the editor; the reservation is made when the editor reserves its
    // message. The count is asserted before Reservation(0) is used.
    ReserveOpenEditor();
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(Reservation(0)->m_strParam[1], "ああああああああああああああああああああ");
}

// Page 2 runs inside the click on Next of page 1. The first click returns after Back with page 1
// still filled in, the second after Cancel, which ends the whole wizard with IDCANCEL.
TEST_F(UpWizardDlgTest, BackKeepsPageOneAndCancelOnPageTwoWritesNothing)
{
    CUpWizardDlg wizard;
    FromSelector(wizard);
    m_dialogs.OnHelpId(CUpWizardDlg::IDD, [](HWND dialog) {
        TypeInto(dialog, kTitle, "kept");
        ClickNow(dialog, kNext); // back
        EXPECT_EQ(ControlText(dialog, kTitle), "kept");
        ClickNow(dialog, kNext); // cancel
    });
    // The two rules for page 2 are used in the order they are given: the first visit goes back,
    // the second cancels.
    m_dialogs.OnHelpId(CUpWizardPage2Dlg::IDD, [](HWND page2) { ClickNow(page2, CUpWizardPage2Dlg::kBack); });
    m_dialogs.OnHelpId(CUpWizardPage2Dlg::IDD, [](HWND page2) { ClickNow(page2, IDCANCEL); });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(OpenEditor(), nullptr);
    EXPECT_EQ(Reservations(), 0);
    // Only the empty upload folder may exist, so neither a reservation file nor remembered
    // templates were written.
    EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"UPLOAD"}));
    EXPECT_TRUE(m_folder.Names("UPLOAD").empty());
}

// The text file way goes past page 2 and the editor: the file is cut at its "/POST" lines and
// every part becomes a reservation with a file of its own.
TEST_F(UpWizardDlgTest, PreparedTextFilesAreSplitAtPostAndReservedAtOnce)
{
    CAppUploadFileNamer namer;
    // The reservations need names for their message files, so a namer is plugged in for the length
    // of this test.
    CPlugPointScope<IUploadFileNamer> naming(&namer);
    // Two messages, each closed by "/POST". One is a new post and the other a reply, which shows
    // that the SUB and RE lines are carried over as they stand.
    m_folder.Write("two.txt", "SUB:one\r\nRE:NON\r\nfirst\r\n/POST\r\nSUB:two\r\nRE:00012\r\nsecond\r\n/POST\r\n");
    m_app.ReservationMessage = 1;
    CCommonDialogResponder files;
    std::vector<CommonDialogRequest> asked;
    files.On(CommonDialogKind::FileOpen, "ファイルのアップロード", [&](CommonDialogRequest& request) {
        // The request is copied before its path is replaced, so the checks below see what the
        // wizard asked for and not the answer.
        asked.push_back(request);
        request.path = m_folder.Path("two.txt");
        return true;
    });
    m_boxes.OnMessage(IDS_10399, IDYES);
    CUpWizardDlg wizard;
    OnArticle(wizard);
    m_dialogs.OnHelpId(CUpWizardDlg::IDD, [](HWND dialog) {
        ChooseComboEntry(dialog, kOwnId, 1);
        ClickNow(dialog, kTextFile);
    });
    m_dialogs.OnHelpId(216, [](HWND confirm) {
        // This choice shows up as "2" in the records, where messages sent through the editor hold
        // "0".
        ClickNow(confirm, 544); // the next timed access
        ClickNow(confirm, IDOK);
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "*.*");
    EXPECT_EQ(asked[0].filters, (std::vector<std::pair<std::string, std::string>>{{"すべてのﾌｧｲﾙ (*.*)", "*.*"}}));
    // The mask leaves other flags open and demands just these two.
    EXPECT_EQ(asked[0].flags & (OFN_HIDEREADONLY | OFN_NOCHANGEDIR), DWORD(OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    EXPECT_EQ(OpenEditor(), nullptr);
    const std::vector<std::vector<std::string>> stored = StoredReservations();
    ASSERT_EQ(stored.size(), 2u);
    for (const std::vector<std::string>& row : stored) {
        EXPECT_EQ(row[8], row[9]);
        // The file names are generated, so row[8] serves as its own expected value; the line above
        // has already shown both path fields to be equal. Title and reply number stay empty
        // because they are inside the file, and the quote mark is empty as nothing is quoted.
        EXPECT_EQ(row, (std::vector<std::string>{"DEF67890", "FORUMX", "ROOM3", "ROOM3", "0x390", "", "", "", row[8],
                                                 row[8], "2", ""}));
    }
    // The separator line belongs to neither message: each stored file ends with its last line of
    // text.
    EXPECT_EQ(ReadPath(stored[0][9]), "SUB:one\r\nRE:NON\r\nfirst\r\n");
    EXPECT_EQ(ReadPath(stored[1][9]), "SUB:two\r\nRE:00012\r\nsecond\r\n");
}

TEST_F(UpWizardDlgTest, ACancelledTextFileChoiceKeepsThePageOpen)
{
    CCommonDialogResponder files;
    // Returning false stands for cancelling the file dialog.
    files.On(CommonDialogKind::FileOpen, "ファイルのアップロード", [](CommonDialogRequest&) { return false; });
    CUpWizardDlg wizard;
    FromSelector(wizard);
    m_dialogs.OnHelpId(CUpWizardDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, kTextFile);
        // The page must survive the cancelled choice; it ends only with its own Cancel below.
        EXPECT_TRUE(IsWindowVisible(dialog));
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(Reservations(), 0);
}

TEST_F(UpWizardDlgTest, WhenNoEditorTakesTheMessageNothingIsReserved)
{
    // No editor takes the message (the editor's document is not plugged in): the opener fails and
    // the wizard drops its reservation; the page has ended all the same.
    CUpWizardDlg wizard;
    FromSelector(wizard);
    // Plugging in a null pointer empties the editor's slot until the end of the test.
    CPlugPointScope<IMessageEditorDocument> noEditor(nullptr);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      TypeInto(dialog, kTitle, "lost?");
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    EXPECT_EQ(OpenEditor(), nullptr);
    EXPECT_EQ(Reservations(), 0);
    // Not even an empty reservation file may be left behind.
    EXPECT_FALSE(m_folder.Exists("TODOLST2.DAT"));
}

// A group room carries its area "KIOSA" and its name into the reservation, yet both count as empty
// when templates are filled in.
TEST_F(UpWizardDlgTest, FromTheGroupForumSelectorANewPostWhoseTemplatesHaveNoForumOrRoom)
{
    CUpWizardDlg wizard;
    // One own ID only: the second ID and its handle are empty.
    wizard.SetTarget("KIOSA", "GROUP1", "", "", "", "", "", "", "ABC12345", "hand k", "", "", "", "");
    m_dialogs.OnHelpId(CUpWizardDlg::IDD, [](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kComment)));
        TypeInto(dialog, kTitle, "group");
        ClickNow(dialog, kNext);
    });
    m_dialogs.OnHelpId(CUpWizardPage2Dlg::IDD, [](HWND page2) {
        // %F and %R give nothing here and %n gives the own handle, so the template comes out as
        // "[]hand k". A forum room would have filled the brackets.
        RetypeInto(page2, 246, "[%F%R]%n");
        ClickNow(page2, IDOK);
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    ExpectReserved({"ABC12345", "KIOSA", "GROUP1", "GROUP1", "0x390", "RE:NON", "group", "", "", "", "0", ">"},
                   "SUB:group\r\nRE:NON\r\n[]hand k\r\n" + WizardFooter("hand k", "ABC12345"));
}

TEST_F(UpWizardDlgTest, EnterPressesNext)
{
    CUpWizardDlg wizard;
    FromSelector(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      // Enter acts through Next, which is disabled without a title. Had the key
                      // closed the page, the visibility check and the typing after it would fail.
                      PressKey(VK_RETURN); // no title yet: nothing happens
                      PumpPending();
                      EXPECT_TRUE(IsWindowVisible(dialog));
                      TypeInto(dialog, kTitle, "by Enter");
                      PressKey(VK_RETURN);
                      PumpPending();
                  }),
              IDOK);
    ReserveOpenEditor();
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(Reservation(0)->m_strParam[1], "by Enter");
}
