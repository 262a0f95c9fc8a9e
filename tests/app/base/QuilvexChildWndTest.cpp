// The MDI frame base: the placement of a workspace record on the first activation, the record
// kept current as the window moves, activates and closes, and the window limit.
#include "app/base/QuilvexChildWnd.h"

#include "tests/app/TestMainFrame.h"

namespace {

// Supplies workspace records on top of the application and main frame from the base fixture.
// Records sit in the application's list, whose front is the most recently active one.
class QuilvexChildWndTest : public AppWindowTest {
protected:
    // Appends the record at the tail, so a test that finds it at the head knows that opening or
    // activating the window moved it there. The tests never delete a record themselves; the list
    // holds it.
    CWSData* NewRecord(CRect rect, BOOL iconic = FALSE, BOOL counts = TRUE)
    {
        auto* record = new CWSData;
        record->m_bValid = TRUE;
        record->m_bIconic = iconic;
        record->m_rect = rect;
        record->m_bCountsTowardLimit = counts;
        m_app->m_pWorkspaceList->AddTail(record);
        return record;
    }
    CWSData* Head() const { return static_cast<CWSData*>(m_app->m_pWorkspaceList->GetHead()); }
};

TEST_F(QuilvexChildWndTest, TheFirstActivationPlacesTheFrameByItsRecord)
{
    const CRect saved(10, 20, 310, 220);
    const CRect area = ClientArea();
    // The size expected for a frame whose saved position is unusable. Multiplying before dividing
    // keeps the precision: a width of 401 gives 300.
    const CRect threeQuarters(0, 0, area.Width() * 3 / 4, area.Height() * 3 / 4);
    // A saved minimised state counts only while the workspace is being restored; opened later, the
    // same record gives a normal window. In the "comes back huge" case 65531 is -5 and 65831 is
    // 295, each plus 65536, as a negative coordinate reads after passing through 16 unsigned bits.
    // That rectangle is discarded for one at the origin with three quarters of the client area.
    struct Case {
        const char* what;
        BOOL restoring, mdiMaximized, iconic, hasRecord;
        CRect rect;
        BOOL expectIconic, expectZoomed;
        CRect expectNormal;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, TRUE, saved, FALSE, FALSE, saved},
        {"minimised last time, opened later", FALSE, FALSE, TRUE, TRUE, saved, FALSE, FALSE, saved},
        {"maximised windows", FALSE, TRUE, FALSE, TRUE, saved, FALSE, TRUE, saved},
        {"reopened minimised", TRUE, FALSE, TRUE, TRUE, saved, TRUE, FALSE, saved},
        {"reopened maximised", TRUE, TRUE, FALSE, TRUE, saved, FALSE, TRUE, saved},
        {"left below 0 comes back huge", FALSE, FALSE, FALSE, TRUE, CRect(65531, 20, 65831, 220), FALSE,
         FALSE, threeQuarters},
        {"without a record", FALSE, TRUE, FALSE, FALSE, saved, FALSE, TRUE, CRect()},
    };
    for (const Case& c : cases) {
        m_app->m_bRestoringWorkspace = c.restoring;
        m_app->MDIMaximized = c.mdiMaximized;
        // Opened without a record and before the frame under test, so that frame is never the only
        // MDI child.
        CTestChildFrame* behind = Open("behind");
        ASSERT_TRUE(behind);
        CWSData* record = c.hasRecord ? NewRecord(c.rect, c.iconic) : nullptr;
        CTestChildFrame* frame = Open("frame", record);
        ASSERT_TRUE(frame) << c.what;
        EXPECT_EQ(frame->IsIconic(), c.expectIconic) << c.what;
        EXPECT_EQ(frame->IsZoomed(), c.expectZoomed) << c.what;
        if (c.hasRecord) {
            // rcNormalPosition is the restored rectangle even while the window is minimised or
            // maximised, so one expected value serves those cases too. The case without a record
            // has no expected rectangle and skips this.
            WINDOWPLACEMENT placement;
            frame->GetWindowPlacement(&placement);
            EXPECT_EQ(CRect(placement.rcNormalPosition), c.expectNormal) << c.what;
        }
        // The application is shared by all cases, so its state is put back here. The windows close
        // before the list is emptied, because closing a frame still writes to its record.
        m_app->m_bRestoringWorkspace = FALSE;
        m_app->CloseAllDocuments(FALSE);
        m_app->m_pWorkspaceList->DeleteAll();
    }
}

TEST_F(QuilvexChildWndTest, TheRecordFollowsTheWindow)
{
    CWSData* record = NewRecord(CRect(10, 20, 310, 220));
    auto* other = new CWSData;
    // Put in front of the record, so that the check on the head below proves that opening the
    // window moved its record.
    m_app->m_pWorkspaceList->AddHead(other);
    CTestChildFrame* frame = Open("a", record);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(record->m_bOpen);
    EXPECT_EQ(record->m_pFrame, frame);
    EXPECT_EQ(Head(), record);
    // The window limit is asked for once the activation is over.
    ASSERT_EQ(m_app->m_Notifications.GetCount(), 1);
    const auto* queued = static_cast<CNotificationRecord*>(m_app->m_Notifications.GetHead());
    EXPECT_EQ(queued->m_nKind, kNotifyMainFrame);
    EXPECT_EQ(queued->m_wParam, kNotifyWindowLimit);

    // MoveWindow takes a width and a height, the record keeps edges: 40 + 200 = 240 and 50 + 100 =
    // 150.
    frame->MoveWindow(40, 50, 200, 100);
    EXPECT_EQ(record->m_rect, CRect(40, 50, 240, 150));
    EXPECT_FALSE(record->m_bMaximized);

    // Maximising while the program runs is remembered for the next windows; not during the reopen.
    m_app->m_bRestoringWorkspace = TRUE;
    m_main->MDIMaximize(frame);
    EXPECT_TRUE(record->m_bMaximized);
    EXPECT_FALSE(m_app->MDIMaximized);
    m_main->MDIRestore(frame);
    m_app->m_bRestoringWorkspace = FALSE;
    m_main->MDIMaximize(frame);
    EXPECT_TRUE(m_app->MDIMaximized);
    // From maximised, so two restores follow: the first only undoes the minimising, the second
    // brings back the normal size and clears the remembered MDIMaximized.
    frame->ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(record->m_bIconic);
    EXPECT_TRUE(record->m_bMaximized); // it restores to maximised
    m_main->MDIRestore(frame);         // back to maximised
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(m_app->MDIMaximized);
    m_main->MDIRestore(frame);
    EXPECT_FALSE(m_app->MDIMaximized);
    EXPECT_FALSE(record->m_bMaximized);
    // Still the rectangle from the MoveWindow above: maximising and minimising must not overwrite
    // the normal position with their own.
    EXPECT_EQ(record->m_rect, CRect(40, 50, 240, 150))
        << record->m_rect.left << "," << record->m_rect.top << "," << record->m_rect.right << ","
        << record->m_rect.bottom;

    // Activation brings the record to the front again.
    m_app->m_pWorkspaceList->MoveToFront(other);
    CTestChildFrame* second = Open("b");
    ASSERT_TRUE(second);
    frame->MDIActivate();
    EXPECT_EQ(Head(), record);

    // The frame is gone after this, so only the record may be looked at; it stays in the list,
    // marked closed and with its frame pointer cleared.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(record->m_bOpen);
    EXPECT_EQ(record->m_pFrame, nullptr);
}

TEST_F(QuilvexChildWndTest, UpdateActiveDocumentReachesTheViews)
{
    CTestChildFrame* frame = Open("a");
    ASSERT_TRUE(frame);
    auto* view = static_cast<CTestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Opening the window may already have updated the view, so the test compares with a count
    // taken beforehand.
    const int before = view->m_nUpdates;
    frame->UpdateActiveDocument();
    EXPECT_EQ(view->m_nUpdates, before + 1);
}

TEST_F(QuilvexChildWndTest, TheWindowLimitClosesTheLeastRecentlyUsed)
{
    m_app->MaxWindows = 3;
    // The last argument keeps this window out of the count. It is opened first and not activated
    // again, so it would be the first to go if it were counted.
    CWSData* uncounted = NewRecord(CRect(0, 0, 100, 100), FALSE, FALSE);
    CTestChildFrame* keep = Open("uncounted", uncounted);
    // Window handles rather than frame pointers: IsWindow can be asked about a handle whose window
    // has closed, while the pointer to a closed frame can no longer be used.
    std::vector<HWND> counted;
    for (const char* name : {"a", "b", "c"}) {
        CTestChildFrame* frame = Open(name, NewRecord(CRect(0, 0, 100, 100)));
        ASSERT_TRUE(frame);
        counted.push_back(frame->m_hWnd);
    }
    ASSERT_TRUE(keep);
    // The limit is applied at idle time. Three counted windows with a maximum of 3 leave nothing
    // to close, although four windows are open in all.
    m_app->OnIdle(0);
    for (HWND frame : counted)
        EXPECT_TRUE(IsWindow(frame));

    // Switching between open windows closes nothing.
    static_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(counted[0]))->MDIActivate();
    m_app->OnIdle(0);
    for (HWND frame : counted)
        EXPECT_TRUE(IsWindow(frame));

    // A fourth counted window: "b" was used least recently ("a" was activated after it).
    CTestChildFrame* d = Open("d", NewRecord(CRect(0, 0, 100, 100)));
    ASSERT_TRUE(d);
    // Opening the fourth window does not close "b" at once; that waits for the OnIdle call below.
    EXPECT_TRUE(IsWindow(counted[1]));
    // A key press waiting in the queue when the limit closes a window. The last check finds no
    // keyboard message left, so it was thrown away and not delivered to the window that is active
    // afterwards.
    PostMessage(d->m_hWnd, WM_KEYDOWN, 'X', 0);
    m_app->OnIdle(0);
    EXPECT_TRUE(IsWindow(counted[0]));
    EXPECT_FALSE(IsWindow(counted[1]));
    EXPECT_TRUE(IsWindow(counted[2]));
    EXPECT_TRUE(IsWindow(d->m_hWnd));
    EXPECT_TRUE(IsWindow(keep->m_hWnd));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)); // typing dropped
}

} // namespace
