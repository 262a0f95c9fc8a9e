// The terminal document's runs as the program's windows show them: the main frame's automatic
// title while the terminal is busy, the autopilot-end sound, and the selector windows refreshed
// when a run stops.
#include "app/MainFrame.h"
#include "browser/BBSSelectFrame.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CView.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/NullDocument.h"
#include "tests/support/TerminalDocFixture.h"

// A selector's view that counts its updates.
class CCountingSelectorView : public CView {
    DECLARE_DYNCREATE(CCountingSelectorView)
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++s_nUpdates; }
    // Static because the document template creates the view, so the test has no pointer to it. It
    // isn't reset, so tests compare it with an earlier reading.
    static inline int s_nUpdates = 0;
};

IMPLEMENT_DYNCREATE(CCountingSelectorView, CView)
IMPLEMENT_DYNAMIC(CRecordingAP, CAutoPilot)

namespace {

class TerminalRunServicesTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        // With the sound switched on and no wave file named, the end of a run is expected as a
        // plain beep, which the headless backend records.
        m_app.BeepOnAPEnd = 1;
        m_app.WaveFileAPEnd.Empty();
        HeadlessBackend().ClearBeeps();
        m_frame = new CMainFrame; // deletes itself with its window
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app.m_pMainWnd = m_frame;
        m_frame->ShowFrame(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        // The document goes while the main frame still exists, since its busy state shows in that
        // frame's title.
        m_doc.reset();
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        DiscardPendingMessages();
    }
    // Title reads the text of the window itself, which can have the active child's name added.
    // BaseTitle reads the frame's own title without that addition.
    std::string Title() const { return WindowText(m_frame->m_hWnd).str(); }
    std::string BaseTitle() const { return m_frame->GetTitle().str(); }

    CMainFrame* m_frame = nullptr;
};

TEST_F(TerminalRunServicesTest, TheMainFrameSaysAutomaticWhileTheTerminalIsBusy)
{
    EXPECT_EQ(Title(), "Quilvex");
    m_doc->BeginBusy();
    EXPECT_EQ(Title(), "Quilvex [自動]");
    // Busy calls nest: two begins and one end leave one open, so the title changes back only at
    // the second EndBusy.
    m_doc->BeginBusy();
    m_doc->EndBusy();
    EXPECT_EQ(Title(), "Quilvex [自動]") << "still busy once";
    m_doc->EndBusy();
    EXPECT_EQ(Title(), "Quilvex");
}

TEST_F(TerminalRunServicesTest, ARunThatEndsSoundsAndRefreshesTheSelectors)
{
    auto* selectors =
        new CMultiDocTemplate(IDS_10332, RUNTIME_CLASS(CNullDocument), RUNTIME_CLASS(CBBSSelectFrame),
                              RUNTIME_CLASS(CCountingSelectorView));
    m_app.AddDocTemplate(selectors);
    ASSERT_NE(selectors->OpenDocumentFile(nullptr), nullptr);
    PumpPending();
    ASSERT_NE(m_app.m_pBBSSelectFrame, nullptr);

    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    EXPECT_EQ(BaseTitle(), "Quilvex [自動]") << "the selector's name follows";
    // The run goes on until the latest event is exactly "end", so the line "working" leaves it
    // running.
    ap->onStep = [](CRecordingAP& self) { return self.events.back().text == "end" ? AP_DONE : AP_RUNNING; };
    // Read after the selector has opened, because a view is updated once when it is first shown
    // and that must not count.
    const int before = CCountingSelectorView::s_nUpdates;
    line->Feed("working\n");
    Pump();
    // A step that doesn't end the run must neither beep nor refresh the selector.
    EXPECT_TRUE(HeadlessBackend().Beeps().empty());
    EXPECT_EQ(CCountingSelectorView::s_nUpdates, before);
    line->Feed("end\n");
    Pump();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(HeadlessBackend().Beeps(), std::vector<UINT>{MB_ICONASTERISK});
    // One refresh for the whole run, not one for each line received.
    EXPECT_EQ(CCountingSelectorView::s_nUpdates, before + 1);
    EXPECT_EQ(BaseTitle(), "Quilvex");
}

} // namespace
