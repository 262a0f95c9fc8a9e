// The application's browser commands: the settings dialogs 225, 309 and 242 (and the editor's 133)
// and what the windows are told after them (which codes, in which order, and when), the view fonts
// kept alive until every window has the new ones, the browse modes and their check marks, the
// next-article fallbacks and stopping at each page.
#include "app/AppServices.h"
#include "app/NoMoreArticleDlg.h"
#include "browser/BrowserSettingsDlg.h"
#include "browser/ConfirmOptionsDlg.h"
#include "browser/WorkspaceSettingsDlg.h"
#include "core/InternalNotification.h"
#include "editor/EditorSettingsDlg.h"
#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/app/TestMainFrame.h"
#include "tests/support/TestFolder.h"

#include <cstring>

namespace {

// Control id of the columns edit in the editor settings dialog. The last test types 60 there and
// expects to find it in MesEditColumns.
constexpr int kEditorColumnsEdit = 596;

// A menu item's update as the menu asks it, keeping the check it was given.
class CCheckRecorder : public CCmdUI {
public:
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    // Stays -1 when nothing calls SetCheck, so an item whose update went unanswered matches
    // neither 0 nor 1.
    int m_nCheck = -1;
};

// Answers with the same m_list whatever mode is asked for and notes the mode, so a test can check
// both that the list was asked for and for which mode.
class CListSource : public IBrowseListSource {
public:
    BrowseList GetBrowseList(int mode) override
    {
        m_asked.push_back(mode);
        return m_list;
    }
    BrowseList m_list;
    // One entry per call, in call order; a test that runs several commands clears it between them.
    std::vector<int> m_asked;
};

class BrowserCommandsTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        // The data folder has to point into the temporary folder before the window opens, so that
        // nothing is looked up elsewhere.
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_child = Open("A");
        // Drops what was recorded while the window opened, because Delivered fails on any entry
        // that is there before the queue is sent.
        ReceivedNotifications().clear();
    }
    // SendMessage returns only after the handler has finished, a modal dialog included, so the
    // dialog's answers must be registered before this call.
    void Command(UINT id) { m_main->SendMessage(WM_COMMAND, id); }
    int CheckOf(UINT id)
    {
        CCheckRecorder ui;
        ui.m_nID = id;
        // FALSE keeps DoUpdate from disabling an item that has no handler; only the check mark
        // matters here.
        ui.DoUpdate(m_main, FALSE);
        return ui.m_nCheck;
    }
    // What the child window got once the queue was delivered; nothing may arrive before.
    std::vector<ReceivedNotification> Delivered()
    {
        EXPECT_TRUE(ReceivedNotifications().empty()) << "notifications went out before idle time";
        m_app->DeliverNotifications();
        // Copied before the record is emptied, so each case in a table starts with nothing left
        // over from the one before.
        std::vector<ReceivedNotification> received = ReceivedNotifications();
        ReceivedNotifications().clear();
        return received;
    }

    CTestFolder m_folder;
    CTestChildFrame* m_child = nullptr;
    CDialogResponder m_dialogs;
};

TEST_F(BrowserCommandsTest, BrowserSettingsTellTheWindowsWhatChanged)
{
    // The rows build on each other, as no setting is reset between them. Clicking 774 takes
    // TitleHScroll from 1 to 0 and sends code 18 with 0; the next row clicks it again and sends 18
    // with 1. Codes 26 and 28 carry 0 in both directions: 1234 and 1352 are clicked a second time
    // in the "all three" row and still send 0. The codes arrive in ascending order although that
    // row clicks in another order.
    struct Case {
        const char* name;
        std::vector<int> clicks; // in dialog 225
        int button;
        std::vector<ReceivedNotification> told;
        // Bit 0x0004 follows PreserveCheckMark. Click 1097 clears it, giving 0x1000, the library
        // order row leaves it clear, and the "all three" row clicks 1097 again and brings back
        // 0x1004.
        WORD keptFlags;
    } cases[] = {
        {"nothing changed", {}, IDOK, {{"A", 13, 0}}, 0x1004},
        {"scroll bar off", {774}, IDOK, {{"A", 13, 0}, {"A", 18, 0}}, 0x1004},
        {"scroll bar on again", {774}, IDOK, {{"A", 13, 0}, {"A", 18, 1}}, 0x1004},
        {"sender names", {1234}, IDOK, {{"A", 13, 0}, {"A", 26, 0}}, 0x1004},
        {"encoded text", {1352}, IDOK, {{"A", 13, 0}, {"A", 28, 0}}, 0x1004},
        {"check marks only", {1097}, IDOK, {{"A", 13, 0}}, 0x1000},
        {"library order only", {622}, IDOK, {{"A", 13, 0}}, 0x1000},
        {"all three, in order",
         {1352, 1234, 774, 1097},
         IDOK,
         {{"A", 13, 0}, {"A", 18, 0}, {"A", 26, 0}, {"A", 28, 0}},
         0x1004},
        {"cancelled", {1352, 1234, 774, 1097}, IDCANCEL, {}, 0x1004},
    };
    m_app->TitleHScroll = 1;
    m_app->MailName = 1;
    m_app->HideEncodedText = 1;
    m_app->PreserveCheckMark = 1;
    // PreserveCheckMark was assigned directly, so the flags have to be worked out from it here;
    // the first row clicks nothing and already expects 0x1004.
    m_app->UpdateKeptRecordFlags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [&](HWND dialog) {
            for (int id : c.clicks) {
                Click(dialog, id);
                PumpPending();
            }
            Click(dialog, c.button);
        });
        Command(IDM_BROWSER_SETTINGS);
        // Proves that the dialog did open. Without it the cancelled row, which expects no
        // notification, would also pass if the command did nothing.
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        EXPECT_EQ(Delivered(), c.told);
        EXPECT_EQ(g_wKeptRecordFlags, c.keptFlags);
    }
    // The library order has no code of its own, so the stored value is what shows that click 622
    // was taken over.
    EXPECT_EQ(m_app->LibOrder, 1);
}

TEST_F(BrowserCommandsTest, ConfirmationsAreStoredOnOKAndNobodyIsTold)
{
    m_app->ReservationMessage = TRUE;
    // Cancel has to come first: it must leave the setting TRUE, and OK then turns it to FALSE. In
    // the other order the setting would already be FALSE when the cancelled round expects TRUE.
    for (int button : {IDCANCEL, IDOK}) {
        m_dialogs.OnHelpId(CConfirmOptionsDlg::IDD, [button](HWND dialog) {
            Click(dialog, 1017);
            PumpPending();
            Click(dialog, button);
        });
        Command(IDM_CONFIRMATIONS);
        EXPECT_EQ(m_app->ReservationMessage, button == IDCANCEL);
        EXPECT_EQ(Delivered(), std::vector<ReceivedNotification>{});
    }
}

TEST_F(BrowserCommandsTest, NewFontsReachEveryWindowBeforeTheOldOnesGo)
{
    m_app->TitleFont = CFontSetting("0,90,0,0,ＭＳ ゴシック");
    m_app->CreateFonts();
    // The raw handles are kept because the CFont objects are replaced; GetObject returns 0 for a
    // handle that has been deleted, which tells later whether the fonts are gone.
    const HGDIOBJ oldTitle = m_app->m_pTitleFont->GetSafeHandle();
    const HGDIOBJ oldSelector = m_app->m_pSelectorFont->GetSafeHandle();
    bool oldAliveAtCode16 = false;
    std::string faceAtCode16;
    // Runs inside the window while it is being told, the one moment when both the old and the new
    // fonts must exist.
    m_child->m_onNotification = [&](WPARAM code) {
        if (code != kNotifyDisplaySettings)
            return;
        LOGFONT font;
        // Windows may still be using the old fonts until each has handled the code, so deleting
        // them earlier would leave a window with a dead handle.
        oldAliveAtCode16 =
            GetObject(oldTitle, sizeof font, &font) != 0 && GetObject(oldSelector, sizeof font, &font) != 0;
        GetObject(m_app->m_pTitleFont->GetSafeHandle(), sizeof font, &font);
        faceAtCode16 = font.lfFaceName;
    };
    CCommonDialogResponder fonts;
    fonts.On(CommonDialogKind::Font, "", [](CommonDialogRequest& request) {
        std::strcpy(request.font.lfFaceName, "Courier");
        request.font.lfHeight = -16;
        return true;
    });
    m_dialogs.OnHelpId(CWorkspaceSettingsDlg::IDD, [](HWND dialog) {
        // 719 is clicked twice in one visit, yet the record below holds a single code 16.
        Click(dialog, 719);
        Click(dialog, 719);
        PumpPending();
        SetDlgItemText(dialog, 710, "12");
        Click(dialog, IDCANCEL); // "閉じる"
    });
    Command(IDM_WINDOWS_FONTS);
    // The record is read directly here, since Delivered would report an entry that came before
    // idle time as a failure.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    // Sent at once, not queued.
    EXPECT_EQ(ReceivedNotifications(), (std::vector<ReceivedNotification>{{"A", 16, 0}}));
    EXPECT_TRUE(oldAliveAtCode16);
    EXPECT_EQ(faceAtCode16, "Courier");
    LOGFONT font;
    EXPECT_EQ(GetObject(oldTitle, sizeof font, &font), 0) << "the old title font was kept";
    // The selector font is replaced as well, although only the title font's setting is compared
    // below.
    EXPECT_EQ(GetObject(oldSelector, sizeof font, &font), 0) << "the old selector font was kept";
    EXPECT_EQ(m_app->MaxWindows, 12);
    // The height of -16 pixels comes back as 120, which is 16 * 720 / 96, or tenths of a point at
    // 96 dots per inch.
    EXPECT_EQ(m_app->TitleFont.Format(), "0,120,0,0,Courier");
}

TEST_F(BrowserCommandsTest, CreateFontsHandsBackWhatItReplaces)
{
    // Makes sure there is a full set to be replaced by the second call.
    m_app->CreateFonts();
    CFont* before[] = {m_app->m_pTitleFont.get(), m_app->m_pTextFont.get(), m_app->m_pMesEditFont.get(),
                       m_app->m_pTerminalFont.get(), m_app->m_pSelectorFont.get()};
    m_app->MesEditFont = CFontSetting("0,120,1,0,Courier");
    // The returned object owns the replaced fonts, so they live as long as it does. A caller that
    // drops it at once deletes fonts that windows may still be using.
    CQuilvexApp::CViewFonts previous = m_app->CreateFonts();
    // Must list the fonts in the same order as the array above, since the two are compared by
    // index. All five come back although only one setting changed.
    CFont* handedBack[] = {previous.title.get(), previous.text.get(), previous.mesEdit.get(),
                           previous.terminal.get(), previous.selector.get()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(handedBack[i], before[i]) << i;
    LOGFONT font;
    ASSERT_NE(GetObject(m_app->m_pMesEditFont->GetSafeHandle(), sizeof font, &font), 0);
    EXPECT_STREQ(font.lfFaceName, "Courier");
    // The third field of the setting, 1 here, is what makes the font bold.
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

TEST_F(BrowserCommandsTest, BrowseModesChangeTheModeAndItsCheckMarks)
{
    struct Case {
        UINT command;
        // The first two entries take the new mode and the third keeps the one just left. From {0,
        // 0, 1}, the checked mode gives {3, 3, 0}, and unread after it gives {0, 0, 3}.
        int modes[3]; // afterwards
        // False only where the chosen mode is already on: that changes nothing, so the third entry
        // is kept and no window is told.
        bool told;
    } cases[] = {
        {IDM_MODE_CHECKED, {3, 3, 0}, true}, {IDM_MODE_UNREAD, {0, 0, 3}, true},
        {IDM_MODE_UNREAD, {0, 0, 3}, false}, {IDM_MODE_NEW, {1, 1, 0}, true},
        {IDM_MODE_SEARCH, {2, 2, 1}, true},  {IDM_MODE_SAVED, {4, 4, 2}, true},
    };
    const UINT commands[] = {IDM_MODE_UNREAD, IDM_MODE_NEW, IDM_MODE_SEARCH, IDM_MODE_CHECKED,
                             IDM_MODE_SAVED};
    // Runs parallel to the commands above; exactly one of the five items may be checked after each
    // row.
    const int modeOf[] = {0, 1, 2, 3, 4};
    m_app->ViewMode[0] = 0;
    m_app->ViewMode[1] = 0;
    m_app->ViewMode[2] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(std::vector<int>(m_app->ViewMode, m_app->ViewMode + 3),
                  std::vector<int>(c.modes, c.modes + 3));
        const std::vector<ReceivedNotification> told = {{"A", kNotifyBrowseMode, 0}};
        EXPECT_EQ(Delivered(), c.told ? told : std::vector<ReceivedNotification>());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(CheckOf(commands[i]), modeOf[i] == c.modes[0] ? 1 : 0) << commands[i];
    }
}

TEST_F(BrowserCommandsTest, StopAtPageToggles)
{
    // Any value other than 0 counts as on, so 5 and -1 show a check mark and toggle to 0, not to
    // some inverted number.
    struct Case {
        int before, after;
    } cases[] = {{0, 1}, {1, 0}, {5, 0}, {-1, 0}};
    for (const Case& c : cases) {
        m_app->StopAtPage = c.before;
        EXPECT_EQ(CheckOf(IDM_STOP_AT_PAGE), c.before != 0 ? 1 : 0) << c.before;
        Command(IDM_STOP_AT_PAGE);
        EXPECT_EQ(m_app->StopAtPage, c.after) << c.before;
        EXPECT_EQ(CheckOf(IDM_STOP_AT_PAGE), c.after) << c.before;
    }
}

TEST_F(BrowserCommandsTest, NextArticleStartsFromTheFirstAreaOfTheMode)
{
    // The window shown opens from the list; none of them shows an article, so the walk ends in the notice.
    m_child->SendMessage(WM_CLOSE);
    // Removes what closing the window recorded, so the count below covers only what the walk
    // sends.
    ReceivedNotifications().clear();
    // Each listed area gets a folder and an empty index, so that there is something to open a
    // window on.
    for (const char* area : {"FA", "FB"}) {
        m_folder.MakeFolder(area);
        m_folder.Write(std::string(area) + "/ROOM01.IDX", "");
    }
    CListSource lists;
    lists.m_list = {{"FA", "ROOM01"}, {"FB", "ROOM01"}};
    // Installs the source only for this scope. It is declared after the list so that it is removed
    // before the list is destroyed.
    CPlugPointScope<IBrowseListSource> installed(&lists);
    m_app->NoArticleMessage = TRUE;
    struct Case {
        UINT command;
        // Starts opposite to the expected value, so a command that leaves the flag alone fails.
        BOOL expressBefore;
        BOOL expressAfter;
        bool walks;
    } cases[] = {{IDM_NEXT_ARTICLE, TRUE, FALSE, true},
                 {IDM_EXPRESS_NEXT, FALSE, TRUE, true},
                 {IDM_PREV_ARTICLE, TRUE, FALSE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_app->ViewMode[0] = kBrowseChecked;
        m_app->m_bExpressNext = c.expressBefore;
        lists.m_asked.clear();
        std::vector<CString> notices;
        CDialogResponder dialogs;
        dialogs.OnHelpId(CNoMoreArticleDlg::IDD, [&](HWND dialog) {
            notices.push_back(WindowText(GetDlgItem(dialog, 330)));
            Click(dialog, IDOK);
        });
        Command(c.command);
        EXPECT_EQ(m_app->m_bExpressNext, c.expressAfter);
        int asked = 0;
        // Counts only requests with lParam 0. Two areas are listed, so a complete walk makes two.
        for (const ReceivedNotification& n : ReceivedNotifications())
            asked += n.code == kNotifyShowFirstOrLast && n.lParam == 0;
        ReceivedNotifications().clear();
        if (c.walks) {
            // The list is fetched once for the whole walk, not again for each area.
            EXPECT_EQ(lists.m_asked, std::vector<int>{kBrowseChecked});
            EXPECT_EQ(asked, 2);
            EXPECT_EQ(notices, std::vector<CString>{LoadStringResource(IDS_10147)});
        } else {
            // Without a window the previous-article command has nowhere to start: it neither asks
            // for a list nor shows the notice, yet it still clears the express flag.
            EXPECT_TRUE(lists.m_asked.empty());
            EXPECT_EQ(asked, 0);
            EXPECT_TRUE(notices.empty());
        }
    }
}

} // namespace

TEST_F(BrowserCommandsTest, EditorSettingsAreTakenBackAndEveryWindowIsToldAtOnce)
{
    // Differs from the 60 typed below, so the comparison cannot pass on an unchanged value.
    m_app->MesEditColumns = 72;
    m_dialogs.OnHelpId(CEditorSettingsDlg::IDD, [](HWND dialog) {
        SetDlgItemText(dialog, kEditorColumnsEdit, "60");
        Click(dialog, IDCANCEL); // "閉じる" accepts what the dialog shows
    });
    Command(IDM_EDITOR_SETTINGS);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_EQ(m_app->MesEditColumns, 60);
    EXPECT_EQ(ReceivedNotifications(), (std::vector<ReceivedNotification>{{"A", 16, 0}}));
}
