// The board wizard's page 1 driven as a person would, each opener through page 2 to the editor's
// Reserve (the reservation in TODOLST2.DAT and the message file's bytes); the search keys and their
// limits, the title limit, prepared text files, and a board name that would leave the data folder.
#include "editor/BoardUpWizardDlg.h"

#include "app/AppUploadFileNamer.h"
#include "editor/UpWizardPage2Dlg.h"
#include "tests/editor/UpWizardTestSupport.h"

namespace {

// Control ids of page 1, passed as plain numbers to GetDlgItem, IsDlgButtonChecked and the test
// helpers. Id 504 is used below without a name.
constexpr int kOwnId = 892;
constexpr int kPost = 225;
constexpr int kMail = 1180;
constexpr int kTitle = 219;
constexpr int kKey = 1171;
constexpr int kGuide = 1168;
constexpr int kHandle = 501;
constexpr int kNext = 221;
constexpr int kTextFile = 486;

// Each test gives a wizard its target, works page 1 from a callback that runs while the modal
// dialog is open, and then compares the reservation that came out. On top of the base fixture,
// SetUp supplies a forum and one BBS board with a key list and a guide text.
class BoardUpWizardDlgTest : public UpWizardTest {
protected:
    void SetUp() override
    {
        UpWizardTest::SetUp();
        m_app.UseHandle = 1;
        // With this value the mail test below gets the whole message quoted, although a selection
        // is passed to the wizard too.
        m_app.IncludeDefaultSel = 2;
        auto* forum = new CForumData;
        // The forum's ID and handle differ from ABC12345, which the BBS starts with, so the
        // expected rows show which identity the wizard picked.
        forum->m_strName = "FORUMX";
        forum->m_strID1 = "DEF67890";
        forum->m_strHandle1 = "ふぉーらむ";
        m_app.m_pForumList->AddSorted(forum);
        m_folder.MakeFolder("BBS");
        // The list mixes CR LF with bare LF and holds an empty line. The combo is expected to show
        // three entries, so both line ends must be accepted and the empty line dropped.
        m_folder.Write("BBS/THEME01.KWD", "(不要)\r\nキー1\n\r\nキー2\n");
        m_folder.Write("BBS/BULHEAD.TXT", "ご案内です。\r\n");
        OpenMainFrame();
    }
    // The null arguments stand for poster ID, poster name, title, whole text and selection, in
    // that order. Without a poster the mail choice is disabled and the greeting line starts with
    // no name in front of it.
    static void FromBbsSelector(CBoardUpWizardDlg& wizard)
    {
        wizard.SetTarget("BBS", "THEME01", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

} // namespace

TEST_F(BoardUpWizardDlgTest, FromTheBbsSelectorAPostUnderAChosenKey)
{
    CBoardUpWizardDlg wizard;
    FromBbsSelector(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(std::string(WindowText(dialog)), "Ｕｐウィザード（１／２）");
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kPost), 1u);
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMail))) << "no poster";
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kHandle)));
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kHandle), 0u);
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 504)));
                      EXPECT_EQ(ComboLines(dialog, kKey), (std::vector<std::string>{"(不要)", "キー1", "キー2"}));
                      EXPECT_EQ(ControlText(dialog, kKey), "(不要)");
                      EXPECT_EQ(ControlText(dialog, kGuide), "ご案内です。\r\n");
                      EXPECT_EQ(ControlText(dialog, kOwnId), "ABC12345");
                      // The title is still empty here, and Next stays disabled until one is typed.
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      RetypeInto(dialog, kTitle, "売ります");
                      // Entry 0 is "(不要)", so index 1 picks "キー1", which must turn up after the
                      // title in the reserved row.
                      ChooseComboEntry(dialog, kKey, 1);
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    ExpectReserved({"ABC12345", "BBS", "", "THEME01", "0x1060", "売ります", "キー1", "", "", "", "0", ">"},
                   "SUB:売ります\r\n さん、こんにちは。\r\n" + WizardFooter("太郎", "ABC12345"));
}

TEST_F(BoardUpWizardDlgTest, FromAForumBoardsTitleWindowAMailToThePosterSignedAndQuotedWhole)
{
    CBoardUpWizardDlg wizard;
    // The whole text and the selection differ on purpose: the expected body quotes ">whole" and
    // ">text", so a wizard that took the selection would fail.
    wizard.SetTarget("FORUMX", "BUL", "XYZ98765", "相手", "Hello", "whole\r\ntext\r\n", "sel\r\n");
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(ControlText(dialog, kOwnId), "DEF67890");
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kHandle), 1u);
                      EXPECT_EQ(IsDlgButtonChecked(dialog, 504), 1u);
                      ClickNow(dialog, kMail);
                      // Choosing mail fills the title from the message being answered, with "RE:"
                      // put in front.
                      EXPECT_EQ(ControlText(dialog, kTitle), "RE:Hello");
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kKey)));
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 504)));
                      // Back to the board empties the title, which disables Next.
                      ClickNow(dialog, kPost);
                      EXPECT_EQ(ControlText(dialog, kTitle), "");
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      ClickNow(dialog, kMail);
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    // For a mail the row names the sender's own ID where a post has the board, and the poster's
    // name and ID come ahead of the title. The body is signed with the forum handle because that
    // box was checked.
    ExpectReserved({"DEF67890", "MAIL", "", "DEF67890", "0x100", "相手", "XYZ98765", "RE:Hello", "", "", "0", ">"},
                   "TO:XYZ98765\r\nSUB:RE:Hello\r\nFROM:ふぉーらむ\r\n相手 さん、こんにちは。\r\n>whole\r\n>text\r\n" +
                       WizardFooter("ふぉーらむ", "DEF67890"));
    EXPECT_EQ(m_app.UseHandle, 1u);
}

TEST_F(BoardUpWizardDlgTest, KeysOfTwentyBytesPassTwentyOneAreRefusedAndNoKeyIsAsked)
{
    CBoardUpWizardDlg wizard;
    wizard.SetTarget("FORUMX", "BUL", nullptr, nullptr, nullptr, nullptr, nullptr);
    // The answers are queued in the order the clicks below use them up: title too long, key too
    // long, then the question about an empty key, answered first Yes and then No.
    m_boxes.OnMessage(IDS_10054, IDOK);
    m_boxes.OnMessage(IDS_10102, IDOK);
    m_boxes.OnMessage(IDS_10372, IDYES);
    m_boxes.OnMessage(IDS_10372, IDNO);
    EXPECT_EQ(Run(wizard,
                  [this](HWND dialog) {
                      // No key file was written for FORUMX, so the list is empty, but the combo
                      // still takes typed text.
                      EXPECT_TRUE(ComboLines(dialog, kKey).empty()) << "no key file";
                      RetypeInto(dialog, kTitle, std::string(41, 't').c_str());
                      // The key is empty at this click too, yet just the title message appears, so
                      // the title is checked before the key. A refused click leaves the page open
                      // with the focus on the field to correct.
                      ClickNow(dialog, kNext);
                      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kTitle));
                      // The limit counts bytes. This title of double-byte characters passes and is
                      // kept through the later clicks.
                      RetypeInto(dialog, kTitle, "ああああああああああああああああああああ");
                      RetypeInto(dialog, kKey, std::string(21, 'k').c_str());
                      ClickNow(dialog, kNext);
                      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kKey));
                      RetypeInto(dialog, kKey, "");
                      ClickNow(dialog, kNext); // Yes: the key is wanted
                      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kKey));
                      ClickNow(dialog, kNext); // No: posted without one
                      EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10054, IDS_10102, IDS_10372, IDS_10372}));
                  }),
              IDOK);
    ReserveOpenEditor();
    // Stops the test here if nothing was reserved, since the lines below read entry 0.
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(Reservation(0)->m_strParam[0], "ああああああああああああああああああああ");
    EXPECT_EQ(Reservation(0)->m_strParam[1], "");
    EXPECT_EQ(Reservation(0)->m_strUserID, "DEF67890");
}

// The typed key is not in the board's list and is still accepted without a message, so the list
// only offers suggestions. DEF67890 has a forum handle, but on the BBS the footer carries the user
// name.
TEST_F(BoardUpWizardDlgTest, ATwentyByteKeyIsTakenAndTheBbsSignsWithTheUserName)
{
    CBoardUpWizardDlg wizard;
    FromBbsSelector(wizard);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      ChooseComboEntry(dialog, kOwnId, 1);
                      RetypeInto(dialog, kTitle, "t");
                      RetypeInto(dialog, kKey, std::string(20, 'k').c_str());
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    ExpectReserved({"DEF67890", "BBS", "", "THEME01", "0x1060", "t", std::string(20, 'k'), "", "", "", "0", ">"},
                   "SUB:t\r\n さん、こんにちは。\r\n" + WizardFooter("次郎", "DEF67890"));
}

TEST_F(BoardUpWizardDlgTest, PreparedTextFilesAreReservedUnderTheKey)
{
    CAppUploadFileNamer namer;
    // Plugs the namer in for the length of this test. It is declared after the namer, so it is
    // destroyed first and the plug point does not outlive the object it refers to.
    CPlugPointScope<IUploadFileNamer> naming(&namer);
    // A "/POST" line separates the two messages. It must appear in neither of the files written
    // from them.
    m_folder.Write("posts.txt", "SUB:a\r\none\r\n/POST\r\nSUB:b\r\ntwo\r\n");
    CCommonDialogResponder files;
    files.ChooseFile(CommonDialogKind::FileOpen, "ファイルのアップロード", m_folder.Path("posts.txt").c_str());
    m_boxes.OnMessage(IDS_10399, IDYES);
    CBoardUpWizardDlg wizard;
    FromBbsSelector(wizard);
    m_dialogs.OnHelpId(CBoardUpWizardDlg::IDD, [](HWND dialog) {
        // No title is typed: the text file button works without one, and the title column of both
        // rows stays empty.
        ChooseComboEntry(dialog, kKey, 2);
        ClickNow(dialog, kTextFile);
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    const std::vector<std::vector<std::string>> stored = StoredReservations();
    ASSERT_EQ(stored.size(), 2u);
    // The file name is not known beforehand, so row[8] is compared with itself; what is really
    // checked is that row[9] repeats it. The files' contents are read separately below.
    for (const std::vector<std::string>& row : stored)
        EXPECT_EQ(row, (std::vector<std::string>{"ABC12345", "BBS", "", "THEME01", "0x1060", "", "キー2", "", row[8],
                                                 row[8], "0", ""}));
    EXPECT_EQ(ReadPath(stored[0][8]), "SUB:a\r\none\r\n");
    EXPECT_EQ(ReadPath(stored[1][8]), "SUB:b\r\ntwo\r\n");
}

TEST_F(BoardUpWizardDlgTest, ABoardNameThatWouldLeaveTheAreaReadsNoKeys)
{
    // "BBS/../x.KWD" would resolve to this file. Because it exists, an empty key list proves that
    // the name was refused and not merely that nothing was found.
    m_folder.Write("x.KWD", "outside\n");
    m_folder.Write("BBS/..x.KWD", "inside\n");
    // The second name merely begins with two dots and stays inside the folder, so its keys must
    // still be read. A check that refused every name containing ".." would fail here.
    for (const char* board : {"../x", "..x"}) {
        CBoardUpWizardDlg wizard;
        wizard.SetTarget("BBS", board, nullptr, nullptr, nullptr, nullptr, nullptr);
        const bool inside = std::string(board) == "..x";
        m_dialogs.OnHelpId(CBoardUpWizardDlg::IDD, [inside](HWND dialog) {
            EXPECT_EQ(ComboLines(dialog, kKey), inside ? std::vector<std::string>{"inside"} : std::vector<std::string>{});
            ClickNow(dialog, IDCANCEL);
        });
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(Reservations(), 0);
}
