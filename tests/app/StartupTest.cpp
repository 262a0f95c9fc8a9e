// Start-up: the first run's questions and the files it leaves, the refusals that leave every data
// file as it was, the home-party folder, and what the command line asks of start-up.
#include "core/InternalNotification.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "tests/app/StartupFixture.h"

#include <set>

namespace {

// Matched through OnTextPrefix, so whatever the box says after this opening question doesn't
// matter to the tests.
constexpr char kClockQuestion[] = "時計は合っていますか？";

class StartupTest : public StartupFixture {};

TEST_F(StartupTest, FirstRunAsksAndCreatesTheDesignedFiles)
{
    // UnusedRules() being 0 shows that no expected question was skipped, and the count of shown
    // boxes that none was added.
    CMessageBoxResponder boxes;
    CDialogResponder dialogs;
    boxes.OnTextPrefix(kClockQuestion, IDYES).OnMessage(IDS_10065, IDYES).OnMessage(IDS_10068, IDOK);
    dialogs.OnHelpId(175, [](HWND dialog) { Click(dialog, IDOK); });
    // The mail system is chosen once: the new one.
    dialogs.OnHelpId(384, [](HWND dialog) { Click(dialog, IDOK); });
    NewApp();
    // The callback runs after InitInstance has succeeded and before the main window is destroyed,
    // so it reads the setting while the program is up and the mail dialog has already been
    // answered.
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) { EXPECT_EQ(app.UseNewMail, 1); }));
    EXPECT_EQ(boxes.UnusedRules(), 0);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    // An ASSERT, because the next check indexes box 1, the folder question, and needs it to exist.
    // Find gives -1 when the text is missing, so an index of 0 or more means it was found.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    // The folder question names the data folder after a blank line.
    EXPECT_GE(boxes.Shown()[1].text.Find(CString("\n\n") + m_data.c_str()), 0);

    // Only the names are compared, not the bytes. The snapshot is taken after ExitInstance, so it
    // also holds what the exit saves. It walks subfolders too: a file inside MAIL would appear
    // under its relative path and break the equality.
    std::set<std::string> names;
    for (const auto& [name, bytes] : Snapshot())
        names.insert(name);
    // The lists of this tree, the settings and the area folders; no "HP" folder is left behind.
    const std::set<std::string> expected = {
        "SETTING.DAT",  "FORUMDB.DAT",  "DONELIST.DAT", "KIOSADB.DAT", "BILLDB.DAT",   "UNREAD.DAT",
        "CHECKED.DAT",  "FOUND.DAT",    "RESTRICT.DAT", "AUTODEL.DAT", "ACCESSM2.DAT", "ACCESSST.DAT",
        "TODOLST2.DAT", "WALKLST2.DAT", "DATELIST.DAT", "MAILDB.DAT",  "ONEKEY.DAT",   "EDITKEY.DAT",
        "RESTITLE.DAT", "ICONARRY.DAT", "CLIP.DAT",     "BBSDB.DAT",   "WHOSWHO.DAT",  "NEW",          "MAIL",         "UPLOAD",
        "DOWNLOAD",     "KIOSA",
        "BILL",         "CLIP",         "BBS",          "PROFILE"};
    // Full equality, so an extra file fails the test just as a missing one does.
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(m_app->m_bHomePartyEnabled);
}

TEST_F(StartupTest, FirstRunRefusedLeavesTheFolderEmpty)
{
    struct Case {
        const char* name;
        // With false the start ends at the clock question and no rule exists for a folder
        // question. With true it goes on to the folder question, gets No, and a further box is
        // acknowledged with OK.
        bool clockAnswered; // the clock question answered Yes, the folder question No
    } cases[] = {{"clock question refused", false}, {"folder question refused", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so the rules of one case end with it and can't answer the next
        // case's boxes.
        CMessageBoxResponder boxes;
        boxes.OnTextPrefix(kClockQuestion, c.clockAnswered ? IDYES : IDNO);
        if (c.clockAnswered)
            boxes.OnMessage(IDS_10065, IDNO).OnMessage(IDS_10066, IDOK);
        // The second case is a first run again only because the first one left the folder empty.
        NewApp();
        EXPECT_FALSE(StartAndExit());
        EXPECT_EQ(boxes.UnusedRules(), 0);
        // StartAndExit calls ExitInstance after a refused start as well, so an empty folder shows
        // that the exit wrote nothing either.
        EXPECT_TRUE(Snapshot().empty());
    }
}

TEST_F(StartupTest, RefusedStartLeavesEveryDataFileUntouched)
{
    struct Case {
        const char* name;
        // Runs before the "before" snapshot and puts the data folder into the state under test;
        // answer runs after it and sets up the replies to the refusal.
        std::function<void(StartupTest&)> prepare;
        std::function<void(CMessageBoxResponder&, CDialogResponder&)> answer;
    } cases[] = {
        {"newer data",
         [](StartupTest& t) {
             std::string settings = t.m_folder.Read("data/SETTING.DAT");
             const size_t at = settings.find("LastRunVersion=2.19");
             ASSERT_NE(at, std::string::npos);
             // 19 is the length of "LastRunVersion=2.19": 14 letters, the equals sign and 4
             // characters of version. The replacement is just as long, so nothing else in the file
             // moves.
             settings.replace(at, 19, "LastRunVersion=2.20");
             t.m_folder.Write("data/SETTING.DAT", settings);
         },
         [](CMessageBoxResponder& boxes, CDialogResponder&) { boxes.OnMessage(IDS_10302, IDOK); }},
        {"first run refused",
         [](StartupTest& t) { std::filesystem::remove(t.m_folder.Path("data/SETTING.DAT")); },
         [](CMessageBoxResponder& boxes, CDialogResponder&) { boxes.OnTextPrefix(kClockQuestion, IDNO); }},
        {"password cancelled",
         [](StartupTest& t) {
             t.WriteSettings([](CQuilvexApp& app) {
                 app.StartupPassword = TRUE;
                 app.TavixPassword = "secret";
             });
         },
         [](CMessageBoxResponder& boxes, CDialogResponder& dialogs) {
             // Two rounds: a wrong password, Retry on the message box, then Cancel in the password
             // dialog when it comes back.
             dialogs.OnHelpId(171, [](HWND dialog) {
                 SetDlgItemText(dialog, 366, "wrong");
                 Click(dialog, IDOK);
             });
             boxes.OnMessage(IDS_10062, IDRETRY);
             dialogs.OnHelpId(171, [](HWND dialog) { Click(dialog, IDCANCEL); });
         }},
        {"wrong password, retry refused",
         [](StartupTest& t) {
             t.WriteSettings([](CQuilvexApp& app) {
                 app.StartupPassword = TRUE;
                 app.TavixPassword = "secret";
             });
         },
         [](CMessageBoxResponder& boxes, CDialogResponder& dialogs) {
             dialogs.OnHelpId(171, [](HWND dialog) {
                 // Differs from the stored password only in the capital S, so the case also
                 // requires the comparison to heed upper and lower case.
                 SetDlgItemText(dialog, 366, "Secret");
                 Click(dialog, IDOK);
             });
             boxes.OnMessage(IDS_10062, IDCANCEL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A data folder that a run has used: settings, a forum and a generation of backups.
        WriteSettings([](CQuilvexApp&) {});
        // Recognisable contents for a list, its backup and the workspace: a save or a shift of
        // backups during the refused start would change these bytes and make the two snapshots
        // differ.
        m_folder.Write("data/FORUMDB.DAT", "forum bytes");
        m_folder.Write("data/FORUMDB.OLD", "older forum bytes");
        m_folder.Write("data/WORKSPC.DAT", "workspace bytes");
        c.prepare(*this);
        // Taken after prepare, so the case's own edit of the settings isn't counted as a change
        // made by the start.
        const auto before = Snapshot();
        CMessageBoxResponder boxes;
        // Allowed any number of times. This test doesn't check for unused rules, so a case in
        // which the box stays away passes too.
        boxes.OnMessage(IDS_10115, IDOK, CMessageBoxResponder::Repeat::Always);
        CDialogResponder dialogs;
        c.answer(boxes, dialogs);
        NewApp();
        EXPECT_FALSE(StartAndExit());
        EXPECT_FALSE(m_app->m_bListsLoaded);
        EXPECT_EQ(Snapshot(), before);
        // The process must not stand in a folder that is about to be removed. TearDown goes back
        // to the old directory too, but only after the last case.
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_data);
        // SetUp makes the folder once per test, not once per case, so it has to be made again here
        // for the next WriteSettings.
        std::filesystem::create_directory(m_data);
    }
}

TEST_F(StartupTest, DataFolderWithADotIsRefused)
{
    ASSERT_TRUE(m_folder.MakeFolder("da.ta"));
    // WriteSettings, NewApp and Snapshot all work on m_data, so changing it moves the whole test
    // to the dotted folder.
    m_data = m_folder.Path("da.ta");
    // With settings in place this isn't a first run, so the refusal is put down to the folder name
    // and not to an unanswered first-run question.
    WriteSettings([](CQuilvexApp&) {});
    const auto before = Snapshot();
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10130, IDOK);
    NewApp();
    EXPECT_FALSE(StartAndExit());
    EXPECT_EQ(boxes.UnusedRules(), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StartupTest, VersionsCompareInTenths)
{
    struct Case {
        const char* version;
        // Only whole tenths count: 2.10, 2.19 and 2.194 all have 21 of them and are accepted,
        // though 2.194 is above 2.19. 2.20 has 22 and 3.0 has 30, so both are refused.
        bool accepted;
    } cases[] = {{"2.19", true}, {"2.10", true}, {"2.194", true}, {"2.20", false}, {"3.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Written anew for each case, because the search below needs "LastRunVersion=2.19" in the
        // file. After the 2.20 case it would be gone, find would give npos and replace would
        // throw.
        WriteSettings([](CQuilvexApp&) {});
        std::string settings = m_folder.Read("data/SETTING.DAT");
        settings.replace(settings.find("LastRunVersion=2.19"), 19,
                         std::string("LastRunVersion=") + c.version);
        m_folder.Write("data/SETTING.DAT", settings);
        CMessageBoxResponder boxes;
        if (!c.accepted)
            boxes.OnMessage(IDS_10302, IDOK);
        NewApp();
        EXPECT_EQ(StartAndExit(), c.accepted);
        EXPECT_EQ(boxes.UnusedRules(), 0);
    }
}

TEST_F(StartupTest, HomePartyNeedsItsFolder)
{
    // False has to come first: nothing in the loop removes data/HP, so in the other order the
    // second pass would still find it.
    for (bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere);
        WriteSettings([](CQuilvexApp&) {});
        if (folderThere) {
            ASSERT_TRUE(m_folder.MakeFolder("data/HP"));
        }
        NewApp();
        ASSERT_TRUE(StartAndExit());
        EXPECT_EQ(m_app->m_bHomePartyEnabled, folderThere);
        // Also checks that a start without the folder doesn't create it.
        EXPECT_EQ(m_folder.Exists("data/HP"), folderThere);
    }
}

TEST_F(StartupTest, CommandLineShapesTheStart)
{
    WriteSettings([](CQuilvexApp&) {});
    CMessageBoxResponder boxes;
    // The two bad options are expected in one text, in command-line order, each on a line of its
    // own. /Q isn't among them.
    boxes.OnTextPrefix(
        "コマンドラインオプションが不正です - /Ax\r\nコマンドラインオプションが不正です - /?\r\n", IDOK);
    // The leading space matters: NewApp appends this text directly to the folder path.
    NewApp(" /Ax /? /Q");
    ASSERT_TRUE(StartAndExit([&boxes](CStartupTestApp& app) {
        // One box at the end of start-up for every bad option; the automatic access waits in the
        // queue for the message loop.
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_TRUE(app.m_bAutoAccessPending);
        EXPECT_TRUE(app.m_bStartupComplete);
        // The list is shared by the whole test program and may hold notifications from start-up.
        // Emptied here, it shows only what DeliverNotifications hands over.
        ReceivedNotifications().clear();
        app.DeliverNotifications();
        const std::vector<ReceivedNotification> expected = {{"main", kNotifyStartAutoAccess, 0}};
        EXPECT_EQ(ReceivedNotifications(), expected);
    }));
    // Checked again after the exit, which must not have added a box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(StartupTest, SecondStartInTheSameRuntimeFolderIsRefused)
{
    WriteSettings([](CQuilvexApp&) {});
    NewApp();
    // Calls InitInstance directly instead of StartAndExit, because the first application must
    // still be running when the second one starts.
    ASSERT_TRUE(m_app->InitInstance());
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10379, IDOK);
    // Kept apart from m_app: NewApp would destroy the first application before making another, and
    // there would be no running instance to collide with.
    auto second = std::make_unique<CStartupTestApp>();
    second->m_strCmdLine = CString(m_data.c_str()) + " /E";
    EXPECT_FALSE(second->InitInstance());
    EXPECT_EQ(boxes.UnusedRules(), 0);
    EXPECT_EQ(second->m_pMainWnd, nullptr);
    m_app->m_pMainWnd->DestroyWindow();
    m_app->m_pMainWnd = nullptr;
    second.reset();
}

} // namespace
