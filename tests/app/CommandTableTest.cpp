// Every command of the access, options, service, view, file and help menus and every toolbar button
// in a started program (the real start-up, main frame and templates on a data folder of the test's
// own): enabled and checked as its rule says through the menu's pop-up update and the toolbar's idle
// update, not busy and busy (a line up to the simulated host), and what each opens.
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "app/ToolbarButtonList.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalView.h"
#include "platform/win/CMenu.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/HostLineUp.h"
#include "tests/app/StartupFixture.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char kFirstId[] = "QVX00001";

// The program as it runs: its own main frame and document templates.
class CProgramApp : public CStartupTestApp {
protected:
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
    CFrameWnd* CreateMainFrame() override { return CQuilvexApp::CreateMainFrame(); }
};

// An item's state as the user sees it.
struct ItemState {
    bool present = false;
    bool enabled = false;
    bool checked = false;
    std::string text; // the menu caption, CP932
};

// The pop-up holding the command in the frame's menu, at any depth, and the item's place in it.
bool FindPopup(HMENU menu, UINT id, HMENU& popup, int& index)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (FindPopup(sub, id, popup, index))
                return true;
        } else if (GetMenuItemID(menu, i) == id) {
            popup = menu;
            index = i;
            return true;
        }
    }
    return false;
}

// The menu item as it shows once its pop-up opens (WM_INITMENUPOPUP).
ItemState MenuItem(CFrameWnd* frame, UINT id)
{
    ItemState state;
    HMENU popup = nullptr;
    int index = -1;
    if (!FindPopup(::GetMenu(frame->GetSafeHwnd()), id, popup, index))
        return state;
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(index, FALSE));
    const UINT flags = GetMenuState(popup, id, MF_BYCOMMAND);
    state.present = true;
    state.enabled = !(flags & (MF_GRAYED | MF_DISABLED));
    state.checked = (flags & MF_CHECKED) != 0;
    char text[256] = {};
    GetMenuString(popup, id, text, sizeof text, MF_BYCOMMAND);
    state.text = text;
    return state;
}

// The toolbar button as the idle update leaves it.
ItemState ToolbarButton(CMainFrame* frame, UINT id)
{
    ItemState state;
    CToolBar& bar = frame->GetToolBar();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    const int index = bar.CommandToIndex(id);
    if (index < 0)
        return state;
    const UINT style = bar.GetButtonStyle(index);
    state.present = true;
    state.enabled = !(style & TBBS_DISABLED);
    state.checked = (style & TBBS_CHECKED) != 0;
    return state;
}

// A status-bar indicator as the bar's idle update leaves it: TRUE when it shows.
bool IndicatorShown(CMainFrame* frame, UINT id)
{
    CStatusBar& bar = frame->GetStatusBar();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    const int index = bar.CommandToIndex(id);
    EXPECT_GE(index, 0) << id;
    return index >= 0 && !(bar.GetPaneStyle(index) & SBPS_DISABLED);
}

// Who answers the command from the active window's routing: the object's class, empty for nobody.
std::string Answerer(CFrameWnd* frame, UINT id)
{
    AFX_CMDHANDLERINFO info{};
    if (!frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info) || !info.pTarget)
        return "";
    return info.pTarget->GetRuntimeClass()->m_lpszClassName;
}

// The MDI children now, in no particular order.
std::vector<CFrameWnd*> Children(CMainFrame* frame)
{
    std::vector<CFrameWnd*> children;
    HWND client = frame->m_hWndMDIClient;
    for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(child)))
            children.push_back(wnd);
    return children;
}

// ---- The rows ----

enum class Rule {
    Always,   // enabled whatever the state
    NotBusy,  // disabled while a line is up or an autopilot runs
    Busy,     // enabled only then
    Window,   // answered by the active window; with no window none answers
    OwnId,    // enabled with its user ID configured
    NoIdItem, // disabled: its user ID is not configured
};

// What the command opens in the program not busy.
enum class Opens {
    Nothing,
    Dialog,     // a modal dialog of the template (help id) given
    Window,     // an MDI child of the frame class given, titled as given
    FileDialog, // the system's file dialog
    Question,   // a message box of the id given, answered No
    NotRun,     // not run by the table (see its note)
};

struct Row {
    UINT id;
    const char* note;
    Rule rule;
    Opens opens = Opens::Nothing;
    UINT dialog = 0;             // the template of Opens::Dialog, the message of Opens::Question
    const char* frameClass = ""; // Opens::Window
    const char* title = "";      // Opens::Window (CP932); "" takes any
    std::optional<bool> checkedIdle = std::nullopt; // the check mark not busy, as the test set it up
    bool byTerminal = false; // a window's command that the terminal window enables while the line is up
};

// The first call's second step, which the first call's autopilot queues; no menu holds it.
constexpr UINT kInitialWalkStep2 = 104;

const Row kRows[] = {
    // ｱｸｾｽ
    {IDM_RESERVATIONS, "reservation list", Rule::Always, Opens::Dialog, 143},
    {IDM_WALK_LIST, "walk list", Rule::Always, Opens::Dialog, 192},
    {IDM_LOGIN_ONLY, "login only", Rule::NotBusy, Opens::Dialog, 182},
    {IDM_ACCESS, "access", Rule::NotBusy, Opens::Dialog, 150},
    {IDM_INITIAL_WALK, "first call", Rule::NotBusy, Opens::Dialog, 168},
    {kInitialWalkStep2, "first call, step 2", Rule::Always, Opens::Dialog, 176},
    {IDM_TIMER_ACCESS, "timed access", Rule::Always, Opens::Dialog, 214, "", "", false},
    // Without a terminal window nothing; with a line up, the question whether to hang up.
    {IDM_DISCONNECT, "hang up", Rule::Busy},
    {IDM_ERROR_LOG, "error log", Rule::Always, Opens::Dialog, 295},
    // ｵﾌﾟｼｮﾝ
    {IDM_USER_INFO, "user information", Rule::NotBusy, Opens::Dialog, 123},
    {IDM_ACCESS_POINTS_EASY, "simple access points", Rule::NotBusy, Opens::Dialog, 362},
    {IDM_ACCESS_METHOD, "access methods", Rule::NotBusy, Opens::Dialog, 350},
    {IDM_ACCESS_POINTS, "access-point groups", Rule::NotBusy, Opens::Dialog, 351},
    {IDM_ENCRYPT_SCRIPT, "script cipher", Rule::Always, Opens::Dialog, 365},
    {IDM_TERMINAL_SETTINGS, "terminal settings", Rule::Always, Opens::Dialog, 205},
    {IDM_WALK_OPTIONS, "walk options", Rule::Always, Opens::Dialog, 169},
    {IDM_MAIL_OPTIONS, "mail options", Rule::Always, Opens::Dialog, 312},
    {IDM_FILE_OPTIONS, "file options", Rule::Always, Opens::Dialog, 184},
    {IDM_BROWSER_SETTINGS, "browser settings", Rule::Always, Opens::Dialog, 225},
    {IDM_EDITOR_SETTINGS, "editor settings", Rule::Always, Opens::Dialog, 133},
    {IDM_UPWIZARD_SETTINGS, "up-wizard settings", Rule::Always, Opens::Dialog, 342},
    {IDM_EXTERNAL_TOOLS, "external tools", Rule::Always, Opens::Dialog, 200},
    {IDM_SOUNDS, "sounds", Rule::Always, Opens::Dialog, 228},
    {IDM_WINDOWS_FONTS, "windows, colours, fonts", Rule::Always, Opens::Dialog, 242},
    {IDM_ONEKEY, "one-key browse", Rule::Always, Opens::Dialog, 261},
    {IDM_AUTO_DELETE, "automatic deletion", Rule::Always, Opens::Dialog, 340},
    {IDM_CONFIRMATIONS, "confirmations", Rule::Always, Opens::Dialog, 309},
    // ｻｰﾋﾞｽ and ﾌｧｲﾙ
    {IDM_WEEKLY_NEWS, "weekly news", Rule::Always, Opens::Window, 0, "CTitleFrame", "今週のお知らせ"},
    {IDM_MAIL1, "first ID's mail", Rule::OwnId, Opens::Window, 0, "CTitleFrame", "メール QVX00001"},
    {IDM_MAIL2, "second ID's mail", Rule::NoIdItem},
    {IDM_MAIL3, "third ID's mail", Rule::NoIdItem},
    {IDM_BILL, "bills", Rule::Always, Opens::Window, 0, "CTitleFrame", "料金情報"},
    {IDM_PROFILE, "profiles", Rule::Always, Opens::Window, 0, "CTitleFrame", "プロフィール"},
    {IDM_TERMINAL, "terminal window", Rule::Always, Opens::Window, 0, "CTerminalFrame", "ターミナル"},
    {IDM_BBS, "BBS selector", Rule::Always, Opens::Window, 0, "CBBSSelectFrame", "掲示板"},
    {IDM_FORUM, "forum selector", Rule::Always, Opens::Window, 0, "CForumSelectFrame", "フォーラム"},
    {IDM_HOME_PARTY, "home-party selector", Rule::Always, Opens::Window, 0, "CHPSelectFrame",
     "ホームパーティ"},
    {IDM_KIOSA, "group-forum selector", Rule::Always, Opens::Window, 0, "CKiosaSelectFrame", "キオサ"},
    {IDM_CLIPPING, "clipping selector", Rule::Always, Opens::Window, 0, "CClipSelectFrame",
     "クリッピングサービス"},
    {IDM_SELECTOR, "icon command window", Rule::Always, Opens::Window, 0, "CIconCommandFrame", "セレクタ"},
    // 表示
    {IDM_MODE_UNREAD, "unread mode", Rule::Always, Opens::Nothing, 0, "", "", false},
    {IDM_MODE_NEW, "new-article mode", Rule::Always, Opens::Nothing, 0, "", "", true},
    {IDM_MODE_SEARCH, "search-hit mode", Rule::Always, Opens::Nothing, 0, "", "", false},
    {IDM_MODE_CHECKED, "checked mode", Rule::Always, Opens::Nothing, 0, "", "", false},
    {IDM_MODE_SAVED, "saved mode", Rule::Always, Opens::Nothing, 0, "", "", false},
    // With every list empty there is no next article: dialog 320 says so.
    {IDM_NEXT_ARTICLE, "next article", Rule::Always, Opens::Dialog, 320},
    {IDM_PREV_ARTICLE, "previous article", Rule::Always, Opens::Nothing},
    {IDM_EXPRESS_NEXT, "express next article", Rule::Always, Opens::Dialog, 320},
    {IDM_WHOS_WHO, "Who's Who", Rule::Always, Opens::Dialog, 321},
    {IDM_STOP_AT_PAGE, "stop at page", Rule::Always, Opens::Nothing, 0, "", "", false},
    // ﾌｧｲﾙ and ?
    {IDM_IMPORT_JOURNAL, "journal import", Rule::NotBusy, Opens::FileDialog},
    {IDM_CONVERT_TEXT_FILES, "text code conversion", Rule::NotBusy, Opens::Question, IDS_10327},
    {IDM_COMM_REPORT, "communication report", Rule::Always, Opens::Dialog, 102},
    {IDM_APP_ABOUT, "version", Rule::Always, Opens::Dialog, 100},
    // Context help waits for the user's next click in a mode of its own (its tests are the frame's).
    {IDM_CONTEXT_HELP, "context help", Rule::Always, Opens::NotRun},
    // The toolbar's edit, navigation, tree and reservation buttons belong to the windows.
    {IDM_EDIT_UNDO, "undo", Rule::Window},
    {IDM_EDIT_REDO, "redo", Rule::Window},
    {IDM_EDIT_CUT, "cut", Rule::Window},
    {IDM_EDIT_COPY, "copy", Rule::Window},
    // The terminal sends the clipboard to the line.
    {IDM_EDIT_PASTE, "paste", Rule::Window, Opens::Nothing, 0, "", "", std::nullopt, true},
    {IDM_PASTE_QUOTED, "paste quoted", Rule::Window},
    {IDM_PASTE_FILE, "paste a file", Rule::Window},
    {IDM_NEXT_ARTICLE_AT_ONCE, "next article at once", Rule::Window},
    {IDM_PREV_ARTICLE_AT_ONCE, "previous article at once", Rule::Window},
    {IDM_COMMENTED_ARTICLE, "commented article", Rule::Window},
    {IDM_ARTICLE_BY_NUMBER, "article by number", Rule::Window},
    {IDM_TREE, "tree", Rule::Window},
    {IDM_DOWNLOAD_RESERVE, "download reservation", Rule::Window},
    {IDM_UPLOAD_RESERVE, "upload reservation", Rule::Window},
};

bool OnToolbar(UINT id)
{
    for (int i = 0; i < CToolbarButtonList::kButtonCount; ++i)
        if (CToolbarButtonList::GetCommandId(i) == id)
            return true;
    return false;
}

const Row* RowOf(UINT id)
{
    for (const Row& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Busy, the terminal window is the active one.
bool EnabledBy(const Row& row, bool busy)
{
    switch (row.rule) {
    case Rule::Always:
    case Rule::OwnId:
        return true;
    case Rule::NotBusy:
        return !busy;
    case Rule::Busy:
        return busy;
    case Rule::Window:
        return busy && row.byTerminal;
    case Rule::NoIdItem:
        return false;
    }
    return false;
}

// ---- The program ----

class CommandTableTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSettings([](CQuilvexApp& writer) {
            writer.TavixID = kFirstId;
            writer.MimeIDs = kFirstId; // offered the host's MIME option before
            writer.NoArticleMessage = TRUE;
            writer.ViewMode[0] = writer.ViewMode[1] = 1;
            writer.StopAtPage = 0;
            writer.RestoreWS = FALSE;
        });
        // The home-party area is there to choose.
        ASSERT_TRUE(m_folder.MakeFolder("data/HP"));
        m_app.reset();
        m_app = std::make_unique<CProgramApp>();
        m_app->m_strCmdLine = m_data.c_str();
    }
    CMainFrame* Frame() const { return static_cast<CMainFrame*>(m_app->m_pMainWnd); }

    // Every button of the table on the toolbar, in table order.
    void ShowEveryButton()
    {
        CToolbarButtonList& list = Frame()->GetButtonList();
        for (int i = 0; i < CToolbarButtonList::kButtonCount; ++i)
            list.m_layout[i] = i;
        list.m_nLayoutCount = CToolbarButtonList::kButtonCount;
        Frame()->RebuildToolBar();
    }
    void CloseAllWindows()
    {
        for (CFrameWnd* child : Children(Frame()))
            child->DestroyWindow();
        PumpPending();
    }
    // A line up to the simulated host, connected by hand in the terminal window.
    void BringLineUp()
    {
        m_app->OpenTerminalWindow(-1);
        m_line.BringUp(*m_app, m_folder, kFirstId);
    }
    void TakeLineDown() { m_line.TakeDown(); }
    CTerminalDoc* TerminalDoc() const { return m_app->m_pTerminalView->GetDocument(); }

    // Each row's menu item and toolbar button against its rule.
    void ExpectStates(bool busy)
    {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(row.note) + (busy ? ", busy" : ", not busy"));
            const bool expected = EnabledBy(row, busy);
            const ItemState menu = MenuItem(Frame(), row.id);
            if (menu.present) {
                EXPECT_EQ(menu.enabled, expected) << "menu";
            }
            const ItemState button = ToolbarButton(Frame(), row.id);
            if (OnToolbar(row.id)) {
                EXPECT_TRUE(button.present) << "toolbar";
                EXPECT_EQ(button.enabled, expected) << "toolbar";
            }
            EXPECT_EQ(menu.present, row.id != kInitialWalkStep2) << "in the menu";
            if (row.checkedIdle && !busy) {
                EXPECT_EQ(menu.checked, *row.checkedIdle) << "menu check";
                if (button.present) {
                    EXPECT_EQ(button.checked, *row.checkedIdle) << "toolbar check";
                }
            }
        }
    }

    CHostLineUp m_line;
};

TEST_F(CommandTableTest, EveryToolbarButtonHasItsRow)
{
    for (int i = 0; i < CToolbarButtonList::kButtonCount; ++i) {
        const UINT id = UINT(CToolbarButtonList::GetCommandId(i));
        EXPECT_NE(RowOf(id), nullptr) << "toolbar button " << i << " (" << id << ") has no row";
    }
}

TEST_F(CommandTableTest, EachCommandIsEnabledByItsRuleNotBusyAndBusy)
{
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp&) {
        ShowEveryButton();
        CloseAllWindows();
        ExpectStates(false);
        // The status indicators ask the terminal document; without one they are greyed.
        for (UINT id : {ID_INDICATOR_ONLINE, ID_INDICATOR_AUTO, ID_INDICATOR_CONNECT_TIME})
            EXPECT_FALSE(IndicatorShown(Frame(), id)) << id;
        BringLineUp();
        ExpectStates(true);
        EXPECT_TRUE(IndicatorShown(Frame(), ID_INDICATOR_ONLINE));
        EXPECT_FALSE(IndicatorShown(Frame(), ID_INDICATOR_AUTO)) << "no autopilot runs";
        // Hanging up asks first; No keeps the line.
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10017, IDNO);
        Frame()->SendMessage(WM_COMMAND, IDM_DISCONNECT);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_TRUE(m_app->IsBusy());
        TakeLineDown();
    }));
}

// The check marks and the mail captions follow the state they show, in the menu and on the
// toolbar alike.
TEST_F(CommandTableTest, ChecksAndCaptionsFollowTheirState)
{
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
        ShowEveryButton();
        CloseAllWindows();
        const auto checked = [&](UINT id) {
            const bool menu = MenuItem(Frame(), id).checked;
            if (OnToolbar(id)) {
                EXPECT_EQ(ToolbarButton(Frame(), id).checked, menu) << id;
            }
            return menu;
        };
        const UINT modes[] = {IDM_MODE_UNREAD, IDM_MODE_NEW, IDM_MODE_SEARCH, IDM_MODE_CHECKED,
                              IDM_MODE_SAVED};
        for (UINT chosen : {IDM_MODE_CHECKED, IDM_MODE_SAVED, IDM_MODE_UNREAD}) {
            Frame()->SendMessage(WM_COMMAND, chosen);
            for (UINT mode : modes)
                EXPECT_EQ(checked(mode), mode == chosen) << chosen << " " << mode;
        }
        for (const int expected : {1, 0}) {
            Frame()->SendMessage(WM_COMMAND, IDM_STOP_AT_PAGE);
            EXPECT_EQ(app.StopAtPage, expected);
            EXPECT_EQ(checked(IDM_STOP_AT_PAGE), expected == 1);
        }
        app.Timer |= CQuilvexApp::kTimerArmed;
        EXPECT_TRUE(checked(IDM_TIMER_ACCESS));
        app.Timer &= ~UINT(CQuilvexApp::kTimerArmed);
        EXPECT_FALSE(checked(IDM_TIMER_ACCESS));
        // The mail items show their ID; one without its ID keeps its caption, greyed.
        EXPECT_EQ(MenuItem(Frame(), IDM_MAIL1).text, std::string("メール ") + kFirstId +
                                                         "(\x1e"
                                                         "1)");
        EXPECT_EQ(MenuItem(Frame(), IDM_MAIL2).text, "メール２(\x1e"
                                                     "2)");
        EXPECT_FALSE(MenuItem(Frame(), IDM_MAIL2).enabled);
        app.TavixID2 = "QVX00002";
        EXPECT_EQ(MenuItem(Frame(), IDM_MAIL2).text, "メール QVX00002(\x1e"
                                                     "2)");
        EXPECT_TRUE(MenuItem(Frame(), IDM_MAIL2).enabled);
        EXPECT_TRUE(ToolbarButton(Frame(), IDM_MAIL2).enabled);
        EXPECT_FALSE(ToolbarButton(Frame(), IDM_MAIL3).enabled);
        app.TavixID2.Empty();
    }));
}

TEST_F(CommandTableTest, EachCommandOpensWhatItsRuleNames)
{
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp&) {
        CloseAllWindows();
        for (const Row& row : kRows) {
            if (row.rule == Rule::Window || row.opens == Opens::NotRun || !EnabledBy(row, false))
                continue;
            SCOPED_TRACE(row.note);
            CDialogResponder dialogs;
            dialogs.OnCaptionPrefix(
                "", [](HWND dialog) { Click(dialog, GetDlgItem(dialog, IDCANCEL) ? IDCANCEL : IDOK); },
                CDialogResponder::Repeat::Always);
            CMessageBoxResponder boxes;
            if (row.opens == Opens::Question)
                boxes.OnMessage(row.dialog, IDNO);
            CCommonDialogResponder files;
            if (row.opens == Opens::FileDialog)
                files.Cancel(CommonDialogKind::FileOpen, "");
            Frame()->SendMessage(WM_COMMAND, row.id);
            PumpPending();
            std::vector<UINT> shown;
            for (const ShownDialog& dialog : dialogs.Shown())
                shown.push_back(dialog.info.helpId ? dialog.info.helpId : dialog.info.templateId);
            EXPECT_EQ(shown,
                      row.opens == Opens::Dialog ? std::vector<UINT>{row.dialog} : std::vector<UINT>{});
            EXPECT_EQ(boxes.Shown().size(), row.opens == Opens::Question ? 1u : 0u);
            EXPECT_EQ(files.Shown().size(), row.opens == Opens::FileDialog ? 1u : 0u);
            const std::vector<CFrameWnd*> children = Children(Frame());
            if (row.opens == Opens::Window) {
                ASSERT_EQ(children.size(), 1u);
                EXPECT_EQ(std::string(children[0]->GetRuntimeClass()->m_lpszClassName), row.frameClass);
                CString title;
                children[0]->GetWindowText(title);
                if (*row.title) {
                    EXPECT_EQ(std::string(title.GetString()), row.title);
                }
            } else {
                EXPECT_TRUE(children.empty());
            }
            CloseAllWindows();
        }
    }));
}

// With every window closed, Ctrl+Down walks the mode's list from its first area: each area's window
// opens in turn, and when none shows an article of the mode, the notice says so. Ctrl+Up has no
// window to start from and does nothing visible.
TEST_F(CommandTableTest, CtrlDownStartsFromTheFirstAreaOfTheModesList)
{
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
        CloseAllWindows();
        Frame()->SendMessage(WM_COMMAND, IDM_MODE_UNREAD);
        app.m_pUnReadList->AddUnique("BILL", "BILL");
        app.m_pUnReadList->AddUnique("PROFILE", "PROFILE");
        std::vector<std::string> opened;
        CDialogResponder dialogs;
        dialogs.OnHelpId(320, [&](HWND dialog) {
            for (CFrameWnd* child : Children(Frame())) {
                CString title;
                child->GetWindowText(title);
                opened.emplace_back(title.GetString());
            }
            Click(dialog, IDOK);
        });
        Frame()->SetFocus();
        PressKey(VK_DOWN, kControl);
        PumpPending();
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        // Topmost first: the list's first area opened first.
        EXPECT_EQ(opened, (std::vector<std::string>{"プロフィール", "料金情報"}));
        CloseAllWindows();
        PressKey(VK_UP, kControl);
        PumpPending();
        EXPECT_TRUE(Children(Frame()).empty());
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }));
}

// Every command of the main menu, at any depth.
void MenuCommands(HMENU menu, std::vector<UINT>& ids)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i))
            MenuCommands(sub, ids);
        else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != UINT(-1))
            ids.push_back(id);
    }
}

// The main frame's own commands: bars, windows, the toolbar's customisation, the end.
const std::set<UINT> kFrameCommands = {IDM_VIEW_TOOLBAR,   IDM_VIEW_STATUS_BAR,   IDM_WALKBAR,
                                       IDM_WINDOW_CASCADE, IDM_WINDOW_TILE_HORZ,  IDM_WINDOW_ARRANGE,
                                       IDM_CLOSE_ALL,      IDM_CUSTOMIZE_TOOLBAR, IDM_APP_EXIT};

// What every title window answers of the main menu (its frame, views and document); the rest of
// the windows' commands belong to the editor, the rooms and the home parties.
const std::set<UINT> kAnsweredByTitleWindows = {
    IDM_COMPACT_TEXT_FILE, IDM_EXPORT_TEXT,          IDM_ATTACHMENTS,
    IDM_EDIT_COPY,         IDM_EDIT_SELECT_ALL,      IDM_SEARCH_TEXT,
    IDM_CHANGE_MARKS,      IDM_SELECT_MARKED,        IDM_SELECT_THREAD,
    IDM_DELETE_ARTICLES,   IDM_NEXT_ARTICLE_AT_ONCE, IDM_PREV_ARTICLE_AT_ONCE,
    IDM_COMMENTED_ARTICLE, IDM_ARTICLE_BY_NUMBER,    IDM_TREE,
    IDM_WALK_LIST,
};

// With a title window active, every main-menu command that is neither the application's nor the
// frame's is answered by that window or, when the window has no handler, disabled.
TEST_F(CommandTableTest, TheWindowsCommandsAreAnsweredByTheActiveTitleWindow)
{
    struct Case {
        UINT command;               // opens the window
        std::set<UINT> ownCommands; // its document's, beside every title window's
    } cases[] = {
        {IDM_WEEKLY_NEWS, {IDM_DOWNLOAD_RESERVE}},
        {IDM_BILL, {IDM_DOWNLOAD_RESERVE}},
        {IDM_PROFILE, {IDM_DOWNLOAD_RESERVE, IDM_UPLOAD_RESERVE}},
        {IDM_MAIL1, {IDM_DOWNLOAD_RESERVE, IDM_UPLOAD_RESERVE, IDM_DELETE_ATTACHMENTS}},
    };
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp&) {
        ShowEveryButton();
        std::vector<UINT> ids;
        MenuCommands(::GetMenu(Frame()->GetSafeHwnd()), ids);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            CloseAllWindows();
            Frame()->SendMessage(WM_COMMAND, c.command);
            PumpPending();
            ASSERT_EQ(Children(Frame()).size(), 1u);
            int answered = 0;
            for (UINT id : ids) {
                const Row* row = RowOf(id);
                if ((row && row->rule != Rule::Window && id != IDM_WALK_LIST) || kFrameCommands.count(id))
                    continue;
                SCOPED_TRACE(id);
                const std::string who = Answerer(Frame(), id);
                if (kAnsweredByTitleWindows.count(id) || c.ownCommands.count(id)) {
                    ++answered;
                    EXPECT_NE(who, "") << "no handler";
                    EXPECT_NE(who, "CWinApp");
                    EXPECT_NE(who, "CMainFrame");
                } else {
                    EXPECT_EQ(who, "");
                    EXPECT_FALSE(MenuItem(Frame(), id).enabled);
                    if (OnToolbar(id)) {
                        EXPECT_FALSE(ToolbarButton(Frame(), id).enabled);
                    }
                }
            }
            EXPECT_EQ(answered, int(kAnsweredByTitleWindows.size() + c.ownCommands.size()));
        }
        CloseAllWindows();
    }));
}

} // namespace
