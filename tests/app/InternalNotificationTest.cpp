// The internal notification: queued notifications delivered from idle time in order (kind 0 to
// every MDI child through the main frame, kind 1 to the main frame), the synchronous ways of
// sending, and the running-copy probe.
#include "core/InternalNotification.h"

#include "tests/app/TestMainFrame.h"

namespace {

using Received = std::vector<ReceivedNotification>;

// Drives the notification routes against a main frame and MDI children that record what they hear
// in one shared list, which the tests clear once their windows are open. Queued notifications sit
// in the application's list until OnIdle drains it, called directly or reached through the message
// loop. Synchronous sends are recorded before the call returns and hand back the window's answer.
// The expected lists therefore check order as well as delivery.
class InternalNotificationTest : public AppWindowTest {};

TEST_F(InternalNotificationTest, TheMessageIsRegisteredUnderItsName)
{
    // RegisterWindowMessage gives values from 0xC000 up and the same value for the same string, so
    // separate programs agree on the number without sharing a constant.
    EXPECT_GE(g_nInternalNotification, 0xC000u);
    EXPECT_EQ(g_nInternalNotification, RegisterWindowMessage("QUILVEXINTERNALNOTIFICATION"));
    EXPECT_NE(kQuilvexIdentity, kQuilvexYIdentity);
    // Zero is also what a window that doesn't know the message answers, so an identity of 0 would
    // make any window pass for a running copy.
    EXPECT_NE(kQuilvexIdentity, 0);
    EXPECT_NE(kQuilvexYIdentity, 0);
}

TEST_F(InternalNotificationTest, QueuedNotificationsWaitForIdleAndArriveInOrder)
{
    CTestChildFrame* a = Open("a");
    CTestChildFrame* b = Open("b");
    ASSERT_TRUE(a && b);
    ReceivedNotifications().clear();

    m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyRepaintTitles, 0);
    m_app->PostNotification(kNotifyMainFrame, g_nInternalNotification, kNotifyStartAutoAccess, 0);
    m_app->PostNotification(7, g_nInternalNotification, kNotifyBrowseMode, 0); // no such kind: dropped
    m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyTitleHScroll, 1);
    EXPECT_TRUE(ReceivedNotifications().empty());
    // The unknown kind 7 is counted too: it is accepted when posted and dropped only on delivery.
    EXPECT_EQ(m_app->m_Notifications.GetCount(), 4);

    // One pass empties the whole queue. The four entries give five records: two broadcasts heard
    // by two children each, one for the main frame and none for kind 7. Within a broadcast b,
    // opened last, comes before a.
    m_app->OnIdle(0);
    EXPECT_EQ(ReceivedNotifications(), (Received{{"b", kNotifyRepaintTitles, 0},
                                                 {"a", kNotifyRepaintTitles, 0},
                                                 {"main", kNotifyStartAutoAccess, 0},
                                                 {"b", kNotifyTitleHScroll, 1},
                                                 {"a", kNotifyTitleHScroll, 1}}));
    EXPECT_TRUE(m_app->m_Notifications.IsEmpty());
}

TEST_F(InternalNotificationTest, WhatAHandlerQueuesComesInTheSamePassAfterTheRest)
{
    CTestChildFrame* a = Open("a");
    ASSERT_TRUE(a);
    bool nested = false;
    a->m_onNotification = [&](WPARAM code) {
        // The broadcast queued below comes back to this same window. Without this check it would
        // queue another one each time, and the pass would not end.
        if (code != kNotifyDoneMarks)
            return;
        m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyRepaintTitles, 0);
        // A loop of the handler's own reaches idle time again: nothing may be delivered inside it.
        const size_t before = ReceivedNotifications().size();
        // Two entries are waiting at this point, kNotifyStartAutoAccess and the new
        // kNotifyRepaintTitles, so a nested delivery would show as a longer list.
        m_app->OnIdle(0);
        nested = ReceivedNotifications().size() != before;
    };
    ReceivedNotifications().clear();
    m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyDoneMarks, 0);
    m_app->PostNotification(kNotifyMainFrame, g_nInternalNotification, kNotifyStartAutoAccess, 0);
    m_app->OnIdle(0);
    EXPECT_FALSE(nested);
    // The queue starts as done marks, auto access. The handler appends repaint titles behind them
    // while the first is being delivered, so it comes third, still within the single outer OnIdle.
    EXPECT_EQ(ReceivedNotifications(), (Received{{"a", kNotifyDoneMarks, 0},
                                                 {"main", kNotifyStartAutoAccess, 0},
                                                 {"a", kNotifyRepaintTitles, 0}}));
    EXPECT_TRUE(m_app->m_Notifications.IsEmpty());
}

TEST_F(InternalNotificationTest, TheMessageLoopDeliversAndAnExitingApplicationDoesNot)
{
    ASSERT_TRUE(Open("a"));
    ReceivedNotifications().clear();
    m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
    PumpPending();
    EXPECT_EQ(ReceivedNotifications(), (Received{{"a", kNotifyIconArray, 0}}));

    m_app->m_bExiting = TRUE;
    m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
    // FALSE tells the message loop that no more idle calls are wanted. The one record counted next
    // is the delivery made before the flag was set.
    EXPECT_FALSE(m_app->OnIdle(0));
    EXPECT_EQ(ReceivedNotifications().size(), 1u);
    m_app->m_bExiting = FALSE;
}

TEST_F(InternalNotificationTest, SynchronousWaysReachTheirWindowsAtOnce)
{
    CTestChildFrame* a = Open("a");
    CTestChildFrame* b = Open("b");
    ASSERT_TRUE(a && b);
    // Only a is given an answer for this code, so the same send yields 1 from a and 0 from b.
    a->m_answers = {{kNotifyHideEncodedText, 1}};
    ReceivedNotifications().clear();

    SendNotificationToAllChildren(kNotifyAreaNames);
    EXPECT_EQ(SendNotificationToMainFrame(kNotifyWalkRun, 1), 0);
    EXPECT_EQ(SendNotification(a->m_hWnd, kNotifyHideEncodedText), 1);
    // A code no window handles answers 0.
    EXPECT_EQ(SendNotification(b->m_hWnd, kNotifyHideEncodedText), 0);
    EXPECT_EQ(SendNotification(b->m_hWnd, 99), 0);
    // Nothing was pumped and OnIdle was not called, so these records come from the sends
    // themselves. b's last two show that an answer of 0 does not mean the window missed the
    // notification.
    EXPECT_EQ(ReceivedNotifications(), (Received{{"b", kNotifyAreaNames, 0},
                                                 {"a", kNotifyAreaNames, 0},
                                                 {"main", kNotifyWalkRun, 1},
                                                 {"a", kNotifyHideEncodedText, 0},
                                                 {"b", kNotifyHideEncodedText, 0},
                                                 {"b", 99, 0}}));

    // Every descendant: the main frame's client, the children, their views.
    ReceivedNotifications().clear();
    SendNotificationToDescendants(kNotifyDisplaySettings);
    EXPECT_EQ(ReceivedNotifications().size(), 2u); // only the two frames handle it here

    ReceivedNotifications().clear();
    // TRUE says only that the notification was posted; b hears it once messages are pumped.
    EXPECT_TRUE(PostNotificationTo(b->m_hWnd, kNotifyOneKey, 0x41));
    EXPECT_TRUE(ReceivedNotifications().empty());
    PumpPending();
    EXPECT_EQ(ReceivedNotifications(), (Received{{"b", kNotifyOneKey, 0x41}}));
}

TEST_F(InternalNotificationTest, AnIndexPathClosesOnlyTheWindowShowingIt)
{
    CTestChildFrame* a = Open("a");
    CTestChildFrame* b = Open("b");
    ASSERT_TRUE(a && b);
    a->m_strPath = "/data/FORUM/ROOM1.IDX";
    b->m_strPath = "/data/FORUM/ROOM2.IDX";
    // The handles are copied first because a frame object may be gone once its window closes, and
    // b's could then no longer be read through b.
    const HWND ha = a->m_hWnd, hb = b->m_hWnd;

    // The path travels as a bare pointer, which works because the send finishes before returning.
    // Neither window shows ROOM3, so both stay open.
    SendNotificationToAllChildren(kNotifyIndexDeleting, reinterpret_cast<LPARAM>("/data/FORUM/ROOM3.IDX"));
    EXPECT_TRUE(IsWindow(ha));
    EXPECT_TRUE(IsWindow(hb));

    // The window that closes on the way does not stop the others from hearing it.
    SendNotificationToAllChildren(kNotifyIndexDeleting, reinterpret_cast<LPARAM>("/data/FORUM/ROOM2.IDX"));
    EXPECT_TRUE(IsWindow(ha));
    EXPECT_FALSE(IsWindow(hb));
    // b is reached first and closes, yet a still hears the notification afterwards. The record is
    // expected to carry 0 here, not the path's pointer.
    EXPECT_EQ(ReceivedNotifications().back(), (ReceivedNotification{"a", kNotifyIndexDeleting, 0}));
}

TEST_F(InternalNotificationTest, TheProbeCountsOnlyTheIdentityValue)
{
    EXPECT_EQ(FindTopLevelWindowAnswering(kNotifyProbeRunning, kQuilvexIdentity), m_main->m_hWnd);
    // The main window is there but does not give the helper's identity to the helper's probe, so
    // nothing is found.
    EXPECT_EQ(FindTopLevelWindowAnswering(kNotifyProbeHelper, kQuilvexYIdentity), nullptr);
    // The window still exists, but without the identity as its answer it no longer counts as a
    // running copy.
    m_main->m_bAnswerProbe = FALSE;
    EXPECT_EQ(FindTopLevelWindowAnswering(kNotifyProbeRunning, kQuilvexIdentity), nullptr);
}

TEST_F(InternalNotificationTest, WithoutAMainWindowTheQueueIsDroppedQuietly)
{
    // SendMessage returns after the close is done, so m_pMainWnd is already null on the next line
    // and m_main must not be used from here on.
    m_main->SendMessage(WM_CLOSE);
    ASSERT_EQ(m_app->m_pMainWnd, nullptr);
    m_app->PostNotification(kNotifyMainFrame, g_nInternalNotification, kNotifyStartAutoAccess, 0);
    m_app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyDoneMarks, 0);
    // Entries for both kinds are removed although nobody can receive them, so they are not kept
    // for a later pass.
    m_app->OnIdle(0);
    EXPECT_TRUE(m_app->m_Notifications.IsEmpty());
    // With no main window the answer is 0, the same as from a window that does not handle the
    // code, so a caller cannot tell the two apart.
    EXPECT_EQ(SendNotificationToMainFrame(kNotifyGetHangUp), 0);
}

} // namespace
