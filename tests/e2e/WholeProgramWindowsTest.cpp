// The whole program in this process, on the data folder one automatic access over every area left:
// its real start-up under Qt offscreen (main frame, document templates, the helper program, a
// runtime folder of its own, a recording desktop opener first on PATH). The user opens each area
// from the menus, the toolbar and the selectors and reads it (a screenshot of each window), walks
// every unread article across the areas with Ctrl+Down until the program says none is left,
// replies to a room article and to a mail through the upload wizard and the editor, and starts an
// access from the menu: the host's record holds both replies and the room shows the reply.
// This file is UTF-8; the windows' texts are CP932.
#include "app/AppServices.h"
#include "app/HelperLink.h"
#include "app/MainFrame.h"
#include "app/QuilvexApp.h"
#include "browser/TitleFrame.h"
#include "platform/base/CodePage.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "browser/TextView.h"
#include "browser/TitleView.h"
#include "store/ArticleDoc.h"
#include "store/RoomNameList.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include "tests/e2e/run/EveryAreaRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr long kOpenWaitMs = 20000;

std::string Utf8(const CString& text)
{
    return Cp932ToUtf8(text.GetString());
}

// The program as it starts, but for where its helper lies: beside the program in the build tree,
// not beside this test.
class CWholeProgramApp : public CQuilvexApp {
public:
    UINT m_nHelperStart = 0;

protected:
    void StartHelper() override { m_nHelperStart = m_pHelperLink->StartHelper((BuildFolder() + "/../app").c_str()); }
};

class WholeProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_run.Prepare()) << m_run.Failure();
        ASSERT_EQ(m_run.RunAccess(), 0) << m_run.Output();
        m_oldCwd = std::filesystem::current_path();
        ASSERT_TRUE(m_own.MakeFolder("runtime"));
        ::chmod(m_own.Path("runtime").c_str(), 0700);
        ASSERT_TRUE(m_own.MakeFolder("bin"));
        m_own.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_own.Path("opened.txt") + "'\n");
        ::chmod(m_own.Path("bin/xdg-open").c_str(), 0755);
        m_runtime = std::make_unique<CScopedEnv>("XDG_RUNTIME_DIR", m_own.Path("runtime").c_str());
        const char* path = std::getenv("PATH");
        m_path = std::make_unique<CScopedEnv>("PATH", (m_own.Path("bin") + ":" + (path ? path : "")).c_str());
        m_profile = std::make_unique<CScopedEnv>("QUILVEX_PROFILE", m_own.Path("quilvex.ini").c_str());

        // A folder that only automatic accesses have used has no unread lists yet: the first start
        // by hand offers to build them, and the user lets it.
        m_boxes.OnMessage(IDS_10143, IDYES);
        // The IDs' first start by hand offers the host's MIME option; the user leaves it for later.
        m_dialogs.OnHelpId(371, [this](HWND dialog) {
            ShootDialog(dialog, "mime-option");
            ClickInDialog(dialog, IDCANCEL);
        });
        // The mail system is chosen once: the new one.
        m_dialogs.OnHelpId(384, [this](HWND dialog) {
            ShootDialog(dialog, "mail-system");
            ClickInDialog(dialog, IDOK);
        });
        m_app = std::make_unique<CWholeProgramApp>();
        m_app->m_strCmdLine = m_run.DataFolder().c_str();
        ASSERT_TRUE(m_app->InitInstance());
        EXPECT_GE(m_app->m_nHelperStart, 32u) << "the helper program started";
        m_frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1000, 700);
        m_screen.PumpSettled();
    }

    void TearDown() override
    {
        if (m_app) {
            if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
                m_app->m_pMainWnd->SendMessage(WM_CLOSE);
            m_screen.PumpSettled();
            DiscardPendingMessages();
            m_app->m_pMainWnd = nullptr;
            m_app->ExitInstance();
            m_app.reset();
        }
        if (!m_oldCwd.empty())
            std::filesystem::current_path(m_oldCwd);
    }

    CMDIChildWnd* ActiveChild() const { return m_frame->MDIGetActive(); }
    std::string ActiveChildClass() const
    {
        CMDIChildWnd* child = ActiveChild();
        return child ? child->GetRuntimeClass()->m_lpszClassName : "";
    }
    std::string ActiveChildTitle() const
    {
        CMDIChildWnd* child = ActiveChild();
        return child ? Utf8(WindowText(child->m_hWnd)) : "";
    }

    // The active child maximised, the main frame grabbed into the screenshot folder; the child's
    // client area must have painted something.
    void Shoot(const std::string& name)
    {
        CMDIChildWnd* child = ActiveChild();
        ASSERT_NE(child, nullptr) << name;
        child->MDIMaximize();
        m_screen.PumpSettled();
        const CScreenShot shot = m_screen.Grab(m_frame->m_hWnd);
        const std::string path = ScreenshotPath("e2e-" + name + ".png");
        ASSERT_TRUE(shot.Save(path));
        std::printf("screenshot: %s (%s)\n", path.c_str(), ActiveChildTitle().c_str());
        CRect client;
        child->GetClientRect(&client);
        child->ClientToScreen(&client);
        m_frame->ScreenToClient(&client);
        const int menu = m_screen.MenuBarHeight(m_frame->m_hWnd);
        EXPECT_TRUE(shot.PaintedSomething(
            RECT{client.left + 2, client.top + menu + 2, client.right - 2, client.bottom + menu - 2}))
            << name;
    }

    // A line of a list box clicked as a person clicks it (the line scrolled into view first).
    void ClickListLine(HWND list, int index)
    {
        ASSERT_LT(index, int(::SendMessage(list, LB_GETCOUNT, 0, 0)));
        const int height = int(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        RECT client{};
        ::GetClientRect(list, &client);
        const int shown = std::max(1, int(client.bottom) / std::max(1, height));
        int top = int(::SendMessage(list, LB_GETTOPINDEX, 0, 0));
        if (index < top || index >= top + shown) {
            ::SendMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
            top = int(::SendMessage(list, LB_GETTOPINDEX, 0, 0));
        }
        m_screen.ClickWidget(list, POINT{client.right / 2, (index - top) * height + height / 2});
        m_screen.PumpSettled();
        EXPECT_EQ(int(::SendMessage(list, LB_GETCURSEL, 0, 0)), index);
    }
    // The index of the list's line that reads the text (UTF-8), -1 for none.
    static int FindListLine(HWND list, const std::string& text)
    {
        const int count = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char line[600] = {};
            ::SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line));
            if (Cp932ToUtf8(line) == text)
                return i;
        }
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    void ClickButton(HWND parent, int id)
    {
        HWND button = ::GetDlgItem(parent, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(::IsWindowEnabled(button)) << id;
        m_screen.ClickWidget(button);
        m_screen.PumpSettled();
    }

    // Waits until the active child is of the class.
    bool WaitForChild(const char* className)
    {
        return PumpUntil([&] { return ActiveChildClass() == className; }, kOpenWaitMs);
    }

    // A menu item chosen as a person chooses it; the window it opens becomes the active child.
    void OpenFromMenu(const std::vector<std::string>& path, const char* frameClass, const std::string& shot)
    {
        SCOPED_TRACE(path.back());
        ASSERT_TRUE(m_screen.ChooseMenuItem(m_frame->m_hWnd, path)) << "the item is there and enabled";
        ASSERT_TRUE(WaitForChild(frameClass)) << ActiveChildClass();
        // A title window is read from its first article on.
        if (ActiveArticleDoc() && ActiveArticleDoc()->GetRecordCount() > 0)
            ClickFirstTitle();
        Shoot(shot);
    }

    // A line of the active selector's list opened with its 開く button, read in its title window.
    void OpenFromSelector(int listId, int line, const std::string& shot)
    {
        SCOPED_TRACE(shot);
        const std::string selector = ActiveChildClass();
        CWnd* view = ActiveChild()->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        ASSERT_NE(view, nullptr);
        HWND list = ::GetDlgItem(view->m_hWnd, listId);
        const int count = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
        ASSERT_GT(count, 0);
        ClickListLine(list, line < 0 ? count - 1 : line);
        ClickButton(view->m_hWnd, 162);
        ASSERT_TRUE(PumpUntil([&] { return ActiveChildClass() == "CTitleFrame"; }, kOpenWaitMs)) << selector;
        if (ActiveArticleDoc() && ActiveArticleDoc()->GetRecordCount() > 0)
            ClickFirstTitle();
        Shoot(shot);
    }

    // The active title window's document.
    CArticleDoc* ActiveArticleDoc() const
    {
        auto* frame = dynamic_cast<CTitleFrame*>(ActiveChild());
        return frame && frame->GetTitlePane() ? frame->GetTitlePane()->GetDocument() : nullptr;
    }
    static int UnreadIn(CArticleDoc* doc)
    {
        int unread = 0;
        for (int i = 0; doc && i < doc->GetRecordCount(); ++i)
            if (*doc->GetRecordFlags(0, i) & CArticleDoc::kUnread)
                ++unread;
        return unread;
    }
    // The areas of the unread list, each with the unread articles its window holds.
    std::map<std::pair<std::string, std::string>, int> UnreadAreas()
    {
        std::vector<std::pair<CString, CString>> places;
        CString area, name;
        for (POSITION pos = m_app->m_pUnReadList->GetHeadPosition(); m_app->m_pUnReadList->GetNext(pos, area, name);)
            places.emplace_back(area, name);
        std::map<std::pair<std::string, std::string>, int> counts;
        for (const auto& [placeArea, placeName] : places) {
            auto* doc = dynamic_cast<CArticleDoc*>(OpenAreaIndex(placeArea, placeName));
            m_screen.PumpSettled();
            counts[{Utf8(placeArea), Utf8(placeName)}] = doc ? UnreadIn(doc) : -1;
        }
        return counts;
    }
    // The first line of the active title window clicked: its article selected and shown.
    void ClickFirstTitle()
    {
        auto* frame = dynamic_cast<CTitleFrame*>(ActiveChild());
        ASSERT_NE(frame, nullptr);
        CTitleView* titles = frame->GetTitlePane();
        m_screen.ClickWidget(titles->m_hWnd, POINT{60, titles->GetLineHeight() / 2});
        m_screen.PumpSettled();
    }
    // The lines of the active title window's text pane, each ended by "\n" (UTF-8).
    std::string ShownText()
    {
        auto* frame = dynamic_cast<CTitleFrame*>(ActiveChild());
        CTextView* text = frame ? frame->GetTextPane() : nullptr;
        std::string shown;
        for (int i = 0; text && i < text->GetLineCount(); ++i)
            shown += Utf8(text->GetLine(i)) + "\n";
        return shown;
    }
    // The titles of the active title window clicked one after the other until the text pane shows
    // the text (UTF-8); FALSE when none does.
    bool ClickTitleShowing(const std::string& wanted)
    {
        auto* frame = dynamic_cast<CTitleFrame*>(ActiveChild());
        CArticleDoc* doc = ActiveArticleDoc();
        if (!frame || !doc)
            return false;
        CTitleView* titles = frame->GetTitlePane();
        const int height = titles->GetLineHeight();
        for (int line = 0; line < doc->GetRecordCount(); ++line) {
            m_screen.ClickWidget(titles->m_hWnd, POINT{60, line * height + height / 2});
            m_screen.PumpSettled();
            if (ShownText().find(wanted) != std::string::npos)
                return true;
        }
        return false;
    }
    // Text typed into the focus window as a person types it: the lines through the input method,
    // each ended by Return.
    void TypeLines(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            m_screen.CommitInputMethodText(m_frame->m_hWnd, line.c_str());
            m_screen.PressKeyOnWidget(m_frame->m_hWnd, VK_RETURN);
            m_screen.PumpSettled();
        }
    }
    // In the editor that the wizard opened: the reply typed after what the wizard wrote, then the
    // reservation made from the file menu.
    void WriteAndReserve(const std::vector<std::string>& lines, const std::string& shot)
    {
        ASSERT_TRUE(WaitForChild("CMesEditFrame")) << ActiveChildClass();
        // A click into the text, then to its end.
        CWnd* editor = ActiveChild()->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        ASSERT_NE(editor, nullptr);
        m_screen.ClickWidget(editor->m_hWnd, POINT{200, 200});
        m_screen.PumpSettled();
        EXPECT_EQ(::GetFocus(), editor->m_hWnd);
        m_screen.PressKeyOnWidget(m_frame->m_hWnd, VK_END, kControl);
        m_screen.PumpSettled();
        TypeLines(lines);
        Shoot(shot);
        // The reservation's confirmation, as the settings ask for it.
        m_dialogs.OnHelpId(216, [&](HWND dialog) {
            ShootDialog(dialog, shot + "-confirm");
            ClickInDialog(dialog, IDOK);
        });
        ASSERT_TRUE(m_screen.ChooseMenuItem(m_frame->m_hWnd, {"ﾌｧｲﾙ", "予約"}));
        EXPECT_TRUE(PumpUntil([&] { return ActiveChildClass() != "CMesEditFrame"; }, kOpenWaitMs))
            << "the editor closes with its reservation";
    }
    void ShootDialog(HWND dialog, const std::string& name)
    {
        m_screen.PumpSettled();
        const CScreenShot shot = m_screen.Grab(dialog);
        const std::string path = ScreenshotPath("e2e-" + name + ".png");
        EXPECT_TRUE(shot.Save(path)) << name;
        std::printf("screenshot: %s\n", path.c_str());
    }
    void ClickInDialog(HWND dialog, int id)
    {
        HWND control = ::GetDlgItem(dialog, id);
        ASSERT_NE(control, nullptr) << id;
        m_screen.ClickWidget(control);
    }

    void OpenAndReadEveryArea();
    void WalkEveryUnreadArticle();
    void ReplyAndAccess();

    CScreenHarness m_screen;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
    CEveryAreaRun m_run;
    CTestFolder m_own;
    std::filesystem::path m_oldCwd;
    std::unique_ptr<CScopedEnv> m_runtime, m_path, m_profile;
    std::unique_ptr<CWholeProgramApp> m_app;
    CMainFrame* m_frame = nullptr;
};

} // namespace

// Each area from the menus, the toolbar and the selectors, read: a screenshot of each window.
void WholeProgramWindowsTest::OpenAndReadEveryArea()
{
    // The forum selector from the service menu, a forum, its rooms, a room's title window.
    OpenFromMenu({"ｻｰﾋﾞｽ", "フォーラム"}, "CForumSelectFrame", "forum-selector");
    CWnd* view = ActiveChild()->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    ASSERT_NE(view, nullptr);
    HWND forums = ::GetDlgItem(view->m_hWnd, IDC_FSEL_FORUMLIST);
    HWND kinds = ::GetDlgItem(view->m_hWnd, IDC_FSEL_KINDLIST);
    HWND areas = ::GetDlgItem(view->m_hWnd, IDC_FSEL_AREALIST);
    ASSERT_GT(::SendMessage(forums, LB_GETCOUNT, 0, 0), 0);
    ClickListLine(forums, 0);
    ClickListLine(kinds, FindListLine(kinds, "会議室"));
    Shoot("forum-rooms");
    ASSERT_GT(::SendMessage(areas, LB_GETCOUNT, 0, 0), 1);
    ClickListLine(areas, 1); // the first line under the heading
    ClickButton(view->m_hWnd, IDC_FSEL_OPEN);
    ASSERT_TRUE(WaitForChild("CTitleFrame")) << ActiveChildClass();
    ClickFirstTitle();
    Shoot("room");

    // A library's titles, from the same selector brought forward by Ctrl+F.
    m_screen.PressKeyOnWidget(m_frame->m_hWnd, 'F', kControl);
    ASSERT_TRUE(WaitForChild("CForumSelectFrame")) << ActiveChildClass();
    ClickListLine(kinds, FindListLine(kinds, "ライブラリ"));
    ASSERT_GT(::SendMessage(areas, LB_GETCOUNT, 0, 0), 1);
    ClickListLine(areas, 1); // the first line under the heading
    ClickButton(view->m_hWnd, IDC_FSEL_OPEN);
    ASSERT_TRUE(WaitForChild("CTitleFrame")) << ActiveChildClass();
    ClickFirstTitle();
    Shoot("library");

    // The selectors of the service menu, and the icon command window from the toolbar's first button.
    OpenFromMenu({"ｻｰﾋﾞｽ", "掲示板"}, "CBBSSelectFrame", "bbs-selector");
    OpenFromSelector(237, -1, "bbs-theme"); // the theme below the usage line
    EXPECT_TRUE(m_app->m_bHomePartyEnabled) << "the access left the home-party folder";
    if (m_app->m_bHomePartyEnabled)
        OpenFromMenu({"ｻｰﾋﾞｽ", "ホームパーティ"}, "CHPSelectFrame", "homeparty-selector");
    OpenFromMenu({"ｻｰﾋﾞｽ", "キオサ"}, "CKiosaSelectFrame", "kiosa-selector");
    OpenFromSelector(237, 0, "kiosa-room");
    OpenFromMenu({"ｻｰﾋﾞｽ", "クリッピングサービス"}, "CClipSelectFrame", "clipping-selector");
    OpenFromSelector(697, 0, "clipping-holder");
    {
        // The newest article first: its title line is the title, its text below it.
        CArticleDoc* clip = ActiveArticleDoc();
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->GetRecordCount(), 2);
        CString stored;
        clip->GetArticleText(stored, nullptr, 0, 0);
        EXPECT_EQ(Utf8(stored), "経済の記事二\r\n株価が三日ぶりに反発した。\r\n");
        EXPECT_EQ(ShownText(), "経済の記事二\n株価が三日ぶりに反発した。\n");
    }
    CToolBar& toolbar = m_frame->GetToolBar();
    CRect button;
    toolbar.GetItemRect(0, &button);
    m_screen.ClickWidget(toolbar.m_hWnd, button.CenterPoint());
    ASSERT_TRUE(WaitForChild("CIconCommandFrame")) << ActiveChildClass();
    Shoot("icon-window");

    // The areas of one window each.
    OpenFromMenu({"ｻｰﾋﾞｽ", "今週のお知らせ"}, "CTitleFrame", "news");
    // The mail windows are named after their IDs in the menu.
    // Each text mail shows the host's header block and its text.
    OpenFromMenu({"ｻｰﾋﾞｽ", "メール " + Utf8(m_app->TavixID)}, "CTitleFrame", "mail1");
    EXPECT_TRUE(ClickTitleShowing("明日は十時から。")) << ShownText();
    EXPECT_NE(ShownText().find("題名：    会議"), std::string::npos) << ShownText();
    Shoot("mail1-text");
    ASSERT_EQ(m_app->TavixID2, CEveryAreaRun::kSecondID);
    OpenFromMenu({"ｻｰﾋﾞｽ", "メール " + Utf8(m_app->TavixID2)}, "CTitleFrame", "mail2");
    EXPECT_TRUE(ClickTitleShowing("二番目の利用者へのメール。")) << ShownText();
    EXPECT_NE(ShownText().find("題名：    二番目へ"), std::string::npos) << ShownText();
    Shoot("mail2-text");
    OpenFromMenu({"ｻｰﾋﾞｽ", "料金情報"}, "CTitleFrame", "bill");
    OpenFromMenu({"ｻｰﾋﾞｽ", "プロフィール"}, "CTitleFrame", "profile");
}

// Ctrl+Down on the main frame in the unread mode until the program says no article is left.
void WholeProgramWindowsTest::WalkEveryUnreadArticle()
{
    ASSERT_TRUE(m_screen.ChooseMenuItem(m_frame->m_hWnd, {"表示", "ブラウズモード", "未読モード"}));
    EXPECT_EQ(m_app->ViewMode[0], kBrowseUnread);
    const auto before = UnreadAreas();
    int unread = 0;
    for (const auto& [place, count] : before) {
        EXPECT_GE(count, 0) << place.first << " " << place.second << " opens";
        unread += count;
    }
    ASSERT_GT(unread, 0) << "the access left unread articles";
    bool noMore = false;
    m_dialogs.OnHelpId(320, [&](HWND dialog) {
        noMore = true;
        ShootDialog(dialog, "no-more-articles");
        ClickInDialog(dialog, IDOK);
    });
    int presses = 0;
    while (!noMore && presses < unread + int(before.size()) + 20) {
        m_screen.PressKeyOnWidget(m_frame->m_hWnd, VK_DOWN, kControl);
        m_screen.PumpSettled();
        ++presses;
    }
    EXPECT_TRUE(noMore) << presses << " presses";
    EXPECT_GE(presses, unread) << "one article a press";
    // The last area's window leaves the unread list as the user moves on to another window.
    m_screen.PressKeyOnWidget(m_frame->m_hWnd, 'F', kControl);
    ASSERT_TRUE(WaitForChild("CForumSelectFrame")) << ActiveChildClass();
    std::string left;
    CString leftArea, leftName;
    for (POSITION pos = m_app->m_pUnReadList->GetHeadPosition(); m_app->m_pUnReadList->GetNext(pos, leftArea, leftName);)
        left += Utf8(leftArea) + " " + Utf8(leftName) + "\n";
    EXPECT_EQ(left, "") << "no area is left on the unread list";
    for (const auto& [place, count] : before)
        std::printf("unread before the walk: %s %s %d\n", place.first.c_str(), place.second.c_str(), count);
    const auto after = UnreadAreas();
    for (const auto& [place, count] : before)
        EXPECT_EQ(after.count(place) ? after.at(place) : 0, 0) << place.first << " " << place.second;
}

// A reply to a room article and one to a mail through the wizards and the editor, then an access
// from the menu.
void WholeProgramWindowsTest::ReplyAndAccess()
{
    const std::vector<std::string> roomReply = {"会議室への返信です。", "二行目もあります。"};
    const std::vector<std::string> mailReply = {"メールへの返信です。", "よろしくお願いします。"};

    ASSERT_TRUE(WaitForChild("CForumSelectFrame")) << ActiveChildClass();
    CWnd* view = ActiveChild()->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    HWND kinds = ::GetDlgItem(view->m_hWnd, IDC_FSEL_KINDLIST);
    ClickListLine(kinds, FindListLine(kinds, "会議室"));
    ClickListLine(::GetDlgItem(view->m_hWnd, IDC_FSEL_AREALIST), 1);
    ClickButton(view->m_hWnd, IDC_FSEL_OPEN);
    ASSERT_TRUE(WaitForChild("CTitleFrame"));
    CArticleDoc* room = ActiveArticleDoc();
    ASSERT_NE(room, nullptr);
    CString roomArea, roomName;
    room->GetAreaFolder(roomArea);
    room->GetBaseName(roomName);
    ClickFirstTitle();
    m_dialogs.OnHelpId(140, [&](HWND wizard) {
        ShootDialog(wizard, "room-wizard");
        EXPECT_EQ(::IsDlgButtonChecked(wizard, 209), 1u) << "a comment on the article";
        ClickInDialog(wizard, 221);
    });
    m_dialogs.OnHelpId(145, [&](HWND page2) {
        ShootDialog(page2, "room-wizard-2");
        ClickInDialog(page2, IDOK);
    });
    m_screen.PressKeyOnWidget(m_frame->m_hWnd, 'U', kControl);
    WriteAndReserve(roomReply, "room-reply-editor");

    OpenFromMenu({"ｻｰﾋﾞｽ", "メール " + Utf8(m_app->TavixID)}, "CTitleFrame", "mail1-again");
    // The text mail, held whole: the reply's address comes from its header block.
    ASSERT_TRUE(ClickTitleShowing("明日は十時から。")) << ShownText();
    Shoot("mail1-first");
    m_dialogs.OnHelpId(141, [&](HWND wizard) {
        ClickInDialog(wizard, 226); // a reply
        ShootDialog(wizard, "mail-wizard");
        EXPECT_EQ(Utf8(WindowText(::GetDlgItem(wizard, 219))).rfind("RE:", 0), 0u) << "the reply's title";
        EXPECT_EQ(Utf8(WindowText(::GetDlgItem(wizard, 214))), CEveryAreaRun::kSecondID) << "the reply's destination";
        ClickInDialog(wizard, 221);
    });
    m_dialogs.OnHelpId(145, [&](HWND page2) { ClickInDialog(page2, IDOK); });
    m_screen.PressKeyOnWidget(m_frame->m_hWnd, 'U', kControl);
    WriteAndReserve(mailReply, "mail-reply-editor");

    // The access from the menu, its dialog answered with its access button.
    bool busy = false;
    m_dialogs.OnHelpId(150, [&](HWND dialog) {
        ShootDialog(dialog, "access-dialog");
        EXPECT_EQ(Utf8(WindowText(::GetDlgItem(dialog, IDOK))).rfind("ｱｸｾｽ", 0), 0u);
        ClickInDialog(dialog, IDOK);
    });
    m_dialogs.OnHelpId(295, [&](HWND dialog) {
        ShootDialog(dialog, "error-log");
        ADD_FAILURE() << "the error log opened: " << Utf8(CString(m_run.Folder().Exists("data/ERRORLOG.TXT") ? m_run.Folder().Read("data/ERRORLOG.TXT").c_str() : ""));
        ClickInDialog(dialog, IDCANCEL);
    });
    ASSERT_TRUE(m_screen.ChooseMenuItem(m_frame->m_hWnd, {"ｱｸｾｽ", "アクセス"}));
    busy = PumpUntil([&] { return m_app->IsBusy() != FALSE; }, 10000);
    ASSERT_TRUE(busy) << "the call started";
    ASSERT_TRUE(PumpUntil([&] { return !m_app->IsBusy(); }, 60000)) << "the call ended";
    m_screen.PumpSettled();

    // Each reply's lines went to the host one after the other, as typed.
    const std::string record = m_run.Record();
    for (const auto* reply : {&roomReply, &mailReply}) {
        std::string lines;
        for (const std::string& line : *reply)
            lines += "host: " + Utf8ToCp932(line) + "\n";
        EXPECT_NE(record.find(lines), std::string::npos) << Cp932ToUtf8(lines);
    }
    EXPECT_NE(record.find("host: TO:" + std::string(CEveryAreaRun::kSecondID)), std::string::npos);

    // The room's window takes the reply in.
    auto* doc = dynamic_cast<CArticleDoc*>(OpenAreaIndex(roomArea, roomName));
    ASSERT_NE(doc, nullptr);
    const std::string wanted = Utf8ToCp932(roomReply[0]);
    const bool shown = PumpUntil(
        [&] {
            for (int i = 0; i < doc->GetRecordCount(); ++i) {
                CString text;
                doc->GetArticleText(text, nullptr, 0, i);
                if (std::string(text.GetString()).find(wanted) != std::string::npos)
                    return true;
            }
            return false;
        },
        kOpenWaitMs);
    EXPECT_TRUE(shown) << "the room holds the reply";
    Shoot("room-after-access");
}

TEST_F(WholeProgramWindowsTest, TheUserOpensAndReadsEveryAreaWalksTheUnreadAndReplies)
{
    OpenAndReadEveryArea();
    if (HasFatalFailure())
        return;
    WalkEveryUnreadArticle();
    if (HasFatalFailure())
        return;
    ReplyAndAccess();
}
