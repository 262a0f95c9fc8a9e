// The terminal window as the program opens it: document, frame and view from one template in an
// MDI main window; the document reaches the frame's bars through its window link, and a closed
// connection closes the window from the view's timer.
#include "comm/TerminalFrame.h"

#include "app/QuilvexApp.h"
#include "comm/BPlus.h"
#include "comm/TerminalView.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/comm/support/MemoryLine.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplateId = 29102;

class TerminalFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_previousHandler = SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        m_template = new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(CTerminalDoc),
                                           RUNTIME_CLASS(CTerminalFrame), RUNTIME_CLASS(CTerminalView));
        m_app.AddDocTemplate(m_template);
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->LoadFrame(kTemplateId, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 800, 600);
        m_main->ShowWindow(SW_SHOW);
        m_doc = static_cast<CTerminalDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        PumpPending();
    }
    void TearDown() override
    {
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
    PumpFor(CTerminalView::kPollMs);
    ASSERT_NE(m_app.m_pTerminalFrame, nullptr);
    line->HangUp();
    PumpFor(3 * CTerminalView::kPollMs);
    EXPECT_EQ(m_app.m_pTerminalFrame, nullptr);
    EXPECT_EQ(m_app.m_pTerminalView, nullptr);
    EXPECT_EQ(m_app.m_pTerminalDoc, nullptr);
}

} // namespace
