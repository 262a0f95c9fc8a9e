// The title window's frame, driven headless: the one-key actions, the commands that reach the
// other pane, the internal notifications of area windows, the walk list opened on the window's
// room, two windows on one document, the upper pane's height in the area's workspace record, the
// record's bytes in WORKSPC.DAT, and reopening it at start-up without letting a stored name reach
// outside the data folder.
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "platform/win/CMenu.h"
#include "platform/win/Controls.h"
#include "tests/browser/TitleWindowFixture.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/EarlierRunSettings.h"
#include "tests/support/ScopedEnv.h"

#include <set>

namespace {

using Record = CTreeTestDoc::Record;

// Drives a tree document's window through real window messages. OpenArticles fills the four
// pointers below and Notify sends the frame its internal codes. The pointers are raw and nothing
// here clears them when a frame closes, so a test that closes its window calls OpenArticles again,
// or works on a saved HWND, before it goes on.
class TitleFrameTest : public TitleWindowTest {
protected:
    // A failed ASSERT in here returns from this helper but not from the calling test, which then
    // carries on with whatever the pointers hold. Passing 0 for visible skips ShowLines and so
    // keeps the upper pane at the height the frame chose itself.
    void OpenArticles(int n, int visible = 5)
    {
        m_doc = OpenTree(Lines(n));
        ASSERT_NE(m_doc, nullptr);
        m_frame = FrameOf(m_doc);
        m_view = m_frame->GetTitlePane();
        m_text = m_frame->GetTextPane();
        ASSERT_NE(m_text, nullptr);
        if (visible > 0)
            ShowLines(m_frame, visible);
    }
    // SendMessage runs the handler before it returns, so the result is the handler's own answer.
    // Whatever the handler posts still waits for PumpPending.
    LRESULT Notify(WPARAM code, LPARAM lParam = 0)
    {
        return m_frame->SendMessage(g_nInternalNotification, code, lParam);
    }
    // The text of the article, lines lines long.
    static std::string LongText(int lines)
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "row " + std::to_string(i) + "\r\n";
        return text;
    }

    CTreeTestDoc* m_doc = nullptr;
    CTitleFrame* m_frame = nullptr;
    CTitleView* m_view = nullptr;
    CTextView* m_text = nullptr;
};

TEST_F(TitleFrameTest, TheSplitterHoldsTheListOverTheTextAndTheBarStaysHidden)
{
    OpenArticles(3);
    EXPECT_EQ(m_frame->GetSplitter().GetPane(0, 0), m_view);
    EXPECT_EQ(m_frame->GetSplitter().GetPane(1, 0), m_text);
    EXPECT_EQ(m_view->GetDocument(), m_doc);
    EXPECT_FALSE(m_frame->GetAttachmentBar().IsWindowVisible());
    EXPECT_EQ(::GetFocus(), m_text->m_hWnd) << "the keyboard works in the text pane";
    // Focus is set on the list on purpose and read back from the text pane, which proves that the
    // list hands it over and does not keep it.
    m_view->SetFocus();
    EXPECT_EQ(::GetFocus(), m_text->m_hWnd) << "the list gives the focus on";

    m_frame->ShowAttachmentBar("添付ファイルが 2 個あります");
    EXPECT_TRUE(m_frame->GetAttachmentBar().IsWindowVisible());
    EXPECT_EQ(WindowText(m_frame->GetAttachmentBar().GetDlgItem(IDC_ATTACHMENT_NOTICE)->m_hWnd),
              "添付ファイルが 2 個あります");
    // A null text hides the bar again, so one call covers both showing and hiding.
    m_frame->ShowAttachmentBar(nullptr);
    EXPECT_FALSE(m_frame->GetAttachmentBar().IsWindowVisible());
}

TEST_F(TitleFrameTest, TheContextMenuTakesItsLabelsFromTheMainMenu)
{
    OpenArticles(3);
    CMenu* menu = CTitleView::GetContextMenu();
    ASSERT_NE(menu, nullptr);
    // A separator reports id 0 and an empty label, so the {0, ""} rows pin the places of the
    // separators as well as the commands.
    const std::vector<std::pair<UINT, const char*>> expected = {
        {32820, "アーティクル削除"},
        {32859, "マークの変更..."},
        {32860, "マークされたアーティクルを選択..."},
        {32871, "ツリーを選択"},
        {32828, "コメント先の変更..."},
        {0, ""},
        {32789, "アップロード予約..."},
        {32790, "ダウンロード予約..."},
        {0, ""},
        {32865, "テキストファイル出力..."},
        {0, ""},
        {32885, "Who's Who..."},
    };
    // Asserted before the loop, because the loop runs over the expected rows and would not notice
    // extra items at the end of the menu.
    ASSERT_EQ(menu->GetMenuItemCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(menu->GetMenuItemID(i), expected[size_t(i)].first) << i;
        CString label;
        menu->GetMenuString(UINT(i), label, MF_BYPOSITION);
        EXPECT_EQ(label, expected[size_t(i)].second) << i;
    }
}

TEST_F(TitleFrameTest, AKeyOfPageDownThenNextPagesThroughTheArticleFirst)
{
    OpenArticles(3);
    // Browse mode 0 walks the unread articles, which is why articles 1 and 2 get the unread flag
    // below. Without them action 3 would have nowhere to go once the text is paged through.
    SetModes(0, 0, 3);
    // The text is replaced before MoveTo shows article 0, so that the pane receives the 200 rows
    // and not the short text the record was made with.
    m_doc->At(0).text = LongText(200);
    m_doc->At(1).flags |= CArticleDoc::kUnread;
    m_doc->At(2).flags |= CArticleDoc::kUnread;
    m_view->MoveTo(0, FALSE);
    // As the text pane sends a key's list [1, 3]: the next action runs only while the first says so.
    auto press = [this] {
        // Action 1 answers 0 as long as it still had a page to scroll, which ends the list for
        // this key press. At the end of the text it answers nonzero and action 3 moves to the next
        // unread article.
        for (int action : {1, 3})
            if (!Notify(kNotifyOneKey, action))
                break;
        PumpPending();
    };
    int pages = 0;
    // The limit of 100 turns an article that never ends into a failed expectation instead of an
    // endless loop.
    while (m_view->GetCurrent() == 0 && pages < 100) {
        press();
        ++pages;
    }
    // The press that moves on is counted too, so more than 2 means that at least two presses left
    // article 0 in place.
    EXPECT_GT(pages, 2) << "the article was paged through first";
    EXPECT_EQ(m_view->GetCurrent(), 1);
    // Action 1 alone on an article that fits does nothing and lets the next action run.
    const int current = m_view->GetCurrent();
    EXPECT_TRUE(Notify(kNotifyOneKey, 1));
    EXPECT_EQ(m_view->GetCurrent(), current);
}

TEST_F(TitleFrameTest, TheActionTableDoesWhatEachActionNames)
{
    struct Case {
        int action;
        int current;    // the current line afterwards
        int top;        // the top line afterwards
        int browseMode; // ViewMode[0] afterwards
    } cases[] = {
        {3, 3, 0, 0},  // next unread
        {4, 1, 0, 0},  // previous unread
        {5, 3, 0, 0},  // next at once
        {6, 1, 0, 0},  // previous at once
        {9, 2, 5, 0},  // the title pages down
        {10, 2, 0, 0}, // and up
        {14, 2, 0, 0}, {15, 2, 0, 1}, {16, 2, 0, 2},
        {17, 2, 0, 3}, {18, 2, 0, 4}, {24, 2, 0, 0}, // the order: this document has none
        {99, 2, 0, 0},                               // unknown: nothing
    };
    for (const Case& c : cases) {
        OpenArticles(12);
        // Without a tree the order action 24 has nothing to switch to, so its row expects no
        // change at all.
        m_doc->m_bThreaded = FALSE;
        for (int i : {1, 3})
            m_doc->At(i).flags |= CArticleDoc::kUnread;
        SetModes(0, 0, 3);
        m_view->MoveTo(2, FALSE);
        // The setting is put to a known value before the action and compared afterwards, because
        // an action may change it while it works and has to put it back.
        m_app.StopAtPage = 1;
        EXPECT_TRUE(Notify(kNotifyOneKey, c.action)) << c.action;
        PumpPending();
        EXPECT_EQ(m_view->GetCurrent(), c.current) << c.action;
        EXPECT_EQ(m_view->GetTopLine(), c.top) << c.action;
        EXPECT_EQ(m_app.ViewMode[0], c.browseMode) << c.action;
        EXPECT_EQ(m_app.StopAtPage, 1) << "the setting comes back after action " << c.action;
        // The window is closed, the queue emptied and the notifications delivered before the next
        // row opens its own window, so that nothing left over from this row reaches that one.
        m_frame->SendMessage(WM_CLOSE);
        PumpPending();
        m_app.DeliverNotifications();
    }
}

TEST_F(TitleFrameTest, AMarkActionShowsItsKindInTheSecondCellAndFlipsTheCurrentArticle)
{
    // The three modes are the browse mode and the kinds shown in the first and second mark cell.
    // Action 12 toggles checked, kind 3: with {1, 1, 0} neither cell shows it, so the second cell
    // changes from 0 to 3. Action 11 toggles unread, kind 0, and 13 toggles the delete mark, kind
    // 4; a kind that is already on show leaves the modes alone.
    struct Case {
        int action;
        int modes[3];
        int after[3];
        WORD bit;
    } cases[] = {
        {12, {1, 1, 0}, {1, 1, 3}, CArticleDoc::kChecked},
        {11, {1, 1, 0}, {1, 1, 0}, CArticleDoc::kUnread},     // the second cell shows it already
        {13, {4, 4, 0}, {4, 4, 0}, CArticleDoc::kAutoDelete}, // the browse mode is it
        {11, {3, 3, 2}, {3, 3, 0}, CArticleDoc::kUnread},
    };
    for (const Case& c : cases) {
        OpenArticles(4);
        m_view->MoveTo(2, FALSE);
        SetModes(c.modes[0], c.modes[1], c.modes[2]);
        // Taken after MoveTo, since showing an article marks it read and would otherwise be
        // counted as a change made by the action.
        const WORD before = m_doc->Flags(2);
        EXPECT_TRUE(Notify(kNotifyOneKey, c.action));
        EXPECT_EQ(std::vector<int>(m_app.ViewMode, m_app.ViewMode + 3),
                  std::vector<int>(c.after, c.after + 3))
            << c.action;
        // The exclusive or leaves just the bits that changed. Comparing the whole word with one
        // bit also fails when the action touches a second flag.
        EXPECT_EQ(WORD(m_doc->Flags(2) ^ before), c.bit) << c.action;
        m_frame->SendMessage(WM_CLOSE);
        PumpPending();
        m_app.DeliverNotifications();
    }
}

TEST_F(TitleFrameTest, CopyAndDeleteReachTheirPaneWhicheverPaneIsActive)
{
    OpenArticles(4);
    // The text is set before MoveTo so that this is what the pane shows. The active view and the
    // keyboard focus are then put on different panes, the situation in which a command could reach
    // the wrong one.
    m_doc->At(1).text = "コピーされる本文\r\n";
    m_view->MoveTo(1, FALSE);
    // Ctrl+A and Ctrl+C with the list as the frame's active view still work on the text.
    m_frame->SetActiveView(m_view, FALSE);
    ::SetFocus(m_text->m_hWnd);
    PressKey('A', kControl);
    PressKey('C', kControl);
    PumpPending();
    CString copied;
    ASSERT_TRUE(m_text->GetSelectedText(copied));
    EXPECT_EQ(copied, "コピーされる本文\r\n");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle stays the property of the clipboard: it is locked for reading and unlocked, but
    // not freed here.
    HANDLE data = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(::GlobalLock(data))), "コピーされる本文\r\n");
    ::GlobalUnlock(data);
    ::EmptyClipboard();
    ::CloseClipboard();

    // Ctrl+Del with the text pane active deletes the selected articles of the list.
    m_frame->SetActiveView(m_text, FALSE);
    ::SetFocus(m_text->m_hWnd);
    PressKey(VK_DELETE, kControl);
    PumpPending();
    ASSERT_EQ(m_doc->GetRecordCount(), 3);
    EXPECT_EQ(m_doc->At(1).title, "line 2");
    EXPECT_EQ(m_view->GetCurrent(), 1);
}

TEST_F(TitleFrameTest, TheActiveWindowsSelectedTextSeedsTheDocumentsDialogs)
{
    OpenArticles(2);
    m_doc->At(0).text = "検索する語\r\n";
    m_view->MoveTo(0, FALSE);
    EXPECT_EQ(CTitleFrame::GetActiveTitleText(m_doc), "") << "nothing selected yet";
    // Select-all is sent straight to the text pane, so the result does not depend on how the frame
    // routes commands.
    m_text->SendMessage(WM_COMMAND, IDM_EDIT_SELECT_ALL);
    EXPECT_EQ(CTitleFrame::GetActiveTitleText(m_doc), "検索する語\r\n");
    // Opening a second document activates its window. The first document still has its selection,
    // yet the answer turns empty, because the text counts just for the document of the active
    // window.
    CTreeTestDoc* other = OpenTree(Lines(1));
    EXPECT_EQ(CTitleFrame::GetActiveTitleText(m_doc), "") << "another window is active";
    EXPECT_EQ(CTitleFrame::GetActiveTitleText(other), "");
    EXPECT_EQ(CTitleFrame::GetActiveTitleText(nullptr), "");
}

TEST_F(TitleFrameTest, ADoubleClickOnTheNoticeAsksForTheAttachments)
{
    OpenArticles(2);
    m_frame->ShowAttachmentBar("添付ファイルがあります");
    AFX_CMDHANDLERINFO info{};
    // With a non-null info OnCmdMsg does not run the command; it fills in the target that would
    // handle it. The routing can thus be checked without starting the attachments command.
    EXPECT_TRUE(m_frame->OnCmdMsg(IDM_ATTACHMENTS, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, m_text) << "the attachments command belongs to the text pane";
    HWND notice = m_frame->GetAttachmentBar().GetDlgItem(IDC_ATTACHMENT_NOTICE)->m_hWnd;
    // The clock is not advanced between the two clicks, so they count as a double click.
    Click(notice);
    Click(notice);
    // The clicks are handled; what they post waits.
    MSG msg;
    // Just mouse messages are taken out and dispatched. PumpPending would dispatch the posted
    // WM_COMMAND as well, and there would be nothing left to look at.
    while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        ::DispatchMessage(&msg);
    // The command is removed without being dispatched, so the attachments command itself does not
    // run, and the next peek can show that there was one post and no more.
    ASSERT_TRUE(::PeekMessage(&msg, m_frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), IDM_ATTACHMENTS);
    EXPECT_FALSE(::PeekMessage(&msg, m_frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
        << "a single click posts nothing";
}

TEST_F(TitleFrameTest, EachNotificationCodeDoesItsPart)
{
    OpenArticles(6);
    m_folder.MakeFolder("FTEST");
    const std::string path = m_folder.Path("FTEST") + "\\ROOM01.IDX";
    // The path is set by hand so that code 3 has an exact string to compare with. The old title
    // gives the area names code something to replace.
    m_doc->m_strPath = path.c_str();
    m_doc->SetTitle("old title");
    m_doc->At(4).flags |= CArticleDoc::kUnread;
    SetModes(0, 0, 3);
    // Opening the window may already have looked for imports, so the test compares with the count
    // at this point and not with a fixed number.
    const int imports = m_doc->m_nImports;
    EXPECT_EQ(Notify(kNotifyDoneMarks), 0);
    EXPECT_EQ(m_doc->m_nImports, imports + 1);
    EXPECT_EQ(Notify(kNotifyRepaintTitles), 0);
    EXPECT_EQ(Notify(kNotifyShowFirstOrLast, 0), 1);
    EXPECT_EQ(m_view->GetCurrent(), 4);
    EXPECT_EQ(Notify(kNotifyShowFirstOrLast, 1), 0) << "line 4 was read when shown";
    EXPECT_EQ(Notify(kNotifyEndSession), 0);
    EXPECT_EQ(Notify(kNotifyBrowserSettings), 0);
    EXPECT_EQ(m_doc->m_nOptionChanges, 1);
    EXPECT_EQ(Notify(kNotifyMailNames), 0);
    EXPECT_EQ(m_doc->m_nSenderNameChanges, 1);
    // The recorded draws are emptied first, so that any draw found after pumping was caused by
    // this code. Painting comes later than the message, hence the PumpPending.
    m_doc->m_draws.clear();
    EXPECT_EQ(Notify(kNotifyBrowseMode), 0);
    PumpPending();
    EXPECT_FALSE(m_doc->m_draws.empty()) << "the mark cells were drawn again";
    EXPECT_EQ(Notify(kNotifyTitleHScroll, 1), 0);
    EXPECT_EQ(Notify(kNotifyHideEncodedText), 1);
    EXPECT_EQ(Notify(kNotifyAreaNames), 0);
    EXPECT_EQ(m_doc->GetTitle(), GetAreaDisplayName("FTEST", "ROOM01", TRUE));
    // Codes 4 and 27 are answered with 0 like a code that has nothing to report.
    EXPECT_EQ(Notify(4), 0);
    EXPECT_EQ(Notify(27), 0);

    // Codes 3 and 6 close the window only for exactly its path and its area.
    const HWND frame = m_frame->m_hWnd;
    // The near misses differ in letter case and by a trailing space. An area in lower case and one
    // cut to four letters follow. Each must leave the window open.
    for (const std::string& other : {m_folder.Path("FTEST") + "\\room01.idx", path + " "})
        EXPECT_EQ(Notify(kNotifyIndexDeleting, LPARAM(other.c_str())), 0);
    for (const char* area : {"ftest", "FTES"})
        EXPECT_EQ(Notify(kNotifyForumDeleted, LPARAM(area)), 0);
    EXPECT_TRUE(::IsWindow(frame));
    Notify(kNotifyIndexDeleting, LPARAM(path.c_str()));
    PumpPending();
    // The handle was saved because m_frame may no longer be used once its window is gone, while
    // IsWindow accepts a handle that has ended.
    EXPECT_FALSE(::IsWindow(frame));

    OpenArticles(2);
    const HWND second = m_frame->m_hWnd;
    Notify(kNotifyForumDeleted, LPARAM("FTEST"));
    PumpPending();
    EXPECT_FALSE(::IsWindow(second));
}

TEST_F(TitleFrameTest, OnlyTheFirstWindowOfADocumentKeepsTheAreasRecord)
{
    OpenArticles(3);
    CWSList& list = *m_app.m_pWorkspaceList;
    ASSERT_EQ(list.GetCount(), 1);
    // The cast shows two things at once: the frame has a record, and it is of the kind that stores
    // area, room and row height.
    auto* record = dynamic_cast<CTitleWSData*>(m_frame->GetWSData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_strArea, "FTEST");
    EXPECT_EQ(record->m_strRoom, "ROOM01");
    EXPECT_EQ(record->m_pFrame, m_frame);

    // CreateNewFrame builds a second frame on the same document, and InitialUpdateFrame then
    // updates its views and brings it up. No second document is opened.
    CFrameWnd* second = m_treeTemplate->CreateNewFrame(m_doc, m_frame);
    ASSERT_NE(second, nullptr);
    m_treeTemplate->InitialUpdateFrame(second, m_doc);
    PumpPending();
    // The area's record already belongs to the first frame, so the second has none, and the list
    // still holds one entry.
    EXPECT_EQ(static_cast<CQuilvexChildWnd*>(second)->GetWSData(), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), record);

    // Sizing the second window's list leaves the first window's height alone.
    const int height = record->m_nRowHeight;
    auto* other = static_cast<CTitleFrame*>(second);
    // SetRowInfo just stores the wanted height; RecalcLayout applies it to the panes. This second
    // window is the one brought up last, so its height would be recorded if it had a record to
    // write to.
    other->GetSplitter().SetRowInfo(0, 57, 0);
    other->GetSplitter().RecalcLayout();
    PumpPending();
    EXPECT_EQ(record->m_nRowHeight, height);
}

TEST_F(TitleFrameTest, TheUpperPaneHeightIsRecordedOnlyWhileTheWindowIsActiveAndShown)
{
    // A new record gives the list 100 pixels.
    OpenArticles(3);
    auto* record = dynamic_cast<CTitleWSData*>(m_frame->GetWSData());
    ASSERT_NE(record, nullptr);
    int current = 0, minimum = 0;
    m_frame->GetSplitter().GetRowInfo(0, current, minimum);
    CSplitterWnd& splitter = m_frame->GetSplitter();

    // The test uses 80, 120, 90 and 70, four different heights, so that a value recorded at the
    // wrong time shows which step wrote it.
    splitter.SetRowInfo(0, 80, 0);
    splitter.RecalcLayout();
    PumpPending();
    EXPECT_EQ(record->m_nRowHeight, 80);

    // Behind another window: not recorded.
    CTreeTestDoc* other = OpenTree(Lines(2));
    other->m_strRoom = "ROOM02";
    // A precondition of the step: if the first window were still active, recording 120 would be
    // correct and the check below would prove nothing.
    ASSERT_NE(m_main->MDIGetActive(), m_frame);
    splitter.SetRowInfo(0, 120, 0);
    splitter.RecalcLayout();
    PumpPending();
    EXPECT_EQ(record->m_nRowHeight, 80);

    // Active but hidden: not recorded.
    m_frame->MDIActivate();
    // Activated first and hidden afterwards, so that visibility is the one condition that fails
    // here.
    m_frame->ShowWindow(SW_HIDE);
    splitter.SetRowInfo(0, 90, 0);
    splitter.RecalcLayout();
    PumpPending();
    EXPECT_EQ(record->m_nRowHeight, 80);
    m_frame->ShowWindow(SW_SHOW);
    // Shown and active again, the window records once more, so the earlier skips did not switch
    // recording off for good.
    splitter.SetRowInfo(0, 70, 0);
    splitter.RecalcLayout();
    PumpPending();
    EXPECT_EQ(record->m_nRowHeight, 70);
}

TEST_F(TitleFrameTest, AReopenedAreaGetsItsRecordedHeight)
{
    auto stored = std::make_unique<CTitleWSData>();
    stored->m_strArea = "FTEST";
    stored->m_strRoom = "ROOM01";
    stored->m_nRowHeight = 64;
    // The plain pointer is kept for comparing, since release passes the record on to the workspace
    // list.
    CTitleWSData* record = stored.get();
    m_app.m_pWorkspaceList->AddTail(stored.release());
    // A plain record at the head has to be passed over in the search, and it makes the move
    // visible: the matching record starts second and ends up first.
    m_app.m_pWorkspaceList->AddHead(new CWSData);
    // With 0 visible lines ShowLines is not called, which would replace the very height under
    // test.
    OpenArticles(3, 0);
    EXPECT_EQ(m_frame->GetWSData(), record);
    EXPECT_EQ(m_app.m_pWorkspaceList->GetHead(), record) << "moved to the head";
    EXPECT_EQ(m_app.m_pWorkspaceList->GetCount(), 2);
    int current = 0, minimum = 0;
    m_frame->GetSplitter().GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 64);
}

TEST_F(TitleFrameTest, ANewRecordGivesTheListAHundredPixels)
{
    // No record is stored beforehand and ShowLines is not called, so the height read below is the
    // frame's own choice for a new record.
    m_doc = OpenTree(Lines(3));
    ASSERT_NE(m_doc, nullptr);
    int current = 0, minimum = 0;
    FrameOf(m_doc)->GetSplitter().GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, CTitleFrame::kNewRowHeight);
}

TEST_F(TitleFrameTest, ActivationTakesInNewCapturesAndDeactivationLetsAReadAreaLeaveItsLists)
{
    OpenArticles(2);
    CTreeTestDoc* first = m_doc;
    const int imports = first->m_nImports;
    // The area is put on both lists by hand, and article 1 is marked checked but none unread. The
    // same deactivation must therefore take the area off one list and leave it on the other.
    m_app.m_pUnReadList->AddUnique("FTEST", "ROOM01");
    m_app.m_pCheckedList->AddUnique("FTEST", "ROOM01");
    first->At(1).flags |= CArticleDoc::kChecked;

    // Opening the second window is what deactivates the first; no message is sent for it.
    CTreeTestDoc* second = OpenTree(Lines(1));
    second->m_strRoom = "ROOM02";
    EXPECT_GT(first->m_nImports, imports) << "the deactivated window looked too";
    EXPECT_FALSE(m_app.m_pUnReadList->Contains("FTEST", "ROOM01")) << "nothing unread is left";
    EXPECT_TRUE(m_app.m_pCheckedList->Contains("FTEST", "ROOM01")) << "one checked article is left";

    const int again = first->m_nImports;
    FrameOf(first)->MDIActivate();
    PumpPending();
    // Activation alone looks for new captures once, so the count is exact here, while the step
    // above allows for more than one look.
    EXPECT_EQ(first->m_nImports, again + 1);
}

TEST_F(TitleFrameTest, AServiceCommandOpensOrShowsItsSelector)
{
    OpenArticles(2);
    // Nothing without the selector's template.
    m_frame->SendMessage(WM_COMMAND, IDM_FORUM);
    PumpPending();
    EXPECT_EQ(m_main->MDIGetActive(), m_frame);

    // Any document type will do for a selector here, so the template reuses the test's tree
    // classes under id 10010. The application takes over the template with AddDocTemplate.
    auto* selectors = new CMultiDocTemplate(10010, RUNTIME_CLASS(CTreeTestDoc), RUNTIME_CLASS(CTitleFrame),
                                            RUNTIME_CLASS(CTitleView));
    m_app.AddDocTemplate(selectors);
    m_frame->SendMessage(WM_COMMAND, IDM_FORUM);
    PumpPending();
    CMDIChildWnd* selector = m_main->MDIGetActive();
    ASSERT_NE(selector, m_frame);
    POSITION pos = selectors->GetFirstDocPosition();
    ASSERT_NE(pos, nullptr);
    // GetNextDoc moves pos on and leaves it null after the last document, so a null after one step
    // proves that there is exactly one.
    selectors->GetNextDoc(pos);
    EXPECT_EQ(pos, nullptr);

    // The second time the open selector comes to the front.
    m_frame->MDIActivate();
    PumpPending();
    m_frame->SendMessage(WM_COMMAND, IDM_FORUM);
    PumpPending();
    EXPECT_EQ(m_main->MDIGetActive(), selector);
    pos = selectors->GetFirstDocPosition();
    selectors->GetNextDoc(pos);
    EXPECT_EQ(pos, nullptr) << "no second selector";
}

// The popup of the main menu that holds command id, or null.
HMENU PopupHolding(HMENU menu, UINT id)
{
    // Each popup is searched for the id itself first and then, by recursion, its submenus. Items
    // that stand directly in the menu passed in are not compared; a match has to lie inside one of
    // its popups.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (!popup)
            continue;
        // An item that opens a submenu reports -1 as its id, so it is not mistaken for a command.
        for (int j = 0; j < GetMenuItemCount(popup); ++j)
            if (GetMenuItemID(popup, j) == id)
                return popup;
        if (HMENU inner = PopupHolding(popup, id))
            return inner;
    }
    return nullptr;
}

TEST_F(TitleFrameTest, TheWalkSettingsOpenTheWalkListOnThisWindowsRoom)
{
    m_app.m_pWalkList = std::make_unique<CWalkList>();
    for (const char* room : {"ROOM01", "ROOM02"})
        m_app.m_pWalkList->FindOrAddRoom("FTEST", room)->m_wWalkMode = 1;
    // The same room name in another forum, sorted to row 0: a match on the room alone would select
    // this row as well or instead.
    m_app.m_pWalkList->FindOrAddRoom("FOTHER", "ROOM02")->m_wWalkMode = 2;
    m_app.m_pWalkList->FindOrAddRoom("FTEST", "ROOM03")->m_wWalkMode = 0; // not walked: no row
    OpenArticles(2);
    m_doc->m_strRoom = "ROOM02";

    // The menu as it opens over this window: the item is enabled.
    HMENU popup = PopupHolding(::GetMenu(m_main->m_hWnd), IDM_WALK_LIST);
    ASSERT_NE(popup, nullptr);
    // The enabled state is worked out when the popup opens. Without this message the state would
    // be left over from before.
    m_main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_FALSE(GetMenuState(popup, IDM_WALK_LIST, MF_BYCOMMAND) & MF_GRAYED);

    CDialogResponder dialogs;
    std::vector<int> selected;
    int rows = 0;
    // The dialog is modal, so the WM_COMMAND sent below does not return until it closes. The
    // checks run inside this callback, and what is needed afterwards is copied to the locals.
    dialogs.OnHelpId(IDD_WALK_LIST, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_WALKLIST_LIST);
        rows = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        // LB_GETSELCOUNT gives a negative error value on a list box with single selection. The max
        // turns it into 0 before it becomes a size.
        selected.resize(size_t(std::max<LRESULT>(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0)));
        if (!selected.empty())
            SendMessage(list, LB_GETSELITEMS, selected.size(), reinterpret_cast<LPARAM>(selected.data()));
        EXPECT_FALSE(IsWindowEnabled(m_main->m_hWnd)) << "modal";
        Click(dialog, IDCANCEL);
    });
    m_main->SendMessage(WM_COMMAND, IDM_WALK_LIST);
    PumpPending();
    // Zero unused rules proves that the dialog did open; otherwise the callback would have checked
    // nothing.
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(rows, 3);
    // Sorted by forum, then room: FOTHER/ROOM02, FTEST/ROOM01, FTEST/ROOM02.
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(m_main->MDIGetActive(), m_frame);
}

// ---- The record in WORKSPC.DAT ----

TEST(TitleWSDataTest, RecordBytesRoundTrip)
{
    CQuilvexApp app;
    // The expected bytes are written out by hand, and Load below reads these and not the output of
    // Store. An error made alike in writing and reading cannot cancel itself out that way.
    const Bytes bytes = Hex("0100 FFFF 0000 0C00 'CTitleWSData'"
                            "0000 0100 0000 0100 0A00 1400 2C01 C800 0100 0100"
                            "0000 06'FORUMA' 03'ANN' 7800");
    CWSList list;
    auto* record = new CTitleWSData;
    list.AddTail(record);
    record->m_bValid = TRUE;
    record->m_bMaximized = TRUE;
    record->m_rect = CRect(10, 20, 300, 200);
    record->m_bOpen = TRUE;
    record->m_strArea = "FORUMA";
    record->m_strRoom = "ANN";
    record->m_nRowHeight = 120;
    const Bytes stored = Store(list);
    EXPECT_EQ(stored, bytes) << FirstDifference(stored, bytes);

    CWSList loaded;
    Load(loaded, bytes);
    ASSERT_EQ(loaded.GetCount(), 1);
    auto* back = dynamic_cast<CTitleWSData*>(loaded.GetHead());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strArea, "FORUMA");
    EXPECT_EQ(back->m_strRoom, "ANN");
    EXPECT_EQ(back->m_nRowHeight, 120);
    EXPECT_EQ(back->m_rect, CRect(10, 20, 300, 200));
    EXPECT_TRUE(back->m_bMaximized);
    // Storing what was loaded and comparing the bytes covers the fields that are not compared one
    // by one above.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(TitleWSDataTest, AnyVersionLoadsTheHeightUnsignedAndTheOldMailRoomIsResolved)
{
    CQuilvexApp app;
    // The id has to be set before Load, because a room named MAIL in the area MAIL is replaced by
    // it while the record is read.
    app.OldTavixID = "ABC12345";
    CWSList loaded;
    Load(loaded, Hex("0100 FFFF 0000 0C00 'CTitleWSData'"
                     "0000 0000 0000 0000 0000 0000 0000 0000 0000 0100"
                     "0700 04'MAIL' 04'MAIL' FFFF"));
    ASSERT_EQ(loaded.GetCount(), 1);
    auto* back = dynamic_cast<CTitleWSData*>(loaded.GetHead());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strRoom, "ABC12345");
    // Read as a signed 16-bit number the height would be -1.
    EXPECT_EQ(back->m_nRowHeight, 65535);
}

// A stored name never opens a file outside the data folder.
TEST_F(TitleFrameTest, AReopenedRecordThatNamesAPlaceOutsideTheDataFolderOpensNothing)
{
    // What the names would reach if they were joined blindly.
    m_folder.MakeFolder("FORUMA");
    m_folder.MakeFolder("ROOM");
    // The files exist so that a blind join would find something: FORUMA, then ROOM\..\..\EVIL with
    // .IDX added, ends at this file. Without them a case could pass merely because there was
    // nothing to open.
    m_folder.Write("EVIL.IDX", "");
    m_folder.Write("ANN.AIX", "");
    m_folder.Write("FORUMA/ROOM.IDX", "");
    struct Case {
        const char* area;
        const char* room;
    } cases[] = {
        {"FORUMA", "ROOM\\..\\..\\EVIL"},
        {"FORUMA", "ROOM/../../EVIL"},
        {"FORUMA", "ROOM:EVIL"},
        {"..", "ANN"},
        {"FORUMA\\..", "ANN"},
        {"C:", "ANN"},
        {"KIOSA", "..\\..\\EVIL"},
        {"HP", "../ROOM"},
    };
    int refusals = 0;
    // The rule stays in force for all cases and answers each box with OK, so the count at the end
    // can be compared with the number of rows.
    m_boxes.OnTextPrefix(
        "",
        [&refusals](const MessageBoxRequest&) {
            ++refusals;
            return IDOK;
        },
        CMessageBoxResponder::Repeat::Always);
    for (const Case& c : cases) {
        CTitleWSData record;
        record.m_strArea = c.area;
        record.m_strRoom = c.room;
        // The record is used by itself, without a workspace list. After the pump there must be no
        // active window and no document in either template.
        record.Reopen();
        PumpPending();
        EXPECT_EQ(m_main->MDIGetActive(), nullptr) << c.area << " " << c.room;
        EXPECT_EQ(m_annTemplate->GetFirstDocPosition(), nullptr) << c.area << " " << c.room;
        EXPECT_EQ(m_treeTemplate->GetFirstDocPosition(), nullptr) << c.area << " " << c.room;
    }
    EXPECT_EQ(refusals, int(std::size(cases))) << "each refusal is told";
}

// ---- Start-up reopens a title window ----

class CTitleStartupApp : public CQuilvexApp {
protected:
    // A plain MDI frame takes the place of the application's own main window. If it cannot be
    // created, null tells start-up that there is no main window.
    CFrameWnd* CreateMainFrame() override
    {
        auto* frame = new CMDIFrameWnd; // deletes itself with its window
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return nullptr;
        return frame;
    }
    void StartHelper() override {}
};

TEST(TitleStartupTest, TheLastRunsAnnouncementWindowOpensAgainWithItsRecord)
{
    CTestFolder folder;
    ASSERT_TRUE(folder.MakeFolder("run"));
    ASSERT_TRUE(folder.MakeFolder("data"));
    // The runtime directory is moved into the test folder before any application object exists, so
    // nothing shared with other runs is used.
    CScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path("run").c_str());
    // The current directory belongs to the whole process. It is noted here and put back at the
    // end, so that a change made during start-up does not reach later tests.
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    const std::string data = folder.Path("data");
    CManualClock clock{1000, 1780000000};
    CScopedClock scopedClock{clock};
    {
        // The writer lives in a block of its own, so that it is gone before the application under
        // test is built. What passes between them is on disk.
        CQuilvexApp writer;
        SaveEarlierRun(writer, data);
        writer.m_pWorkspaceList = std::make_unique<CWSList>();
        auto* record = new CTitleWSData;
        record->m_strArea = "FORUMA";
        record->m_strRoom = "ANN";
        // 77 differs from the height of a new record, so finding it later proves that the record
        // was read. The open flag set next is what asks start-up to bring the window back.
        record->m_nRowHeight = 77;
        record->m_bOpen = TRUE;
        writer.m_pWorkspaceList->AddTail(record);
        ASSERT_TRUE(writer.m_pWorkspaceList->LoadSave(TRUE));
        // An empty announcement index of FORUMA.
        ASSERT_TRUE(folder.MakeFolder("data/FORUMA"));
        CAnnDoc index;
        const std::string path = folder.Path("data/FORUMA/ANN.AIX");
        // Nothing has been saved under this path yet. The document opens as an empty one, and
        // saving it writes an index in the document's own format.
        ASSERT_TRUE(index.OnOpenDocument(path.c_str()));
        ASSERT_TRUE(index.OnSaveDocument(path.c_str()));
    }

    {
        CTitleStartupApp app;
        app.m_strCmdLine = data.c_str();
        CMessageBoxResponder boxes;
        ASSERT_TRUE(app.InitInstance());
        auto* main = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(main, nullptr);
        auto* frame = dynamic_cast<CTitleFrame*>(main->MDIGetActive());
        ASSERT_NE(frame, nullptr);
        CTitleView* view = frame->GetTitlePane();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(dynamic_cast<CAnnDoc*>(view->GetDocument()), nullptr);
        auto* record = dynamic_cast<CTitleWSData*>(frame->GetWSData());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_strArea, "FORUMA");
        EXPECT_TRUE(record->m_bOpen);
        int current = 0, minimum = 0;
        frame->GetSplitter().GetRowInfo(0, current, minimum);
        EXPECT_EQ(current, 77);
        // One entry means that the reopened window took up the stored record and did not add a
        // second one for the same area.
        EXPECT_EQ(app.m_pWorkspaceList->GetCount(), 1);
        main->DestroyWindow();
        // The frame deleted itself along with its window, so the pointer is cleared before
        // ExitInstance can use it.
        app.m_pMainWnd = nullptr;
        MSG quit;
        // Closing the main window posts WM_QUIT. It is taken out of the queue here, as it would
        // otherwise end the message loop of a later test.
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app.ExitInstance();
    }
    std::filesystem::current_path(oldCwd);
}

} // namespace
