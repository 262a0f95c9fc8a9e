// CWnd: message maps chained to the base class's, the object attached before the window's first
// message, subclassing, objects that delete themselves, and temporary objects for foreign handles.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/CPaintDC.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The fixture adds nothing to WindowTest; it gives these tests a suite name of their own.
class CWndTest : public WindowTest {};

// Registered messages get their numbers at run time, from 0xC000 up, so this cannot be a
// compile-time constant like WM_USER + 1. The derived map refers to the variable instead.
UINT g_notifyMessage = RegisterWindowMessage("QVX_CWNDTEST_NOTIFY");

class CBaseTestWnd : public CWnd {
public:
    std::vector<std::string> m_calls;
    // Both fields are filled inside WM_CREATE, because checking after CreateEx returns could not
    // tell an early attachment from a late one.
    HWND m_hWndInCreate = nullptr;
    CWnd* m_mappedInCreate = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        m_hWndInCreate = m_hWnd;
        m_mappedInCreate = FromHandlePermanent(m_hWnd);
        m_calls.push_back("create " + std::string(cs->lpszName));
        // The result decides whether creation goes on: -1 would have the window destroyed again,
        // as CFailingWnd shows.
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnTimer(UINT_PTR id) { m_calls.push_back("base timer " + std::to_string(id)); }
    // The result depends on wParam, so one check covers both the argument going in and the value
    // coming back.
    afx_msg LRESULT OnBaseOnly(WPARAM wParam, LPARAM) { return LRESULT(wParam * 2); }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        m_calls.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                          std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()
};

// The WM_USER + 1 entry has no counterpart in the derived map, so a derived object reaches it
// through the chain alone.
BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_USER + 1, OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedTestWnd : public CBaseTestWnd {
protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        m_calls.push_back("derived timer " + std::to_string(id));
        // The map search stops at the first matching entry, so the base handler runs for a derived
        // object just because of this explicit call.
        CBaseTestWnd::OnTimer(id);
    }
    afx_msg void OnTool(UINT id) { m_calls.push_back("tool " + std::to_string(id)); }
    afx_msg LRESULT OnNotifyMessage(WPARAM wParam, LPARAM) { return LRESULT(wParam + 1000); }
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        m_calls.push_back("click " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                          std::to_string(point.y));
    }
    DECLARE_MESSAGE_MAP()
};

// Naming CBaseTestWnd as the base class is what makes the chain. A message not found here is
// looked up there and then in CWnd, so skipping a level would lose the create, size and WM_USER +
// 1 entries.
BEGIN_MESSAGE_MAP(CDerivedTestWnd, CBaseTestWnd)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND_RANGE(40010, 40019, OnTool)
    ON_REGISTERED_MESSAGE(g_notifyMessage, OnNotifyMessage)
END_MESSAGE_MAP()

// A window object that lives on the heap on its own, as frames and views do.
class CSelfDeletingWnd : public CWnd {
public:
    // The counter belongs to the caller and must outlive the object, since the destructor writes
    // through the pointer.
    explicit CSelfDeletingWnd(int* deletions) : m_deletions(deletions) {}
    ~CSelfDeletingWnd() override { ++*m_deletions; }

protected:
    // This is the last call a window object gets, after its handle is detached. The object must
    // therefore come from new, and nobody may use the pointer once the window is destroyed.
    void PostNcDestroy() override { delete this; }
    // The object is already deleted when DestroyWindow returns, by way of WM_NCDESTROY and
    // PostNcDestroy, so no member may be touched after this call.
    afx_msg void OnClose() { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()

private:
    int* m_deletions;
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class CFailingWnd : public CWnd {
protected:
    // Answering WM_CREATE with -1 makes the window creation fail.
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFailingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(CWndTest, TheObjectIsAttachedBeforeItsWindowHearsWmCreate)
{
    CBaseTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "base", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWndInCreate, wnd.m_hWnd);
    EXPECT_EQ(wnd.m_mappedInCreate, &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    // Stops the test before the two indexed reads below if a call is missing.
    ASSERT_GE(wnd.m_calls.size(), 2u);
    EXPECT_EQ(wnd.m_calls[0], "create base");
    // Type 0 is SIZE_RESTORED. The size is that of the client area: the frame and caption take 8
    // from the width of 300 and 27 from the height of 200.
    EXPECT_EQ(wnd.m_calls[1], "size 0 292x173") << "WM_SIZE follows WM_CREATE";
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, "base") << "messages without a handler get the default processing";

    CFailingWnd failing;
    EXPECT_FALSE(failing.CreateEx(0, nullptr, "no", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    // The object was attached before WM_CREATE, so a refused creation has to detach it again
    // rather than leave a dead handle behind.
    EXPECT_EQ(failing.m_hWnd, nullptr);

    wnd.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr) << "detached by WM_NCDESTROY";
}

TEST_F(CWndTest, MapsChainToTheBaseAndTheDerivedEntryWins)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "derived", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr));
    // Drops the create and size entries recorded while the window was being made.
    wnd.m_calls.clear();
    wnd.SendMessage(WM_TIMER, 5);
    EXPECT_EQ(wnd.m_calls, (std::vector<std::string>{"derived timer 5", "base timer 5"}));
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 21), 42) << "an entry of the base map only";

    wnd.m_calls.clear();
    // The range includes both its ends: 40010 and 40019 arrive, while their outer neighbours 40009
    // and 40020 do not. The high word and lParam are zero, as for a menu command.
    for (UINT id : {40009u, 40010u, 40015u, 40019u, 40020u})
        wnd.SendMessage(WM_COMMAND, id);
    EXPECT_EQ(wnd.m_calls, (std::vector<std::string>{"tool 40010", "tool 40015", "tool 40019"}));

    // The handler adds 1000 to the 3. The other registered name has a different number and no
    // entry, so default processing answers 0.
    EXPECT_EQ(wnd.SendMessage(g_notifyMessage, 3), 1003);
    EXPECT_EQ(wnd.SendMessage(RegisterWindowMessage("QVX_CWNDTEST_OTHER"), 3), 0);

    wnd.m_calls.clear();
    Click(wnd.m_hWnd, POINT{12, 34});
    PumpPending();
    // The leading 1 is MK_LBUTTON, the button held at the time of the press.
    EXPECT_EQ(wnd.m_calls, (std::vector<std::string>{"click 1 12,34"}));
}

TEST_F(CWndTest, AnObjectThatDeletesItselfGoesWithItsWindow)
{
    int deletions = 0;
    auto* wnd = new CSelfDeletingWnd(&deletions);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "self", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    // The handle is copied while the object exists; wnd dangles once the queue has been pumped.
    HWND hwnd = wnd->m_hWnd;
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    // This message is still queued when WM_CLOSE destroys its window. It must be dropped and not
    // dispatched to the deleted object.
    PostMessage(hwnd, WM_USER, 0, 0);
    PumpPending();
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(SendMessage(hwnd, WM_CLOSE, 0, 0), 0) << "the handle is dead, the object deleted: nothing runs";
    // The count is checked again after the late WM_CLOSE, since a stale route to the object would
    // delete it twice.
    EXPECT_EQ(deletions, 1);
}

TEST_F(CWndTest, SubclassingRoutesAWindowThroughAnObjectAndBack)
{
    HWND parent = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND control = CreateLogWindow(WS_CHILD | WS_VISIBLE, parent, 77);
    CDerivedTestWnd wnd;
    // The control is found by its id 77 among the parent's children; the parent needs no object of
    // its own, as FromHandle supplies a temporary one.
    ASSERT_TRUE(wnd.SubclassDlgItem(77, CWnd::FromHandle(parent)));
    // Creation and subclassing may have logged messages, and the log has to be empty for the check
    // that the timer never got past the object.
    MessageLog().clear();
    wnd.SendMessage(WM_TIMER, 9);
    EXPECT_EQ(wnd.m_calls, (std::vector<std::string>{"derived timer 9", "base timer 9"}));
    EXPECT_TRUE(MessageLog().empty()) << "a handled message stays with the object";
    SetWindowText(control, "kept");
    EXPECT_EQ(LoggedOf({WM_SETTEXT}).size(), 1u) << "the rest reaches the window's own procedure";
    // Unsubclassing hands back the handle and restores the earlier procedure. The window lives on,
    // and the timer sent next no longer reaches wnd.
    EXPECT_EQ(wnd.UnsubclassWindow(), control);
    wnd.m_calls.clear();
    SendMessage(control, WM_TIMER, 9, 0);
    EXPECT_TRUE(wnd.m_calls.empty());

    // A handle without an object gets a temporary one, which the idle time deletes.
    CWnd* temporary = CWnd::FromHandle(control);
    // FromHandlePermanent looks an object up without making one, so it stays null although
    // FromHandle has just created a temporary object for the same handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    EXPECT_EQ(temporary->m_hWnd, control);
    EXPECT_EQ(CWnd::FromHandle(control), temporary);
    // The temporary pointer dangles from here on, so code may not keep such a pointer across idle
    // time. The check below uses the handle alone.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(control)) << "deleting a temporary object leaves the window";
}

// A parent that hears its controls' notifications, and a control that takes its own clicks.
class CNotifiedWnd : public CWnd {
public:
    std::vector<std::string> m_calls;

protected:
    afx_msg void OnClicked() { m_calls.push_back("parent clicked"); }
    afx_msg void OnChanged(NMHDR* header, LRESULT* result)
    {
        // The code is unsigned, so -12 is recorded as 4294967284.
        m_calls.push_back("notify " + std::to_string(header->code));
        *result = 77;
    }
    DECLARE_MESSAGE_MAP()
};

// Both buttons have a parent entry, including 22, whose control reflects the click. A missing
// second call then proves the reflection and not just a missing entry.
BEGIN_MESSAGE_MAP(CNotifiedWnd, CWnd)
    ON_BN_CLICKED(21, OnClicked)
    ON_BN_CLICKED(22, OnClicked)
    ON_NOTIFY(-12, 21, OnChanged)
END_MESSAGE_MAP()

class CSelfClickingControl : public CWnd {
public:
    int m_clicks = 0;

protected:
    afx_msg void OnReflectedClick() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

// A reflected notification is offered to the control that sent it first, and the parent's own
// entry runs only if the control has none.
BEGIN_MESSAGE_MAP(CSelfClickingControl, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

TEST_F(CWndTest, NotificationsGoToTheParentUnlessTheControlTakesThemBack)
{
    CNotifiedWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CWnd plain;
    CSelfClickingControl selfClicking;
    ASSERT_TRUE(plain.Create(nullptr, nullptr, WS_VISIBLE, RECT{0, 0, 50, 20}, &parent, 21));
    ASSERT_TRUE(selfClicking.Create(nullptr, nullptr, WS_VISIBLE, RECT{0, 30, 50, 50}, &parent, 22));

    // The low word is the control id and the high word the notification code. The control's handle
    // in lParam lets the parent find the object to reflect to.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(21, BN_CLICKED), reinterpret_cast<LPARAM>(plain.m_hWnd));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(22, BN_CLICKED), reinterpret_cast<LPARAM>(selfClicking.m_hWnd));
    EXPECT_EQ(parent.m_calls, std::vector<std::string>{"parent clicked"});
    EXPECT_EQ(selfClicking.m_clicks, 1);

    // WM_NOTIFY goes by the sender's control id and code; the handler sets the result.
    NMHDR header{plain.m_hWnd, 999, UINT(-12)};
    // The 999 stands in both wParam and idFrom, so the entry for control 21 can match only through
    // the id of the window in hwndFrom.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 999, reinterpret_cast<LPARAM>(&header)), 77);
    header.code = UINT(-13);
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 999, reinterpret_cast<LPARAM>(&header)), 0);
    // The unmatched code -13 added no call, so the last one is still that for -12.
    EXPECT_EQ(parent.m_calls.back(), "notify " + std::to_string(UINT(-12)));
}

class CThreadMessageApp : public CWinApp {
public:
    std::vector<WPARAM> m_received;

protected:
    afx_msg void OnJob(WPARAM wParam, LPARAM) { m_received.push_back(wParam); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThreadMessageApp, CWinApp)
    ON_THREAD_MESSAGE(WM_APP + 3, OnJob)
END_MESSAGE_MAP()

TEST_F(CWndTest, MessagesToTheThreadReachTheApplicationsMap)
{
    CThreadMessageApp app;
    app.PostThreadMessage(WM_APP + 3, 5, 0);
    PostMessage(nullptr, WM_APP + 4, 6, 0); // nobody's: dropped
    // A post to a null window goes to the calling thread's queue, which makes it equal to
    // PostThreadMessage here; both arrive in the order posted.
    PostMessage(nullptr, WM_APP + 3, 7, 0);
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(app.m_received, (std::vector<WPARAM>{5, 7}));
}

class CPaintingWnd : public CWnd {
public:
    RECT m_painted{};
    // True would mean that the background was still left for OnPaint to erase.
    BOOL m_erase = FALSE;

protected:
    afx_msg void OnPaint()
    {
        // The constructor begins the paint, which sends WM_ERASEBKGND if needed, fills m_ps and
        // validates the window. The destructor ends it, so dc must live until the drawing is done.
        CPaintDC dc(this);
        m_painted = dc.m_ps.rcPaint;
        m_erase = dc.m_ps.fErase;
        dc.TextOut(1, 2, CString("表"));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(CWndTest, PaintingErasesThenDrawsTheUpdateRectangleIntoTheWindowsRecording)
{
    CPaintingWnd wnd;
    // A class brush can be a system colour index plus one; without the one, index 0 would look
    // like no brush at all.
    LPCTSTR windowClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // The same arguments give the same class name, so repeated registration is harmless.
    EXPECT_STREQ(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), windowClass);
    ASSERT_TRUE(
        wnd.CreateEx(0, windowClass, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(PumpPending());
    CRecordingDC* recording = HeadlessBackend().Recording(wnd.m_hWnd);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->AllText(), "表");
    ASSERT_EQ(recording->OfKind(DrawKind::FillRect).size(), 1u) << "WM_ERASEBKGND filled the class brush";
    EXPECT_EQ(recording->OfKind(DrawKind::FillRect)[0]->color, GetSysColor(COLOR_WINDOW));
    EXPECT_FALSE(wnd.m_erase);
    EXPECT_EQ(wnd.m_painted.right, 200);

    // Leaves just the partial paint's records for the erase check below.
    recording->Clear();
    RECT part{10, 20, 30, 40};
    wnd.InvalidateRect(&part, FALSE);
    // UpdateWindow delivers WM_PAINT straight to the procedure, so no pumping is needed before the
    // checks.
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.m_painted.left, 10);
    EXPECT_EQ(wnd.m_painted.bottom, 40);
    EXPECT_TRUE(recording->OfKind(DrawKind::FillRect).empty()) << "not asked to erase";
    EXPECT_FALSE(wnd.GetUpdateRect(nullptr)) << "validated";
}

TEST_F(CWndTest, ARepaintedWindowKeepsOnlyWhatItShows)
{
    CPaintingWnd wnd;
    LPCTSTR windowClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    ASSERT_TRUE(
        wnd.CreateEx(0, windowClass, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(PumpPending());
    CRecordingDC* recording = HeadlessBackend().Recording(wnd.m_hWnd);
    ASSERT_NE(recording, nullptr);
    // A recording that merely appended would hold over a hundred texts after this loop.
    for (int i = 0; i < 100; ++i) {
        wnd.Invalidate();
        wnd.UpdateWindow();
    }
    EXPECT_EQ(recording->OfKind(DrawKind::TextOut).size(), 1u) << "each whole paint covers the one before";

    // A partial paint covers only what was drawn inside it.
    RECT part{0, 50, 200, 100};
    wnd.InvalidateRect(&part);
    wnd.UpdateWindow();
    const auto texts = recording->OfKind(DrawKind::TextOut);
    // The text is drawn at y 2, above the strip from 50 to 100, but the call is recorded all the
    // same with the strip as its clip. It cannot cover the earlier text, so both records stay.
    ASSERT_EQ(texts.size(), 2u) << "the text drawn before stays beside the strip's own paint";
    EXPECT_EQ(texts[0]->state.clip.bottom, 100);
    EXPECT_EQ(texts[1]->state.clip.top, 50);
}

} // namespace
