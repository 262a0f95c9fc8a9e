// The menu commands that the application object handles: the text-file code conversion through
// its question, the file dialog and dialog 375, and the settings dialogs of the menus.
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"

namespace {

constexpr int kModeNone = 1365;
constexpr int kModeJis = 1366;

class AppCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSettings([](CQuilvexApp&) {});
    }
    // The command as the menu sends it to the main frame, which routes it to the application.
    void RunWhileStarted(const std::function<void(CStartupTestApp&)>& run)
    {
        NewApp();
        ASSERT_TRUE(StartAndExit(run));
    }
};

TEST_F(AppCommandsTest, ConvertTextFilesAsksChoosesAndConverts)
{
    const std::string jis = "abc\x1b$B\x30\x21\x1b(B\rline2\n";
    const std::string macShiftJis = "\x88\x9f\rX\r";
    struct Case {
        const char* name;
        std::string source;
        bool confirmed;     // the question answered Yes
        bool fileChosen;    // the file dialog answered OK
        int preselected;    // the radio button dialog 375 shows checked; 0: dialog not shown
        int dialogButton;   // how dialog 375 is closed
        std::string result; // README.TXT afterwards; empty: unchanged and no backup
    } cases[] = {
        {"JIS file converted", jis, true, true, kModeJis, IDOK, "abc\x88\x9f\r\nline2\r\n"},
        {"Mac line ends in Shift-JIS", macShiftJis, true, true, kModeNone, IDOK, "\x88\x9f\r\nX\r\n"},
        {"question refused", jis, false, false, 0, 0, ""},
        {"file dialog cancelled", jis, true, false, 0, 0, ""},
        {"conversion dialog cancelled", jis, true, true, kModeJis, IDCANCEL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write("README.TXT", c.source);
        std::filesystem::remove(m_folder.Path("README.BAK"));
        const std::string path = m_folder.Path("README.TXT");
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10327, c.confirmed ? IDYES : IDNO);
        if (!c.result.empty())
            boxes.OnMessage(IDS_10326, IDOK);
        CCommonDialogResponder files;
        if (c.confirmed) {
            if (c.fileChosen)
                files.ChooseFile(CommonDialogKind::FileOpen, "", path.c_str());
            else
                files.Cancel(CommonDialogKind::FileOpen, "");
        }
        CDialogResponder dialogs;
        if (c.preselected)
            dialogs.OnHelpId(375, [&c](HWND dialog) {
                EXPECT_EQ(IsDlgButtonChecked(dialog, c.preselected), UINT(BST_CHECKED));
                Click(dialog, c.dialogButton);
            });
        RunWhileStarted(
            [](CStartupTestApp& app) { app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_CONVERT_TEXT_FILES); });
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(files.UnusedRules(), 0);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(files.Shown().size(), c.confirmed ? 1u : 0u);
        if (c.result.empty()) {
            EXPECT_EQ(m_folder.Read("README.TXT"), c.source);
            EXPECT_FALSE(m_folder.Exists("README.BAK"));
        } else {
            EXPECT_EQ(m_folder.Read("README.TXT"), c.result);
            EXPECT_EQ(m_folder.Read("README.BAK"), c.source);
            ASSERT_EQ(boxes.Shown().size(), 2u);
            EXPECT_GE(boxes.Shown()[1].text.Find("README.BAK"), 0);
        }
    }
}

// The journal of the other machine is chosen in the file dialog and replayed into the data folder.
TEST_F(AppCommandsTest, ImportJournalChoosesTheFileAndReplaysIt)
{
    m_folder.Write("OTHER.OUT", std::string("\x05" "FCIMPORTED.TXT\x05" "data"));
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        CCommonDialogResponder files;
        if (chosen)
            files.ChooseFile(CommonDialogKind::FileOpen, "ファイルの取り込み", m_folder.Path("OTHER.OUT").c_str());
        else
            files.Cancel(CommonDialogKind::FileOpen, "ファイルの取り込み");
        CMessageBoxResponder boxes;
        if (chosen)
            boxes.OnMessage(IDS_10287, IDNO);
        RunWhileStarted([](CStartupTestApp& app) { app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_IMPORT_JOURNAL); });
        EXPECT_EQ(files.UnusedRules(), 0);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        ASSERT_EQ(files.Shown().size(), 1u);
        EXPECT_EQ(files.Shown()[0].path, "*.*");
        EXPECT_TRUE(files.Shown()[0].flags & OFN_HIDEREADONLY);
        EXPECT_TRUE(files.Shown()[0].flags & OFN_NOCHANGEDIR);
        EXPECT_EQ(m_folder.Read("data/IMPORTED.TXT"), chosen ? "data" : "");
    }
}

TEST_F(AppCommandsTest, SettingsCommandsOpenTheirDialogs)
{
    struct Case {
        UINT command;
        UINT dialog;
    } cases[] = {{IDM_USER_INFO, 123}, {IDM_FILE_OPTIONS, 184}, {IDM_SOUNDS, 228}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CDialogResponder dialogs;
        dialogs.OnHelpId(c.dialog, [](HWND dialog) { Click(dialog, IDCANCEL); });
        RunWhileStarted([&c](CStartupTestApp& app) { app.m_pMainWnd->SendMessage(WM_COMMAND, c.command); });
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
}

TEST_F(AppCommandsTest, FileOptionsOkKeepsTheChoice)
{
    CDialogResponder dialogs;
    dialogs.OnHelpId(184, [](HWND dialog) {
        CheckDlgButton(dialog, 1090, BST_UNCHECKED);
        Click(dialog, IDOK);
    });
    RunWhileStarted([](CStartupTestApp& app) {
        app.SaveAllSettingsOnDisconnect = TRUE;
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_FILE_OPTIONS);
        EXPECT_FALSE(app.SaveAllSettingsOnDisconnect);
    });
    EXPECT_EQ(dialogs.UnusedRules(), 0);
}



// An ID configured in the user information is offered the host's MIME option once it is OK'd, and
// recorded as offered; Cancel of the offer reserves nothing.
TEST_F(AppCommandsTest, UserInfoOkOffersTheMimeOptionForANewId)
{
    CDialogResponder dialogs;
    dialogs.OnHelpId(123, [](HWND dialog) {
        SetDlgItemText(dialog, 170, "NEW00001");
        Click(dialog, IDOK);
    });
    std::string offered;
    dialogs.OnHelpId(371, [&](HWND dialog) {
        offered = std::string(WindowText(GetDlgItem(dialog, 1359)));
        Click(dialog, IDCANCEL);
    });
    RunWhileStarted([](CStartupTestApp& app) {
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_USER_INFO);
        EXPECT_NE(app.MimeIDs.Find("NEW00001"), -1) << app.MimeIDs.GetString();
    });
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(offered, "NEW00001");
}

} // namespace
