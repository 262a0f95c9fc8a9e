// The service, file and help menus' commands in a started program with its own main frame and
// templates: what each window command opens (frame class and title), the mail items' update by
// their IDs, one selector or terminal window brought forward and restored, both file tools greyed
// while busy, the report of the last connection, the version box, and context help ending in
// 61703 while there is no help file. Then the menu resource: the quoted menu paths, each popup's
// letters, the messages that name a menu path; and the browse mode's range.
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "browser/ForumSelectFrame.h"
#include "comm/CommLine.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalFrame.h"
#include "core/InternalNotification.h"
#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include "platform/base/Resources.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/MemoryLine.h"

#include <climits>
#include <map>
#include <set>
#include <vector>

namespace {

struct MenuItem {
    std::string text; // as the resource has it
    UINT id;          // 0 for a popup
    HMENU popup;
};

std::vector<MenuItem> ItemsOf(HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        HMENU popup = GetSubMenu(menu, i);
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        if (!popup && (state & MF_SEPARATOR))
            continue;
        items.push_back({text, popup ? 0 : GetMenuItemID(menu, i), popup});
    }
    return items;
}

// A menu item's update as the menu asks it: enabled or not, and the text it is given.
class CItemRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_nEnabled = bOn ? 1 : 0;
    }
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }
    int m_nEnabled = -1;
    CString m_strText;
};

// The program's templates and main frame, and a busy state the test sets.
class CServiceTestApp : public CStartupTestApp {
public:
    BOOL IsBusy() override { return m_bBusy || CQuilvexApp::IsBusy(); }
    BOOL m_bBusy = FALSE;

protected:
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
    CFrameWnd* CreateMainFrame() override { return CQuilvexApp::CreateMainFrame(); }
};

// A line that counts its reports of the connection's figures.
class CReportingLine : public CMemoryLine {
public:
    void ReportStatistics() override { ++m_nReports; }
    int m_nReports = 0;
};

class ServiceCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        for (const char* folder : {"data/NEW", "data/BILL", "data/PROFILE", "data/MAIL"})
            ASSERT_TRUE(m_folder.MakeFolder(folder));
        WriteSettings([](CQuilvexApp& writer) {
            writer.TavixID = "QVX00001";
            writer.MimeIDs = " QVX00001"; // offered the MIME option in an earlier run
        });
    }
    CServiceTestApp& NewServiceApp()
    {
        m_app.reset();
        m_app = std::make_unique<CServiceTestApp>();
        m_app->m_strCmdLine = m_data.c_str();
        return static_cast<CServiceTestApp&>(*m_app);
    }
    void Run(const std::function<void(CServiceTestApp&)>& run)
    {
        NewServiceApp();
        ASSERT_TRUE(StartAndExit([&run](CStartupTestApp& app) { run(static_cast<CServiceTestApp&>(app)); }));
    }
    static void Command(CQuilvexApp& app, UINT id)
    {
        app.m_pMainWnd->SendMessage(WM_COMMAND, id);
        PumpPending();
    }
    static CItemRecorder Update(CQuilvexApp& app, UINT id)
    {
        CItemRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(app.m_pMainWnd, TRUE);
        return ui;
    }
    static CFrameWnd* ActiveChild(CQuilvexApp& app)
    {
        return static_cast<CMDIFrameWnd*>(app.m_pMainWnd)->MDIGetActive();
    }
    static std::string ClassOf(CWnd* wnd) { return wnd ? wnd->GetRuntimeClass()->m_lpszClassName : ""; }
    static std::string TitleOf(CFrameWnd* frame)
    {
        CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
        return doc ? doc->GetTitle().GetString() : "";
    }
};

// Each window command opens its window: the area's title window of its one index, or the
// selector's frame; a second command brings that same frame forward.
TEST_F(ServiceCommandsTest, EachWindowCommandOpensItsWindowOnce)
{
    struct Case {
        UINT command;
        const char* frameClass;
        const char* title;
    } cases[] = {
        {IDM_WEEKLY_NEWS, "CTitleFrame", "今週のお知らせ"},
        {IDM_BILL, "CTitleFrame", "料金情報"},
        {IDM_PROFILE, "CTitleFrame", "プロフィール"},
        {IDM_MAIL1, "CTitleFrame", "メール QVX00001"},
        {IDM_FORUM, "CForumSelectFrame", ""},
        {IDM_HOME_PARTY, "CHPSelectFrame", ""},
        {IDM_KIOSA, "CKiosaSelectFrame", ""},
        {IDM_CLIPPING, "CClipSelectFrame", ""},
        {IDM_BBS, "CBBSSelectFrame", ""},
        {IDM_SELECTOR, "CIconCommandFrame", ""},
        {IDM_TERMINAL, "CTerminalFrame", ""},
    };
    Run([&cases](CServiceTestApp& app) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            EXPECT_EQ(Update(app, c.command).m_nEnabled, 1);
            Command(app, c.command);
            CFrameWnd* opened = ActiveChild(app);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(ClassOf(opened), c.frameClass);
            if (*c.title) {
                EXPECT_EQ(TitleOf(opened), c.title);
            }
            // Another window in front, then the command again: the same frame comes forward.
            Command(app, c.command == IDM_BILL ? IDM_WEEKLY_NEWS : IDM_BILL);
            Command(app, c.command);
            EXPECT_EQ(ActiveChild(app), opened);
        }
    });
}

// Only the first ID set: its item names the ID, the other two are greyed with their own captions
// and do nothing when sent; an ID with "&" in it reaches the caption as it is.
TEST_F(ServiceCommandsTest, MailItemsFollowTheirIds)
{
    Run([](CServiceTestApp& app) {
        const CItemRecorder first = Update(app, IDM_MAIL1);
        EXPECT_EQ(first.m_nEnabled, 1);
        EXPECT_EQ(first.m_strText, "メール QVX00001(\x1e" "1)");
        for (UINT id : {IDM_MAIL2, IDM_MAIL3}) {
            const CItemRecorder other = Update(app, id);
            EXPECT_EQ(other.m_nEnabled, 0) << id;
            EXPECT_TRUE(other.m_strText.IsEmpty()) << id;
            CFrameWnd* before = ActiveChild(app);
            Command(app, id);
            EXPECT_EQ(ActiveChild(app), before) << "nothing opened for an empty ID";
        }
        app.TavixID3 = "A&B00003";
        EXPECT_EQ(Update(app, IDM_MAIL3).m_strText, "メール A&B00003(\x1e" "3)");

        // The menu as it opens: the items' texts in the service popup.
        HMENU service = nullptr;
        for (const MenuItem& item : ItemsOf(::GetMenu(app.m_pMainWnd->m_hWnd)))
            if (item.text.find("ｻｰﾋﾞｽ") == 0)
                service = item.popup;
        ASSERT_NE(service, nullptr);
        app.TavixID3.Empty();
        app.m_pMainWnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(service), 3);
        std::map<UINT, std::string> shown;
        for (const MenuItem& item : ItemsOf(service))
            shown[item.id] = item.text;
        EXPECT_EQ(shown[IDM_MAIL1], "メール QVX00001(\x1e" "1)");
        EXPECT_EQ(shown[IDM_MAIL2], "メール２(\x1e" "2)");
        EXPECT_EQ(shown[IDM_MAIL3], "メール３(\x1e" "3)");
        EXPECT_TRUE(GetMenuState(service, IDM_MAIL2, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(service, IDM_MAIL1, MF_BYCOMMAND) & MF_GRAYED);
    });
}

// A minimised selector or terminal window comes back restored instead of a second one opening.
TEST_F(ServiceCommandsTest, MinimisedWindowsAreRestored)
{
    Run([](CServiceTestApp& app) {
        struct Case {
            UINT command;
            std::function<CFrameWnd*()> frame;
        } cases[] = {
            {IDM_FORUM, [&app] { return static_cast<CFrameWnd*>(app.m_pForumSelectFrame); }},
            {IDM_TERMINAL, [&app] { return static_cast<CFrameWnd*>(app.m_pTerminalFrame); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            EXPECT_EQ(c.frame(), nullptr);
            Command(app, c.command);
            CFrameWnd* opened = c.frame();
            ASSERT_NE(opened, nullptr);
            opened->ShowWindow(SW_MINIMIZE);
            PumpPending();
            ASSERT_TRUE(opened->IsIconic());
            Command(app, c.command);
            EXPECT_EQ(c.frame(), opened);
            EXPECT_FALSE(opened->IsIconic());
            EXPECT_EQ(ActiveChild(app), opened);
        }
    });
}

// While busy both file tools are greyed; the rest of these menus stays enabled.
TEST_F(ServiceCommandsTest, FileToolsAreGreyedWhileBusy)
{
    Run([](CServiceTestApp& app) {
        const UINT alwaysEnabled[] = {IDM_WEEKLY_NEWS, IDM_BILL,     IDM_PROFILE,   IDM_FORUM,
                                      IDM_HOME_PARTY,  IDM_KIOSA,    IDM_CLIPPING,  IDM_BBS,
                                      IDM_SELECTOR,    IDM_TERMINAL, IDM_COMM_REPORT, IDM_APP_ABOUT,
                                      IDM_CONTEXT_HELP, IDM_MAIL1};
        for (BOOL busy : {FALSE, TRUE}) {
            SCOPED_TRACE(busy);
            app.m_bBusy = busy;
            for (UINT id : {IDM_IMPORT_JOURNAL, IDM_CONVERT_TEXT_FILES})
                EXPECT_EQ(Update(app, id).m_nEnabled, busy ? 0 : 1) << id;
            for (UINT id : alwaysEnabled)
                EXPECT_EQ(Update(app, id).m_nEnabled, 1) << id;
        }
        app.m_bBusy = FALSE;
    });
}

// Without a terminal window the report shows the last connection's figures; with a line up, the
// line reports its figures first.
TEST_F(ServiceCommandsTest, CommReportShowsTheLastConnection)
{
    Run([](CServiceTestApp& app) {
        CCommStatistics& stats = *app.m_pConnectionStats;
        stats.m_dwConnectedTime = 90500;
        stats.m_dwReceivedBytes = 1000;
        stats.m_dwSentBytes = 500;
        std::map<int, std::string> shown;
        CDialogResponder dialogs;
        auto read = [&shown](HWND dialog) {
            for (int id : {108, 114, 106}) {
                CString text;
                CWnd::FromHandle(GetDlgItem(dialog, id))->GetWindowText(text);
                shown[id] = text.GetString();
            }
            Click(dialog, IDOK);
        };
        dialogs.OnHelpId(102, read);
        Command(app, IDM_COMM_REPORT);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(shown[108], "1分30秒");
        EXPECT_EQ(shown[114], "1500");
        EXPECT_EQ(shown[106], " 16.6 CPS");

        Command(app, IDM_TERMINAL);
        ASSERT_NE(app.m_pTerminalDoc, nullptr);
        auto* line = new CReportingLine;
        CCommLine*& slot = *app.m_pTerminalDoc->GetLineSlot();
        delete slot;
        slot = line;
        dialogs.OnHelpId(102, [&line, read](HWND dialog) {
            EXPECT_EQ(line->m_nReports, 1) << "the line reported before the dialog showed";
            read(dialog);
        });
        Command(app, IDM_COMM_REPORT);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        line->SetConnected(FALSE);
    });
}

TEST_F(ServiceCommandsTest, VersionBoxNamesTheVersion)
{
    Run([](CServiceTestApp& app) {
        std::string version;
        std::string caption;
        CDialogResponder dialogs;
        dialogs.OnHelpId(100, [&](HWND dialog) {
            version = WindowText(GetDlgItem(dialog, 755)).GetString();
            caption = WindowText(dialog).GetString();
            Click(dialog, IDOK);
        });
        Command(app, IDM_APP_ABOUT);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(version, "Version 2.191 for WIN32");
        EXPECT_EQ(caption, "バージョン情報");
    });
}

// Context help: the help cursor, then a click on a window or a menu command asks the helper for
// that help; with no helper (no help file) the program says help could not start, and the command
// chosen in help mode does not run.
TEST_F(ServiceCommandsTest, ContextHelpEndsInTheHelpPath)
{
    Run([](CServiceTestApp& app) {
        auto* frame = static_cast<CMainFrame*>(app.m_pMainWnd);
        for (bool menu : {false, true}) {
            SCOPED_TRACE(menu);
            // No helper program runs in the test: the link says so before help fails.
            CMessageBoxResponder boxes;
            boxes.OnMessage(IDS_10341, IDOK);
            boxes.OnMessage(IDS_61703, IDOK);
            Command(app, IDM_CONTEXT_HELP);
            EXPECT_TRUE(frame->IsInHelpMode());
            EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HELP));
            if (menu)
                frame->PostMessage(WM_COMMAND, IDM_FORUM);
            else
                Click(frame->m_hWndMDIClient);
            PumpPending();
            EXPECT_EQ(boxes.UnusedRules(), 0);
            ASSERT_EQ(boxes.Shown().size(), 2u);
            EXPECT_EQ(boxes.Shown()[1].messageId, UINT(IDS_61703));
            EXPECT_FALSE(frame->IsInHelpMode());
            EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_HELP));
            EXPECT_EQ(app.m_pForumSelectFrame, nullptr) << "the command asked for help, it did not run";
        }
    });
}

// A damaged ViewModeSwitch or a caller's stray value: only 0..4 are modes.
TEST_F(ServiceCommandsTest, BrowseModesOutsideTheirRangeChangeNothing)
{
    Run([](CServiceTestApp& app) {
        app.ViewMode[0] = 1;
        app.ViewMode[1] = 1;
        app.ViewMode[2] = 0;
        app.DeliverNotifications();
        for (int mode : {-1, -2, INT_MIN, 5, 7, INT_MAX}) {
            SetBrowseMode(mode);
            EXPECT_EQ(app.ViewMode[0], 1) << mode;
            EXPECT_EQ(app.ViewMode[1], 1) << mode;
            EXPECT_EQ(app.ViewMode[2], 0) << mode;
            EXPECT_EQ(app.m_Notifications.GetCount(), 0) << mode;
        }
        SetBrowseMode(4);
        EXPECT_EQ(app.ViewMode[0], 4);
        EXPECT_EQ(app.m_Notifications.GetCount(), 1);
        app.DeliverNotifications();
    });
}

// ---- The menu resource ----

class MenuResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override { DestroyMenu(m_menu); }
    // The item at the end of a path of texts; FALSE when a step is missing.
    bool Find(const std::vector<std::string>& path, MenuItem& found,
              const std::function<bool(const std::string&, const std::string&)>& same) const
    {
        HMENU menu = m_menu;
        for (size_t step = 0; step < path.size(); ++step) {
            bool matched = false;
            for (const MenuItem& item : ItemsOf(menu)) {
                if (!same(item.text, path[step]))
                    continue;
                found = item;
                menu = item.popup;
                matched = true;
                break;
            }
            if (!matched || (step + 1 < path.size() && !menu))
                return false;
        }
        return true;
    }
    HMENU m_menu = nullptr;
};

std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> steps;
    size_t begin = 0;
    for (size_t slash; (slash = path.find('/', begin)) != std::string::npos; begin = slash + 1)
        steps.push_back(path.substr(begin, slash - begin));
    steps.push_back(path.substr(begin));
    return steps;
}

// The paths other windows' texts quote, byte for byte, lead to their commands.
TEST_F(MenuResourceTest, QuotedPathsLeadToTheirCommands)
{
    struct Case {
        const char* path;
        UINT id; // 0: a popup
    } cases[] = {
        {"ﾌｧｲﾙ(\x1e" "F\x1fﾌ)/「２台でQuilvex」ログ取り込み(\x1e" "2)...", IDM_IMPORT_JOURNAL},
        {"ｱｸｾｽ(\x1e" "A\x1fｱ)/エラーログ(\x1e" "O)", IDM_ERROR_LOG},
        {"ｱｸｾｽ(\x1e" "A\x1fｱ)/予約確認(\x1e" "R\x1fﾖ)...", IDM_RESERVATIONS},
        {"ｱｸｾｽ(\x1e" "A\x1fｱ)/ダウンロード予約(\x1e" "D\x1fｼ)...\tCtrl+D", IDM_DOWNLOAD_RESERVE},
        {"ｵﾌﾟｼｮﾝ(\x1e" "O\x1fｵ)/アクセスポイント詳細設定(\x1e" "A)/ログインスクリプトファイル暗号化(S)...",
         IDM_ENCRYPT_SCRIPT},
        {"ｵﾌﾟｼｮﾝ(\x1e" "O\x1fｵ)/アクセスポイント詳細設定(\x1e" "A)/アクセス方法(\x1e" "M\x1fﾓ)...",
         IDM_ACCESS_METHOD},
        {"ｵﾌﾟｼｮﾝ(\x1e" "O\x1fｵ)/アクセスポイント詳細設定(\x1e" "A)/アクセスポイント(\x1e" "A\x1fｱ)...",
         IDM_ACCESS_POINTS},
        {"ｵﾌﾟｼｮﾝ(\x1e" "O\x1fｵ)/内蔵ツール(\x1e" "X)/Ｕｐウィザード設定(\x1e" "U)...", IDM_UPWIZARD_SETTINGS},
        {"ｻｰﾋﾞｽ(\x1e" "G)/キオサ(\x1e" "K\x1fｷ)", IDM_KIOSA},
    };
    for (const Case& c : cases) {
        MenuItem found;
        ASSERT_TRUE(Find(Split(c.path), found, [](const std::string& a, const std::string& b) { return a == b; }))
            << Cp932ToUtf8(c.path);
        EXPECT_EQ(found.id, c.id) << Cp932ToUtf8(c.path);
    }
}

// The letter behind 0x1E, upper case; 0 when the text has none.
char MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (_ismbblead(BYTE(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == '\x1e')
            return char(toupper(BYTE(text[i + 1])));
    }
    return 0;
}

void CheckLettersUnique(HMENU menu, const std::string& where)
{
    std::map<char, std::string> letters;
    for (const MenuItem& item : ItemsOf(menu)) {
        if (const char letter = MnemonicOf(item.text)) {
            const auto [place, added] = letters.emplace(letter, item.text);
            EXPECT_TRUE(added) << where << ": " << letter << " in " << Cp932ToUtf8(place->second) << " and "
                               << Cp932ToUtf8(item.text);
        }
        if (item.popup)
            CheckLettersUnique(item.popup, where + "/" + Cp932ToUtf8(item.text));
    }
}

TEST_F(MenuResourceTest, NoTwoItemsOfOnePopupShareALetter)
{
    CheckLettersUnique(m_menu, "menu bar");
}

// A menu text as a message names it: the mnemonic bracket, the accelerator and the ellipsis
// dropped, half-width katakana made full-width (with their sound marks joined).
std::u16string Plain(const std::string& cp932)
{
    std::string text = cp932.substr(0, cp932.find('\t'));
    for (size_t open; (open = text.find("(\x1e")) != std::string::npos;) {
        const size_t close = text.find(')', open);
        text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    while (text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0)
        text.erase(text.size() - 3);
    static const std::u16string wide =
        u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
    std::u16string plain;
    for (char16_t ch : Cp932ToUtf16(text)) {
        if (ch >= u'ｦ' && ch <= u'ﾝ') {
            plain += wide[ch - u'ｦ'];
        } else if ((ch == u'ﾞ' || ch == u'ﾟ') && !plain.empty()) {
            char16_t& last = plain.back();
            if (ch == u'ﾞ' && last == u'ウ')
                last = u'ヴ';
            else if (ch == u'ﾞ' && ((last >= u'カ' && last <= u'ト') || (last >= u'ハ' && last <= u'ホ')))
                last = char16_t(last + 1);
            else if (ch == u'ﾟ' && last >= u'ハ' && last <= u'ホ')
                last = char16_t(last + 2);
        } else {
            plain += ch;
        }
    }
    return plain;
}

// The menu paths the messages name: "[A]-[B]" or "［A］メニューの［B］". Searched as characters: the
// trail byte of "ー" is "[".
std::vector<std::vector<std::string>> QuotedPaths(const std::string& message)
{
    const std::u16string text = Cp932ToUtf16(message);
    std::vector<std::vector<std::string>> paths;
    for (const auto& [open, close, joint] :
         {std::tuple<std::u16string, std::u16string, std::u16string>{u"[", u"]", u"-"},
          {u"［", u"］", u"メニューの"}}) {
        std::vector<std::string> path;
        size_t at = 0;
        for (size_t begin; (begin = text.find(open, at)) != std::u16string::npos;) {
            const size_t end = text.find(close, begin + open.size());
            if (end == std::u16string::npos)
                break;
            path.push_back(Utf16ToCp932(text.substr(begin + open.size(), end - begin - open.size())));
            at = end + close.size();
            if (text.compare(at, joint.size(), joint) != 0) {
                if (path.size() > 1)
                    paths.push_back(path);
                path.clear();
            }
        }
    }
    return paths;
}

TEST_F(MenuResourceTest, EveryMenuPathAMessageNamesFindsItsItem)
{
    int checked = 0;
    for (UINT id = 10000; id < 11000; ++id) {
        const char* text = LoadStringResource(id);
        const std::string message = text ? text : "";
        for (const std::vector<std::string>& path : QuotedPaths(message)) {
            MenuItem found;
            EXPECT_TRUE(Find(path, found,
                             [](const std::string& item, const std::string& quoted) {
                                 return Plain(item) == Plain(quoted);
                             }))
                << id << ": " << Cp932ToUtf8(message);
            ++checked;
        }
    }
    // 10067, 10068, 10329, 10330, 10394 and 10443.
    EXPECT_EQ(checked, 6);
}

} // namespace
