// The terminal window as the program opens it: document, frame and view from one template in an
// MDI main window; the document reaches the frame's bars through its window link, and a closed
// connection closes the window from the view's timer.
#include "comm/TerminalFrame.h"

#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "comm/BPlus.h"
#include "comm/TerminalView.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/MemoryLine.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The document template and the main window's LoadFrame both take this id, so both look up their
// resources under the same number.
constexpr UINT kTemplateId = 29102;

// A menu item's update as the menu asks it, keeping whether it was enabled.
class CEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    // Starts at -1, which equals neither TRUE nor FALSE, so an update that never calls Enable
    // fails the comparison instead of passing for a greyed item.
    BOOL m_bEnabled = -1;
};

// Builds the window anew for each test. Members are destroyed in reverse order of declaration, so
// the app goes first and the clock and the data folder are still there while it is torn down; keep
// m_app below them.
class TerminalFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        // Any message box is answered with OK at once; a real modal box would stop the run until
        // somebody clicked it.
        m_previousHandler = SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        m_template = new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(CTerminalDoc),
                                           RUNTIME_CLASS(CTerminalFrame), RUNTIME_CLASS(CTerminalView));
        m_app.AddDocTemplate(m_template);
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->LoadFrame(kTemplateId, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 800, 600);
        m_main->ShowWindow(SW_SHOW);
        // A null path asks the template for a new, empty document, and frame and view are created
        // with it. The cast holds because the template was built with CTerminalDoc as its document
        // class.
        m_doc = static_cast<CTerminalDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        PumpPending();
    }
    void TearDown() override
    {
        // A failed assertion in SetUp can leave m_pMainWnd unset, hence the check. SendMessage
        // returns only after the close has been handled, so what is discarded next is left over
        // from it. The message box handler is restored last, which keeps a box raised while
        // closing answered.
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        DiscardPendingMessages();
        SetMessageBoxHandler(m_previousHandler);
    }

    CTestFolder m_folder;
    CManualClock m_clock{100000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
    MessageBoxHandler m_previousHandler;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CTerminalDoc* m_doc = nullptr;
};

// The File menu's two tools, the journal import and the code conversion, are greyed while the
// terminal is busy.
TEST_F(TerminalFrameTest, FileToolsAreGreyedWhileTheTerminalIsBusy)
{
    for (UINT id : {UINT(IDM_IMPORT_JOURNAL), UINT(IDM_CONVERT_TEXT_FILES)}) {
        SCOPED_TRACE(id);
        for (bool busy : {false, true}) {
            // Each id is asked first idle and then busy. EndBusy at the end of the busy pass
            // balances BeginBusy, so the second id starts from an idle document again.
            if (busy)
                m_doc->BeginBusy();
            CEnableRecorder ui;
            ui.m_nID = id;
            // The question goes to the main window, as it would from the menu. FALSE means an item
            // without a handler is not disabled automatically: the recorder would stay at -1 and
            // the test would fail, where TRUE could make it look properly greyed.
            ui.DoUpdate(m_main, FALSE);
            EXPECT_EQ(ui.m_bEnabled, busy ? FALSE : TRUE);
            if (busy)
                m_doc->EndBusy();
        }
    }
}

TEST_F(TerminalFrameTest, TheWindowRegistersItselfAndCarriesTheDocumentsBars)
{
    CTerminalFrame* frame = m_app.m_pTerminalFrame;
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(m_app.m_pTerminalView, nullptr);
    EXPECT_EQ(frame->GetTerminalView(), m_app.m_pTerminalView);
    EXPECT_EQ(m_app.m_pTerminalView->GetDocument(), m_doc);

    CStatusBar* transfer = frame->GetTransferBar();
    CStatusBar& status = frame->GetStatusLine();
    EXPECT_FALSE(transfer->IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_EQ(transfer->GetPaneText(1), "999.9%"); // the sample texts size the panes
    // The two bars exclude each other: showing the transfer bar has to hide the status line, and
    // hiding it has to bring the status line back. Both are checked after each call, so a change
    // to one side alone is noticed.
    frame->ShowTransferBar(TRUE);
    EXPECT_TRUE(transfer->IsWindowVisible());
    EXPECT_FALSE(status.IsWindowVisible());
    frame->ShowTransferBar(FALSE);
    EXPECT_FALSE(transfer->IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());

    frame->SetStatusLine("COM1 9600bps");
    EXPECT_EQ(status.GetPaneText(0), "COM1 9600bps");
}

TEST_F(TerminalFrameTest, ATransferShowsTheTransferBarWhileItRuns)
{
    CTerminalFrame* frame = m_app.m_pTerminalFrame;
    ASSERT_NE(frame, nullptr);
    CMemoryLine line;
    // The engine receives the frame and its bar directly. The test never calls ShowTransferBar, so
    // the change in visibility has to come from Start and End.
    CBPlus engine(frame, frame->GetTransferBar());
    engine.Start(&line, 0, FALSE, 0, "");
    EXPECT_TRUE(frame->GetTransferBar()->IsWindowVisible());
    engine.End();
    EXPECT_FALSE(frame->GetTransferBar()->IsWindowVisible());
}

TEST_F(TerminalFrameTest, TheFirstActivationAttachesTheTerminalRecord)
{
    CWSList& list = *m_app.m_pWorkspaceList;
    ASSERT_EQ(list.GetCount(), 1);
    auto* record = static_cast<CWSData*>(list.GetHead());
    ASSERT_TRUE(record->IsKindOf(RUNTIME_CLASS(CTerminalWSData)));
    EXPECT_EQ(record->m_pFrame, m_app.m_pTerminalFrame);
    EXPECT_TRUE(record->m_bOpen);
    EXPECT_FALSE(record->m_bCountsTowardLimit);
    // The lookup has to return the record that is already listed. Counting again afterwards shows
    // that it did not add a second one.
    EXPECT_EQ(FindTerminalWSData(), record);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(TerminalWSDataTest, RecordBytesRoundTrip)
{
    CQuilvexApp app;
    const Bytes bytes = Hex("0100 FFFF 0000 0F00 'CTerminalWSData'"
                            "0000 0100 0000 0000 0A00 1400 2C01 C800 0100 0000"
                            "0000 6400");
    CWSList list;
    auto* record = new CTerminalWSData;
    list.AddTail(record);
    record->m_bValid = TRUE;
    record->m_rect = CRect(10, 20, 300, 200);
    record->m_bOpen = TRUE;
    const Bytes stored = Store(list);
    EXPECT_EQ(stored, bytes) << FirstDifference(stored, bytes);

    Bytes kept = bytes;
    // The second byte from the end is the low half of the last 16-bit word, so 64 00 becomes 07
    // 00, which loads as 7. A loader that put the usual value back would fail here.
    kept[kept.size() - 2] = 0x07; // a value other than the one written is kept as read
    CWSList loaded;
    Load(loaded, kept);
    ASSERT_EQ(loaded.GetCount(), 1);
    auto* back = static_cast<CTerminalWSData*>(loaded.GetHead());
    ASSERT_TRUE(back->IsKindOf(RUNTIME_CLASS(CTerminalWSData)));
    EXPECT_EQ(back->m_wValue, 7);
    EXPECT_EQ(back->m_rect, CRect(10, 20, 300, 200));
    EXPECT_FALSE(back->m_bCountsTowardLimit);
}

TEST_F(TerminalFrameTest, AClosedConnectionClosesTheWindowFromTheViewsTimer)
{
    m_app.CloseTerminalWindow = TRUE;
    auto* line = new CMemoryLine;
    *m_doc->GetLineSlot() = line;
    // One poll with a live line must leave the window open; otherwise the closing below could not
    // be put down to the hang-up.
    PumpFor(CTerminalView::kPollMs);
    ASSERT_NE(m_app.m_pTerminalFrame, nullptr);
    line->HangUp();
    // Several periods are allowed because the timer has to notice the hang-up first and the
    // window's own destruction follows through messages. The pointers are read from the app again,
    // since the objects they named are gone.
    PumpFor(3 * CTerminalView::kPollMs);
    EXPECT_EQ(m_app.m_pTerminalFrame, nullptr);
    EXPECT_EQ(m_app.m_pTerminalView, nullptr);
    EXPECT_EQ(m_app.m_pTerminalDoc, nullptr);
}

// The one-line mode as a person uses it: a line typed in the send bar goes to the host with
// Enter, Up scrolls the terminal back, the history offers what was sent.
class TerminalSendBarTest : public TerminalFrameTest {
protected:
    void SetUp() override
    {
        RegisterInternalNotification(); // start-up does this first
        TerminalFrameTest::SetUp();
        m_frame = m_app.m_pTerminalFrame;
        ASSERT_NE(m_frame, nullptr);
        m_line = new CMemoryLine;
        *m_doc->GetLineSlot() = m_line;
        // The command toggles the mode, so it is put to off first; whatever value the app started
        // with, the command then switches it on.
        m_app.OneLineMode = FALSE;
        m_frame->SendMessage(WM_COMMAND, CTerminalFrame::kCmdOneLineMode);
        PumpFor(CTerminalView::kPollMs);
    }
    // Types into whichever window has the focus, so the send bar's edit must hold it on entry. The
    // pump gives the view's timer one period before the caller looks at the line or the history.
    void Send(const char* text)
    {
        TypeKeys(text);
        PressKey(VK_RETURN);
        PumpFor(CTerminalView::kPollMs);
    }
    HWND Input() { return m_frame->GetSendBar().m_input.m_hWnd; }
    // Copies the list from index 0 down, so the newest line comes first in the result.
    std::vector<std::string> History()
    {
        std::vector<std::string> entries;
        CKeyListBox& list = m_frame->GetHistoryList();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            entries.push_back(text.GetString());
        }
        return entries;
    }

    CTerminalFrame* m_frame = nullptr;
    CMemoryLine* m_line = nullptr;
};

TEST_F(TerminalSendBarTest, EnterSendsTheLineAndKeepsItFirstInTheHistory)
{
    EXPECT_TRUE(m_app.OneLineMode);
    EXPECT_TRUE(m_frame->GetSendBar().IsWindowVisible());
    EXPECT_EQ(::GetFocus(), Input());
    Send("LOG");
    EXPECT_EQ(m_line->TakeWritten(), "LOG\r");
    EXPECT_EQ(WindowText(Input()), "");
    // With "LOG" already stored, L29 fills the list to 30 entries and L30 is the first line that
    // has to push one out.
    for (int i = 1; i <= 30; ++i)
        Send(("L" + std::to_string(i)).c_str());
    std::vector<std::string> history = History();
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.front(), "L30");
    EXPECT_EQ(history.back(), "L1"); // the 31st line pushed "LOG" out

    m_frame->SendMessage(WM_COMMAND, CTerminalFrame::kCmdOneLineMode);
    EXPECT_FALSE(m_app.OneLineMode);
    EXPECT_FALSE(m_frame->GetSendBar().IsWindowVisible());
}

TEST_F(TerminalSendBarTest, ARefusedSendKeepsTheText)
{
    m_line->HangUp();
    PumpFor(CTerminalView::kPollMs);
    *m_doc->GetLineSlot() = nullptr;
    TypeKeys("BYE");
    PressKey(VK_RETURN);
    PumpPending();
    EXPECT_EQ(WindowText(Input()), "BYE");
    // A line enters the history only once it has been sent; a refused one stays in the edit, where
    // it can be sent again.
    EXPECT_TRUE(History().empty());
}

TEST_F(TerminalSendBarTest, UpScrollsBackAndTheLatestLineButtonReturns)
{
    PressKey(VK_UP);
    PumpPending();
    CTerminalView* view = m_frame->GetTerminalView();
    EXPECT_FALSE(view->IsFollowing());
    EXPECT_FALSE(m_frame->GetSendBar().IsWindowVisible());
    EXPECT_TRUE(m_frame->GetLatestLineBar().IsWindowVisible());
    Click(m_frame->GetLatestLineBar().m_hWnd, CTerminalFrame::kLatestLineButtonId);
    PumpPending();
    EXPECT_TRUE(view->IsFollowing());
    EXPECT_TRUE(m_frame->GetSendBar().IsWindowVisible());
    EXPECT_FALSE(m_frame->GetLatestLineBar().IsWindowVisible());
    EXPECT_EQ(::GetFocus(), Input());
}

TEST_F(TerminalSendBarTest, TheHistoryGivesItsChoiceOnlyWhenTakenAsPersonWould)
{
    // After these two sends the list holds "TWO" at index 0 and "ONE" at index 1. The cases below
    // rely on that order.
    Send("ONE");
    Send("TWO");
    struct Case {
        UINT closingKey; // 0: a click on the entry
        const char* expected;
    } cases[] = {
        {VK_ESCAPE, "draft"},
        {VK_RETURN, "ONE"},
        {0, "TWO"},
    };
    for (const Case& c : cases) {
        m_frame->GetSendBar().m_input.SetWindowText("draft");
        PressKey(VK_DOWN);
        PumpPending();
        CKeyListBox& list = m_frame->GetHistoryList();
        ASSERT_TRUE(list.IsWindowVisible());
        ASSERT_EQ(::GetFocus(), list.m_hWnd);
        if (c.closingKey != 0) {
            // Both key cases select "ONE" first. Escape must still leave "draft" in the edit,
            // which shows that moving the selection alone does not take an entry; Enter with the
            // same selection does.
            list.SetCurSel(1);
            PressKey(c.closingKey);
        } else {
            // Half the item height lands in the middle of the first row whatever the font size.
            const int itemHeight = int(list.SendMessage(LB_GETITEMHEIGHT, 0, 0));
            Click(list.m_hWnd, CPoint(5, itemHeight / 2)); // the first entry
        }
        PumpPending();
        EXPECT_FALSE(list.IsWindowVisible()) << c.expected;
        EXPECT_EQ(WindowText(Input()), c.expected);
        EXPECT_EQ(::GetFocus(), Input());
    }
}

TEST_F(TerminalSendBarTest, TheHistoryOpensAboveTheEditWithoutRoomBelow)
{
    CKeyListBox& list = m_frame->GetHistoryList();
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int top, bottom;
        bool above;
    } cases[] = {{100, 120, false}, {screenHeight - 30, screenHeight - 10, true}};
    for (const Case& c : cases) {
        list.ShowAt(CRect(10, c.top, 200, c.bottom));
        CRect placed;
        list.GetWindowRect(&placed);
        // Below the edit, the list's top meets the edit's bottom, 120 in the first case. In the
        // second only 10 pixels are left under the edit, so the list's bottom meets the edit's top
        // and its own height is subtracted.
        EXPECT_EQ(placed.top, c.above ? c.top - placed.Height() : c.bottom);
        list.ShowWindow(SW_HIDE);
    }
}

} // namespace
