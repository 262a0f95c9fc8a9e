// The mail wizard's page 1 driven as a person would, each opener through page 2 to the editor's
// Reserve (the reservation in TODOLST2.DAT, the message file's bytes), the binary mail and the
// prepared text files reserved at once, the sender handles, and a SYSOP reply whose forum name
// cannot be an area.
#include "editor/MailUpWizardDlg.h"

#include "app/AppUploadFileNamer.h"
#include "editor/UpWizardPage2Dlg.h"
#include "mail/WhosWhoDlg.h"
#include "tests/editor/UpWizardTestSupport.h"

namespace {

// Drives page 1 of the mail wizard and checks what each way out of it leaves behind. A test
// prepares the wizard with SetSysopMail, which settles the mail kind, the destination and the
// sender before the page opens, and a callback then works the controls. Next leads over page 2 to
// the editor and its reservation, while the binary OK and the prepared text file reserve at once
// and end the dialog. The results are read back as stored reservations, message text and sender
// handles. The forums set up by the fixture supply both the SYSOP choices and the first sender
// handles.
constexpr int kOwnId = 892;
constexpr int kNewMail = 225;
constexpr int kReply = 226;
constexpr int kBinary = 213;
constexpr int kTitle = 219;
constexpr int kDestination = 214;
constexpr int kName = 264;
constexpr int kSelect = 217;
constexpr int kFile = 102;
constexpr int kBrowse = 215;
constexpr int kFrom = 488;
constexpr int kDeleteFrom = 489;
constexpr int kBinaryOk = 162;
constexpr int kNext = 221;
constexpr int kTextFile = 486;
constexpr int kGiven = 974;
constexpr int kSysop = 976;
constexpr int kForums = 177;

// Who's Who as the mail window will offer it: two members chosen.
class CChoosingWizard : public CMailUpWizardDlg {
protected:
    // Replaces the member picker, so no second dialog opens. The wizard takes the two strings over
    // once it gets IDOK: the IDs go to the destination and the names to the name field.
    INT_PTR RunWhosWho(CWhosWhoDlg& dialog) override
    {
        EXPECT_EQ(dialog.GetPickerLimit(), 10);
        dialog.m_strIds = "AAA00001,AAA00002";
        dialog.m_strNames = "一,二";
        return IDOK;
    }
};

class MailUpWizardDlgTest : public UpWizardTest {
protected:
    // Both forums are registered under DEF67890, one with a handle and one without, which is why
    // that ID's sender list starts as the handle and an empty name.
    void SetUp() override
    {
        UpWizardTest::SetUp();
        // The two defaults differ, so the reply test can tell them apart: it quotes a mail without
        // a selection and ends with IncludeOrigMes2 at 2.
        m_app.IncludeDefaultSel = 1;
        m_app.IncludeDefaultNosel = 2;
        // Added in reverse order, so that the combo box showing FORUMX first proves the sorting.
        for (const char* name : {"FORUMY", "FORUMX"}) {
            auto* forum = new CForumData;
            forum->m_strName = name;
            forum->m_strID1 = "DEF67890";
            forum->m_strHandle1 = std::string(name) == "FORUMX" ? "ふぉーらむ" : "";
            m_app.m_pForumList->AddSorted(forum);
        }
        // Comes last, so the settings and the forum list are complete when the main window opens.
        OpenMainFrame();
    }
};

} // namespace

TEST_F(MailUpWizardDlgTest, AReplyToAStoredMailWithItsToLinesFromAndWholeQuote)
{
    // Mixes two member IDs with two addresses of other forms, because the message file has to
    // treat them differently.
    const char* destination = "ABC00001,DEF00002,INET:x@y.example,xyz";
    CMailUpWizardDlg wizard;
    wizard.SetSysopMail(destination, "名前", "Hello", "h1\r\nh2\r\nh3\r\nh4\r\nbody\r\n", "", "DEF67890", nullptr,
                        TRUE);
    EXPECT_EQ(Run(wizard,
                  [&](HWND dialog) {
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kReply), 1u);
                      EXPECT_EQ(ControlText(dialog, kTitle), "RE:Hello");
                      EXPECT_EQ(ControlText(dialog, 231), destination);
                      EXPECT_EQ(ControlText(dialog, kDestination), destination);
                      EXPECT_EQ(ControlText(dialog, kName), "名前");
                      EXPECT_EQ(ControlText(dialog, kOwnId), "DEF67890");
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kGiven), 1u);
                      EXPECT_FALSE(IsShown(dialog, kForums));
                      EXPECT_FALSE(IsShown(dialog, kFile));
                      EXPECT_TRUE(IsShown(dialog, kFrom));
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kSelect)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kBinaryOk)));
                      EXPECT_EQ(IsDlgButtonChecked(dialog, 504), 1u);
                      // Rebuilt from the forums: the registered handle, then the empty name current.
                      EXPECT_EQ(ComboLines(dialog, kFrom), (std::vector<std::string>{"ふぉーらむ", ""}));
                      EXPECT_EQ(ControlText(dialog, kFrom), "");
                      RetypeInto(dialog, kFrom, "差出人");
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    ExpectReserved({"DEF67890", "MAIL", "", "DEF67890", "0x100", "名前", destination, "RE:Hello", "", "", "0", ">"},
                   "TO:INET:x@y.example\r\nTO:xyz\r\nTO:ABC00001,DEF00002\r\nSUB:RE:Hello\r\nFROM:差出人\r\n"
                   "名前 さん、こんにちは。\r\n>body\r\n" +
                       WizardFooter("差出人", "DEF67890"));
    // The handle went to the front of the ID's history, saved by Next.
    CMailHandleList stored;
    stored.Load();
    CHistoryStringArray* senders = stored.GetSenders("DEF67890");
    ASSERT_NE(senders, nullptr);
    // The new handle joins the two entries the forums supplied, which makes three, and becomes the
    // current one.
    ASSERT_EQ(senders->GetSize(), 3);
    EXPECT_EQ((*senders)[0], "差出人");
    EXPECT_EQ(senders->m_nCurrent, 0);
    EXPECT_EQ(m_app.IncludeOrigMes2, 2u);
}

TEST_F(MailUpWizardDlgTest, ToTheMembersChosenInWhosWhoANewMailWithoutFrom)
{
    CMailUpWizardDlg wizard;
    // An empty own ID falls back to ABC12345, and the FALSE at the end rules out a reply: that
    // button is disabled and the mail starts as a new one.
    wizard.SetSysopMail("AAA00001,AAA00002", "一,二", "", "", "", "", nullptr, FALSE);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kNewMail), 1u);
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kReply)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSelect)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 502)));
                      EXPECT_EQ(ControlText(dialog, kOwnId), "ABC12345");
                      // The destination is already given, so the missing title is what holds Next
                      // back.
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      TypeInto(dialog, kTitle, "Hi");
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    // No sender was entered, so the file has no FROM line and the footer falls back to the name
    // 太郎.
    ExpectReserved({"ABC12345", "MAIL", "", "ABC12345", "0x100", "一,二", "AAA00001,AAA00002", "Hi", "", "", "0", ">"},
                   "TO:AAA00001,AAA00002\r\nSUB:Hi\r\n一,二 さん、こんにちは。\r\n" + WizardFooter("太郎", "ABC12345"));
}

TEST_F(MailUpWizardDlgTest, FromTheForumSelectorAMailToItsSysop)
{
    CMailUpWizardDlg wizard;
    // A forum name in place of a destination selects the SYSOP kind, which swaps the destination,
    // name and select controls for the forum list.
    wizard.SetSysopMail("", "", "", "", "", "ABC12345", "FORUMY", TRUE);
    EXPECT_EQ(Run(wizard,
                  [](HWND dialog) {
                      EXPECT_EQ(IsDlgButtonChecked(dialog, kSysop), 1u);
                      EXPECT_TRUE(IsShown(dialog, kForums));
                      EXPECT_EQ(ComboLines(dialog, kForums), (std::vector<std::string>{"FORUMX", "FORUMY"}));
                      EXPECT_EQ(ControlText(dialog, kForums), "FORUMY");
                      EXPECT_FALSE(IsShown(dialog, kDestination));
                      EXPECT_FALSE(IsShown(dialog, kName));
                      EXPECT_FALSE(IsShown(dialog, kSelect));
                      RetypeInto(dialog, kTitle, "質問");
                      ClickNow(dialog, kNext);
                  }),
              IDOK);
    // The forum itself is the area, so the destination slots stay empty and the file has no TO
    // line. With no name to greet, the greeting starts with its blank.
    ExpectReserved({"ABC12345", "FORUMY", "", "", "0x380", "", "", "質問", "", "", "0", ">"},
                   "SUB:質問\r\n さん、こんにちは。\r\n" + WizardFooter("太郎", "ABC12345"));
}

TEST_F(MailUpWizardDlgTest, AReplyToAForumsSysopGoesBackToItOnlyWhenTheNameCanBeAnArea)
{
    // The forum is the part before " SYSOP", and the text may go on after that, as SYSOPS shows.
    // An empty part, or one with a slash, a backslash or dots leading out of the folder, is
    // refused as an area name, and the mail falls back to a given destination with no forum set.
    struct Case {
        const char* name;
        int kind;
        const char* forum;
    } cases[] = {
        {"FORUMX SYSOP", CMailUpWizardDlg::kForumSysop, "FORUMX"},
        {" SYSOP", CMailUpWizardDlg::kGivenDestination, ""},
        {"../x SYSOP", CMailUpWizardDlg::kGivenDestination, ""},
        {"A/B SYSOP", CMailUpWizardDlg::kGivenDestination, ""},
        {"C:\\ SYSOP", CMailUpWizardDlg::kGivenDestination, ""},
        {"FORUMX SYSOPS", CMailUpWizardDlg::kForumSysop, "FORUMX"},
    };
    for (const Case& c : cases) {
        CMailUpWizardDlg wizard;
        wizard.SetSysopMail("", c.name, "Hello", "", "", "ABC12345", nullptr, TRUE);
        // SetSysopMail decides this by itself, so the members can be checked without opening the
        // page.
        EXPECT_EQ(wizard.m_nDestKind, c.kind) << c.name;
        EXPECT_EQ(wizard.m_strSysopForum, c.forum) << c.name;
    }
    // With a destination the reply goes to it.
    CMailUpWizardDlg toSender;
    // The same name that chose the forum above loses to a destination that is not empty.
    toSender.SetSysopMail("XYZ98765", "FORUMX SYSOP", "Hello", "", "", "ABC12345", nullptr, TRUE);
    EXPECT_EQ(toSender.m_nDestKind, CMailUpWizardDlg::kGivenDestination);
    // The refused name leaves an ordinary reply on the page.
    CMailUpWizardDlg refused;
    refused.SetSysopMail("", "../x SYSOP", "Hello", "", "", "ABC12345", nullptr, TRUE);
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kGiven), 1u);
        EXPECT_FALSE(IsShown(dialog, kForums));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext))) << "no destination yet";
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
}

TEST_F(MailUpWizardDlgTest, ABinaryMailIsReservedAtOnceWithoutTheEditor)
{
    m_folder.Write("picture.bin", "\x01\x02");
    CCommonDialogResponder files;
    files.ChooseFile(CommonDialogKind::FileOpen, "ファイルのアップロード", m_folder.Path("picture.bin").c_str());
    CChoosingWizard wizard;
    wizard.SetSysopMail("", "", "", "", "", "", nullptr, TRUE);
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, kBinary);
        EXPECT_TRUE(IsShown(dialog, kFile));
        EXPECT_TRUE(IsShown(dialog, kBrowse));
        EXPECT_FALSE(IsShown(dialog, kFrom));
        EXPECT_FALSE(IsShown(dialog, kDeleteFrom));
        // A binary mail cannot go to a SYSOP or use a prepared text file, and it leaves by its own
        // OK button, so Next stays disabled.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSysop)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kTextFile)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kNext)));
        ClickNow(dialog, kSelect);
        EXPECT_EQ(ControlText(dialog, kDestination), "AAA00001,AAA00002");
        EXPECT_EQ(ControlText(dialog, kName), "一,二");
        RetypeInto(dialog, kTitle, "絵");
        // Destination and title are in place here; the file is the last thing the OK button waits
        // for.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kBinaryOk))) << "no file yet";
        ClickNow(dialog, kBrowse);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kBinaryOk)));
        ClickNow(dialog, kBinaryOk);
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    // No editor may open, since a binary mail has no text to write; the reservation is complete
    // when the wizard closes.
    EXPECT_EQ(OpenEditor(), nullptr);
    const std::vector<std::vector<std::string>> stored = StoredReservations();
    ASSERT_EQ(stored.size(), 1u);
    // The ninth entry is the file to send, the slot that m_strParam[3] names in the Enter test
    // below. The quote mark at the end is empty here, unlike the ">" of the text mails.
    EXPECT_EQ(stored[0], (std::vector<std::string>{"ABC12345", "MAIL", "", "ABC12345", "0x200", "一,二",
                                                   "AAA00001,AAA00002", "絵", m_folder.Path("picture.bin"), "", "0",
                                                   ""}));
}

TEST_F(MailUpWizardDlgTest, PreparedTextFilesToASysopAreReservedWithTheirPaths)
{
    CAppUploadFileNamer namer;
    // Declared after the namer it points to, so it lets go of the plug point before the namer is
    // destroyed.
    CPlugPointScope<IUploadFileNamer> naming(&namer);
    m_folder.Write("mail.txt", "SUB:a\r\nfirst\r\n");
    CCommonDialogResponder files;
    files.ChooseFile(CommonDialogKind::FileOpen, "ファイルのアップロード", m_folder.Path("mail.txt").c_str());
    CMailUpWizardDlg wizard;
    wizard.SetSysopMail("", "", "", "", "", "ABC12345", "FORUMX", TRUE);
    // One click is enough: choosing the files reserves them and closes the page with OK, so the
    // callback neither fills in a title nor presses Next.
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [](HWND dialog) { ClickNow(dialog, kTextFile); });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    const std::string path = m_folder.Path("mail.txt");
    // The path stands in the title's slot as well as in the text file's; the SUB line inside the
    // file is not used as the title.
    EXPECT_EQ(StoredReservations(), (std::vector<std::vector<std::string>>{
                                        {"ABC12345", "FORUMX", "", "", "0x380", "", "", path, "", path, "0", ""}}));
}

TEST_F(MailUpWizardDlgTest, DeletingAHandleTakesItFromTheListAndTitlesOverFortyBytesAreRefused)
{
    CMailUpWizardDlg wizard;
    wizard.SetSysopMail("XYZ98765", "相手", "", "", "", "DEF67890", nullptr, TRUE);
    m_boxes.OnMessage(IDS_10054, IDOK);
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [this](HWND dialog) {
        // The current entry is the empty name, so the handle has to be chosen before Delete can
        // take it out.
        ChooseComboEntry(dialog, kFrom, 0);
        EXPECT_EQ(ControlText(dialog, kFrom), "ふぉーらむ");
        ClickNow(dialog, kDeleteFrom);
        EXPECT_EQ(ComboLines(dialog, kFrom), std::vector<std::string>{""});
        // One byte over the limit of 40; the page stays open after the message and has to be
        // cancelled.
        TypeInto(dialog, kTitle, std::string(41, 't').c_str());
        ClickNow(dialog, kNext);
        EXPECT_EQ(MessageIds(m_boxes), std::vector<UINT>{IDS_10054});
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_FALSE(m_folder.Exists("FROMLST2.DAT")) << "only Next saves the handles";
    EXPECT_EQ(Reservations(), 0);
}

TEST_F(MailUpWizardDlgTest, EnterTakesNextForATextMailAndOkForABinaryOne)
{
    m_folder.Write("f.bin", "x");
    CMailUpWizardDlg text;
    text.SetSysopMail("XYZ98765", "相手", "", "", "", "", nullptr, TRUE);
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [](HWND dialog) {
        RetypeInto(dialog, kTitle, "Enter");
        PressKey(VK_RETURN);
        PumpPending();
    });
    // Registered before the first DoModal, because page 2 opens from inside that call.
    m_dialogs.OnHelpId(CUpWizardPage2Dlg::IDD, [](HWND page2) { ClickNow(page2, IDOK); });
    EXPECT_EQ(text.DoModal(), IDOK);
    ASSERT_NE(OpenEditor(), nullptr);
    // The text mail was never reserved in its editor, so the count of 1 at the end belongs to the
    // binary mail alone.
    CloseEditors();

    CMailUpWizardDlg binary;
    binary.SetSysopMail("XYZ98765", "相手", "", "", "", "", nullptr, TRUE);
    const std::string path = m_folder.Path("f.bin");
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [&path](HWND dialog) {
        ClickNow(dialog, kBinary);
        RetypeInto(dialog, kTitle, "bin");
        RetypeInto(dialog, kFile, path.c_str());
        // The same key now has to reach the binary OK button, as Next is disabled for this kind of
        // mail.
        PressKey(VK_RETURN);
        PumpPending();
    });
    EXPECT_EQ(binary.DoModal(), IDOK);
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(Reservation(0)->m_nOpCode, kToDoBinaryMailSend);
    EXPECT_EQ(Reservation(0)->m_strParam[3].str(), path);
}

TEST_F(MailUpWizardDlgTest, ASysopMailWithoutAForumChosenDoesNothing)
{
    CMailUpWizardDlg wizard;
    wizard.SetSysopMail("", "", "", "", "", "ABC12345", "FORUMZ", TRUE); // not a registered forum
    m_dialogs.OnHelpId(CMailUpWizardDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kSysop), 1u);
        // FORUMZ still selects the SYSOP kind but matches no entry, so the list has no selection
        // and neither button has a forum to work with.
        EXPECT_EQ(SendDlgItemMessage(dialog, kForums, CB_GETCURSEL, 0, 0), CB_ERR);
        TypeInto(dialog, kTitle, "t");
        ClickNow(dialog, kNext);
        ClickNow(dialog, kTextFile);
        // Both clicks have to leave the page open without a message; the checks after DoModal
        // confirm that neither a reservation nor the handle file was written.
        EXPECT_TRUE(IsWindowVisible(dialog));
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(Reservations(), 0);
    EXPECT_FALSE(m_folder.Exists("FROMLST2.DAT"));
}
