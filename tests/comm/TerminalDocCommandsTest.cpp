// The terminal document's commands: disconnect, abort, close, the panes, typed text and uploads.
#include "comm/BPlus.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"
#include <cstring>

namespace {

// Keeps what an update handler sets, so that a test can read it. The pane starts disabled, so a
// TRUE shows that the handler really called Enable.
class CTextCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    // The parameter hides the member of the same name, hence the this.
    void SetText(LPCTSTR text) override { this->text = text; }
    BOOL enabled = FALSE;
    std::string text;
};

// A line whose disconnect procedure can be held pending.
class CUnsettledLine : public CMemoryLine {
public:
    void SetSettled(BOOL settled) { m_bSettled = settled; }
};

HGLOBAL MakeTextBlock(const std::string& text)
{
    // One byte more than the text, so that the terminating zero is copied too. The memory is
    // moveable: the handle has to be locked to get an address.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

} // namespace

using TerminalDocCommandsTest = TerminalDocFixture;

TEST_F(TerminalDocCommandsTest, DisconnectIsRefusedWhileTheLineIsNotSettled)
{
    // Put into the document's slot by hand, because the test needs the derived type to hold the
    // procedure pending.
    auto* line = new CUnsettledLine;
    *m_doc->GetLineSlot() = line;
    StartRecorder();
    line->SetSettled(FALSE);
    m_doc->OnDisconnect();
    // The question comes first and the refusal after it. A refused disconnect changes nothing: run
    // and line both stay.
    EXPECT_EQ(m_messages, (std::vector<UINT>{IDS_10017, IDS_10430}));
    EXPECT_NE(m_doc->GetAutoPilot(), nullptr);
    EXPECT_TRUE(line->IsConnected());

    line->SetSettled(TRUE);
    m_doc->OnDisconnect();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_FALSE(line->IsConnected());
    EXPECT_NE(ErrorLogText().find(LoadStringResource(IDS_10245)), std::string::npos);
}

TEST_F(TerminalDocCommandsTest, AbortingTheAutoPilotKeepsTheLine)
{
    CMemoryLine* line = AttachLine();
    StartRecorder();
    m_doc->OnAbortAutoPilot();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_TRUE(line->IsConnected());
    // This entry is what a real disconnect writes, so its absence tells an abort from a
    // disconnect.
    EXPECT_EQ(ErrorLogText().find(LoadStringResource(IDS_10245)), std::string::npos);
}

TEST_F(TerminalDocCommandsTest, ClosingWhileConnectedAsks)
{
    CMemoryLine* line = AttachLine();
    // The answer given to the document's question. No must leave the line up and stop the close;
    // yes hangs up and lets it go on. Each call asks once.
    m_answer = IDNO;
    EXPECT_FALSE(m_doc->SaveModified());
    EXPECT_TRUE(line->IsConnected());
    m_answer = IDYES;
    EXPECT_TRUE(m_doc->SaveModified());
    EXPECT_FALSE(line->IsConnected());
    EXPECT_EQ(m_messages, (std::vector<UINT>{IDS_10017, IDS_10017}));
}

TEST_F(TerminalDocCommandsTest, ConnectTimePaneWithoutALine)
{
    CTextCmdUI ui;
    m_doc->OnUpdateConnectTime(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, "000'00\"");
}

TEST_F(TerminalDocCommandsTest, TypedTextNeedsALineAndNoRun)
{
    const BYTE text[] = {'x'};
    // Three attempts: without a line, with one, and with a run in progress. Only the second may
    // write, so a single "x" is found at the end.
    EXPECT_FALSE(m_doc->SendText(text, 1));
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10431});
    CMemoryLine* line = AttachLine();
    EXPECT_TRUE(m_doc->SendText(text, 1));
    StartRecorder();
    EXPECT_FALSE(m_doc->SendText(text, 1));
    EXPECT_EQ(line->TakeWritten(), "x");
}

TEST_F(TerminalDocCommandsTest, ClipboardTextGoesOutLineByLineAheadOfTheEcho)
{
    m_app.FlyingTextUp = 2;
    CMemoryLine* line = AttachLine();
    // Mixed line ends on purpose: CR LF and a lone LF both go out as one CR.
    m_doc->SendClipboardText(MakeTextBlock("one\r\ntwo\nthree\nfour\r\n"));
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10202});
    // One line an event, up to two ahead of the echo: three before the first echo comes.
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(line->TakeWritten(), "one\rtwo\rthree\r");
    // One echo frees one place, so just "four" follows. TakeWritten hands out only what was
    // written since the last call.
    line->Feed("one\r\n");
    Pump();
    Pump();
    EXPECT_EQ(line->TakeWritten(), "four\r");
    // These echoes leave "four" outstanding, so the run must still be there; it ends when the last
    // line has been echoed, not when it has been sent.
    line->Feed("two\r\nthree\r\n");
    Pump();
    ASSERT_NE(m_doc->GetAutoPilot(), nullptr);
    line->Feed("four\r\n");
    Pump();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(m_doc->GetBusyCount(), 0);
}

TEST_F(TerminalDocCommandsTest, DeclinedOrLinelessClipboardSendsNothing)
{
    // The question is asked before the line is looked for: the second call is answered yes and
    // still sends nothing, and both calls leave the same message.
    m_answer = IDNO;
    m_doc->SendClipboardText(MakeTextBlock("x"));
    m_answer = IDYES;
    m_doc->SendClipboardText(MakeTextBlock("x"));
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(m_messages, (std::vector<UINT>{IDS_10202, IDS_10202}));
}

TEST_F(TerminalDocCommandsTest, SendsTheChosenTextFile)
{
    m_folder.Write("UP.TXT", "alpha\r\nbeta\r\n");
    CMemoryLine* line = AttachLine();
    CCommonDialogResponder responder;
    std::string title;
    responder.On(CommonDialogKind::FileOpen, "", [&](CommonDialogRequest& request) {
        title = request.title;
        request.path = m_folder.Path("UP.TXT");
        return true;
    });
    m_doc->OnSendTextFile();
    EXPECT_EQ(title, LoadStringResource(IDS_10073));
    Pump();
    line->Feed("alpha\r\n");
    Pump();
    // Taken once at the end, so this checks the text and its order, not how far the upload ran
    // ahead of the echo.
    EXPECT_EQ(line->TakeWritten(), "alpha\rbeta\r");
}

TEST_F(TerminalDocCommandsTest, TransferAbortOnlyAsksTheEngine)
{
    CMemoryLine* line = AttachLine();
    // An armed engine starts on the pump after the ENQ, without the wait for quiet.
    m_doc->ArmBPlus(CBPlus::armReceive, "A.TXT");
    line->Feed("\x05");
    Pump();
    Pump();
    ASSERT_TRUE(m_doc->IsBPlusRunning());
    m_doc->OnAbortTransfer();
    // The abort only sets a flag; the engine is still running when OnAbortTransfer returns.
    EXPECT_TRUE(m_doc->GetBPlus()->m_bAbortRequested);
    EXPECT_TRUE(m_doc->IsBPlusRunning());
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10081});
}
