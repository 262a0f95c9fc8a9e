// The common controls driven as a person drives them: their state and the WM_NOTIFY and scroll
// messages their parent gets, in order.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/AfxCmnCtrls.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// One message the parent received, reduced to what the tests compare. The defaulted comparison
// lets whole sequences be checked at once, and the zero defaults let expected lists leave the
// states out.
struct Note {
    UINT message;      // WM_NOTIFY, WM_VSCROLL or WM_HSCROLL
    UINT code;         // NMHDR::code, or the scroll code
    int value;         // NMUPDOWN::iDelta, the list item (the column of LVN_COLUMNCLICK, the key of
                       // LVN_KEYDOWN), the scroll position; 0 otherwise
    UINT oldState = 0; // LVN_ITEMCHANGED
    UINT newState = 0;
    bool operator==(const Note&) const = default;
};

class CommonControlsTest : public WindowTest {
protected:
    void SetUp() override
    {
        m_parent = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, RECT{0, 0, 600, 400});
        // The callback sees the messages of the logging windows. Returning false leaves a message
        // to its usual processing, and returning true answers it with result.
        SetMessageAnswer([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (hwnd != m_parent)
                return false;
            if (message == WM_VSCROLL || message == WM_HSCROLL) {
                // The position shares wParam with the scroll code and has 16 bits; the cast to
                // short restores its sign.
                m_notes.push_back({message, LOWORD(wParam), short(HIWORD(wParam))});
                return false;
            }
            if (message != WM_NOTIFY)
                return false;
            // Notification structures begin with an NMHDR, so the code can be read first. It then
            // decides which larger structure may be read; casting for another code could run past
            // the sender's data.
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            int value = 0;
            UINT oldState = 0, newState = 0;
            if (header->code == UDN_DELTAPOS)
                value = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
            if (header->code == LVN_ITEMCHANGED || header->code == NM_CLICK || header->code == NM_DBLCLK ||
                header->code == NM_RCLICK)
                value = reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem;
            if (header->code == LVN_ITEMCHANGED) {
                oldState = reinterpret_cast<const NMLISTVIEW*>(lParam)->uOldState;
                newState = reinterpret_cast<const NMLISTVIEW*>(lParam)->uNewState;
            }
            if (header->code == LVN_BEGINDRAG) {
                const auto* drag = reinterpret_cast<const NMLISTVIEW*>(lParam);
                value = drag->iItem;
                m_dragFrom = drag->ptAction;
            }
            if (header->code == LVN_COLUMNCLICK)
                value = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
            if (header->code == LVN_KEYDOWN)
                value = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
            m_notes.push_back({message, header->code, value, oldState, newState});
            // For UDN_DELTAPOS and TCN_SELCHANGING, TRUE forbids the change that the control is
            // asking about.
            result = m_refuse.count(header->code) ? TRUE : FALSE;
            return true;
        });
    }

    // The rectangle gives edges in the parent's client area, not a size. A child window's id
    // travels in the menu parameter.
    HWND Make(LPCSTR className, DWORD style, int id, RECT rect = RECT{10, 10, 210, 110}, LPCSTR text = "")
    {
        HWND hwnd = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, m_parent,
                                   reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr) << className;
        return hwnd;
    }

    static void ClickAt(HWND hwnd, POINT pt)
    {
        Click(hwnd, pt);
        // Input waits in the queue until it is pumped, so the notes are complete once this
        // returns.
        ASSERT_TRUE(PumpPending());
    }
    static void Press(UINT vk, UINT modifiers = 0)
    {
        PressKey(vk, modifiers);
        ASSERT_TRUE(PumpPending());
    }

    // Swapping hands over the notes and empties the record, so the next expectation covers just
    // what happens after this call. Tests also call it to throw away the notes of their
    // preparations.
    std::vector<Note> Take()
    {
        std::vector<Note> notes;
        notes.swap(m_notes);
        return notes;
    }

    HWND m_parent = nullptr;
    std::vector<Note> m_notes;
    std::set<UINT> m_refuse; // notification codes the parent answers TRUE
    // Starts at a point no row can have, so an unset value is not mistaken for a drag.
    POINT m_dragFrom{-1, -1}; // LVN_BEGINDRAG's point
};

TEST_F(CommonControlsTest, ClassesAreFoundByNameIgnoringCase)
{
    // Two of the names are written in a different case from the usual one.
    for (LPCSTR name : {"msctls_progress32", "MSCTLS_UPDOWN32", "SysTabControl32", "syslistview32"}) {
        HWND hwnd = Make(name, 0, 1);
        ASSERT_NE(hwnd, nullptr) << name;
        char className[64] = {};
        GetClassName(hwnd, className, sizeof(className));
        EXPECT_STRCASEEQ(className, name);
        DestroyWindow(hwnd);
    }
    EXPECT_EQ(
        CreateWindowEx(0, "msctls_nosuch32", "", WS_CHILD, 0, 0, 10, 10, m_parent, nullptr, nullptr, nullptr),
        nullptr);
}

// ---- Progress bar ----

TEST_F(CommonControlsTest, ProgressKeepsItsPositionInRangeAndStepsRoundFromTheEnd)
{
    CProgressCtrl progress;
    ASSERT_TRUE(
        progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), CWnd::FromHandle(m_parent), 5));
    int low = -1, high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);

    // The old range comes back packed, low end in the low word.
    EXPECT_EQ(SendMessage(progress.m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELONG(0, 100));
    // TRUE asks for the low end and FALSE for the high end.
    EXPECT_EQ(SendMessage(progress.m_hWnd, PBM_GETRANGE, TRUE, 0), 10);
    EXPECT_EQ(SendMessage(progress.m_hWnd, PBM_GETRANGE, FALSE, 0), 50);
    EXPECT_EQ(progress.GetPos(), 10); // pulled into the new range

    // The rows run in order on one control in the range 10 to 50, each starting at the position
    // the row before left. The returned value is the previous position, except for the step size,
    // which returns the previous step of 10.
    struct Case {
        const char* what;
        UINT message;
        int arg;
        int returned;
        int pos;
    } cases[] = {
        {"set", PBM_SETPOS, 30, 10, 30},
        {"set above", PBM_SETPOS, 80, 30, 50},
        {"delta below", PBM_DELTAPOS, -100, 50, 10},
        {"delta", PBM_DELTAPOS, 15, 10, 25},
        {"step size", PBM_SETSTEP, 20, 10, 25},
        {"step", PBM_STEPIT, 0, 25, 45},
        {"step past the end", PBM_STEPIT, 0, 45, 25},
    };
    // The last row shows the wrap: 45 plus a step of 20 is 65, which is 15 past the end, so the
    // bar goes on 15 above the low end, at 25. Setting a position or adding a delta stops at the
    // limit instead.
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(progress.m_hWnd, c.message, WPARAM(c.arg), 0), c.returned) << c.what;
        EXPECT_EQ(progress.GetPos(), c.pos) << c.what;
    }
    progress.SetRange32(-1000, 100000);
    progress.GetRange(low, high);
    EXPECT_EQ(low, -1000);
    EXPECT_EQ(high, 100000);
    // The old position 25 lies inside the wider range and was kept.
    EXPECT_EQ(progress.SetPos(70000), 25);
    EXPECT_EQ(progress.GetPos(), 70000);
}

TEST_F(CommonControlsTest, ProgressPaintsTheFilledPartInProportion)
{
    HWND hwnd = Make(PROGRESS_CLASS, 0, 5, RECT{0, 0, 200, 20});
    SendMessage(hwnd, PBM_SETPOS, 25, 0);
    PumpPending();
    CRecordingDC* recording = HeadlessBackend().Recording(hwnd);
    ASSERT_NE(recording, nullptr);
    const std::vector<const DrawRecord*> fills = recording->OfKind(DrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    // The filled part is painted over the background, so it is the last fill. Position 25 of 100
    // on a bar 200 wide ends at 50.
    const DrawRecord& filled = *fills.back();
    EXPECT_EQ(filled.color, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(filled.rect.left, 0);
    EXPECT_EQ(filled.rect.right, 50);
    EXPECT_EQ(filled.rect.bottom, 20);
}

// ---- Up-down ----

TEST_F(CommonControlsTest, UpDownClicksStepTowardTheEndsNotifyAndWriteTheBuddy)
{
    HWND edit = Make("EDIT", 0, 10, RECT{10, 10, 110, 30});
    // UDS_AUTOBUDDY picks the window that precedes the up-down among its siblings, so the edit has
    // to be created first.
    HWND spin = Make(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 11, RECT{0, 0, 16, 20});
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), edit);
    RECT editRect, spinRect;
    GetWindowRect(edit, &editRect);
    GetWindowRect(spin, &spinRect);
    // The edit was 100 wide and gave up the 16 of the up-down, which now stands at its right edge.
    EXPECT_EQ(editRect.right - editRect.left, 84); // the up-down took its width off the buddy
    EXPECT_EQ(spinRect.left, editRect.right);
    EXPECT_EQ(spinRect.top, editRect.top);

    SendMessage(spin, UDM_SETRANGE32, 0, 1500);
    SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(998, 0));
    EXPECT_EQ(WindowText(edit), "998");
    Take();

    // The control is 20 high and split across the middle: y 2 hits the upper arrow and y 18 the
    // lower one.
    const POINT up{8, 2}, down{8, 18};
    ClickAt(spin, up);
    ClickAt(spin, up);
    EXPECT_EQ(WindowText(edit), "1,000");
    EXPECT_EQ(LOWORD(SendMessage(spin, UDM_GETPOS, 0, 0)), 1000);
    // The parent is asked before the position changes and told the new position afterwards, for
    // one click after the other: 999, then 1000.
    const std::vector<Note> expected = {{WM_NOTIFY, UDN_DELTAPOS, 1},
                                        {WM_VSCROLL, SB_THUMBPOSITION, 999},
                                        {WM_NOTIFY, UDN_DELTAPOS, 1},
                                        {WM_VSCROLL, SB_THUMBPOSITION, 1000}};
    EXPECT_EQ(Take(), expected);

    m_refuse.insert(UDN_DELTAPOS);
    ClickAt(spin, down);
    // A refused step ends with the question: no scroll message, and position and text stay at
    // 1,000.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, UDN_DELTAPOS, -1}}));
    EXPECT_EQ(WindowText(edit), "1,000");
    m_refuse.clear();

    // What a person typed into the buddy is where the next step starts.
    SetWindowText(edit, "1,400");
    // The typed text is read back with its thousands separator, so the step starts at 1400 and not
    // at the stored 1000.
    ClickAt(spin, down);
    EXPECT_EQ(WindowText(edit), "1,399");
    SetWindowText(edit, "abc");
    // A nonzero high word reports that the buddy's text is not a valid number.
    EXPECT_NE(HIWORD(SendMessage(spin, UDM_GETPOS, 0, 0)), 0);
}

TEST_F(CommonControlsTest, UpDownLimitsWrapAndArrowKeysInTheBuddy)
{
    struct Case {
        const char* what;
        DWORD style;
        int lower, upper, start;
        UINT key;
        int pos;      // after the key
        // A step that takes place costs two messages, the question and the scroll. At a limit
        // without UDS_WRAP the parent hears nothing.
        size_t notes; // messages the parent got
    } cases[] = {
        {"up", 0, 0, 10, 5, VK_UP, 6, 2},
        {"down", 0, 0, 10, 5, VK_DOWN, 4, 2},
        {"stops at the top", 0, 0, 10, 10, VK_UP, 10, 0},
        {"wraps to the bottom", UDS_WRAP, 0, 10, 10, VK_UP, 0, 2},
        {"wraps to the top", UDS_WRAP, 0, 10, 0, VK_DOWN, 10, 2},
        {"reversed range: up goes to upper", 0, 10, 0, 5, VK_UP, 4, 2},
        {"no thousands", UDS_NOTHOUSANDS, 0, 5000, 1234, VK_UP, 1235, 2},
    };
    for (const Case& c : cases) {
        HWND edit = Make("EDIT", 0, 20, RECT{10, 10, 110, 30});
        HWND spin = Make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ARROWKEYS | c.style, 21, RECT{0, 0, 16, 20});
        // Without UDS_AUTOBUDDY the buddy must be named, and before the position is set, since
        // setting it writes the buddy's text.
        SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        SendMessage(spin, UDM_SETRANGE32, WPARAM(c.lower), LPARAM(c.upper));
        SendMessage(spin, UDM_SETPOS32, 0, c.start);
        // Arrow keys go to the focused edit; UDS_ARROWKEYS makes the up-down take them from there.
        SetFocus(edit);
        Take();
        Press(c.key);
        EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), c.pos) << c.what;
        EXPECT_EQ(WindowText(edit), std::to_string(c.pos).c_str()) << c.what;
        EXPECT_EQ(Take().size(), c.notes) << c.what;
        // The up-down goes first while its buddy lives on. If it left its key handling behind in
        // the edit, the next key would step the number or reach a destroyed window.
        DestroyWindow(spin);
        Press(VK_UP); // the buddy is itself again
        EXPECT_EQ(WindowText(edit), std::to_string(c.pos).c_str()) << c.what;
        DestroyWindow(edit);
    }
}

TEST_F(CommonControlsTest, UpDownDefaultRangeAndSixteenBitMessages)
{
    CSpinButtonCtrl spin;
    ASSERT_TRUE(
        spin.Create(WS_CHILD | WS_VISIBLE | UDS_HORZ, CRect(0, 0, 30, 16), CWnd::FromHandle(m_parent), 30));
    EXPECT_EQ(spin.GetRange(), DWORD(MAKELONG(0, 100))); // upper 0, lower 100
    spin.SetRange(-5, 5);
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, -5);
    EXPECT_EQ(upper, 5);
    spin.SetPos(9);
    // The 9 was pulled down to the upper limit. The position is a signed 16-bit value in the low
    // word, hence the cast.
    EXPECT_EQ(short(LOWORD(spin.GetPos())), 5);
    Take();
    ClickAt(spin.m_hWnd, POINT{2, 8}); // the left half goes down
    // UDS_HORZ splits the control into left and right halves and makes the scroll message
    // WM_HSCROLL. The step goes from 5 to 4.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, UDN_DELTAPOS, -1}, {WM_HSCROLL, SB_THUMBPOSITION, 4}}));
    EXPECT_EQ(spin.GetBuddy(), nullptr);
}

// ---- Tab control ----

TEST_F(CommonControlsTest, TabItemsKeepTextParamAndSelectionThroughEdits)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), CWnd::FromHandle(m_parent), 40));
    // Nothing is chosen while there are no tabs; the first one inserted becomes the selection, as
    // the check after the inserts shows.
    EXPECT_EQ(tabs.GetCurSel(), -1);
    ASSERT_TRUE(tabs.InsertItem(0, "一般"));
    ASSERT_TRUE(tabs.InsertItem(1, "Second"));
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>("先頭");
    item.lParam = 77;
    ASSERT_TRUE(tabs.InsertItem(0, &item));
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 1); // the first tab moved along with the insert

    // Room for two characters of two bytes each and the terminating zero.
    char text[5] = {};
    TCITEM out;
    out.mask = TCIF_TEXT | TCIF_PARAM;
    out.pszText = text;
    out.cchTextMax = sizeof(text);
    ASSERT_TRUE(tabs.GetItem(0, &out));
    EXPECT_STREQ(text, "先頭");
    EXPECT_EQ(out.lParam, 77);
    // Three bytes are left for text beside the zero, which hold one whole character; the odd byte
    // stays unused.
    out.cchTextMax = 4; // no room for the second character: it is not cut in half
    ASSERT_TRUE(tabs.GetItem(0, &out));
    EXPECT_STREQ(text, "先");

    // The mask tells which fields count, so just the parameter is passed here.
    item.mask = TCIF_PARAM;
    item.lParam = 5;
    ASSERT_TRUE(tabs.SetItem(2, &item));
    out.mask = TCIF_PARAM;
    ASSERT_TRUE(tabs.GetItem(2, &out));
    EXPECT_EQ(out.lParam, 5);

    Take();
    // Returns the tab chosen before. The index 9 does not exist, so it returns -1 and leaves tab 2
    // chosen.
    EXPECT_EQ(tabs.SetCurSel(2), 1);
    EXPECT_EQ(tabs.SetCurSel(9), -1);
    EXPECT_TRUE(Take().empty()); // a program's choice is not notified
    ASSERT_TRUE(tabs.DeleteItem(0));
    // Deleting a tab in front moves the selected index from 2 to 1. Deleting the selected last tab
    // then passes the selection to the one before it.
    EXPECT_EQ(tabs.GetCurSel(), 1);
    ASSERT_TRUE(tabs.DeleteItem(1));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_FALSE(tabs.DeleteItem(4));
    ASSERT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
    EXPECT_EQ(tabs.GetCurSel(), -1);
}

TEST_F(CommonControlsTest, TabClicksAndCtrlTabNotifyAndMayBeRefused)
{
    HWND tabs = Make(WC_TABCONTROL, 0, 41, RECT{0, 0, 400, 200});
    for (LPCSTR name : {"One", "Two", "Three"}) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(name);
        // The index 9 lies past the end, so each tab is appended in turn.
        SendMessage(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&item));
    }
    RECT first, third;
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third)));
    // The third tab starts at or after the right edge of the first, so clicks computed from the
    // two rectangles cannot be confused.
    EXPECT_GT(third.left, first.right - 1);
    EXPECT_EQ(first.top, 0);

    RECT display{0, 0, 400, 200};
    // FALSE turns the window's rectangle into the area below the tabs, and TRUE turns such an area
    // back, so the two calls together must give the original edges.
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_GE(display.top, first.bottom);
    SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 0);
    EXPECT_EQ(display.right, 400);
    Take();

    const std::vector<Note> change = {{WM_NOTIFY, TCN_SELCHANGING, 0}, {WM_NOTIFY, TCN_SELCHANGE, 0}};
    // The points are taken from the item rectangles rather than fixed, as tab widths depend on
    // their texts.
    ClickAt(tabs, POINT{third.left + 2, third.top + 5});
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Take(), change);
    EXPECT_EQ(GetFocus(), tabs);

    // Ctrl+Tab on the last tab wraps to the first, and with Shift the first wraps to the last.
    // Both notify as a click does.
    Press(VK_TAB, kControl); // round to the first
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Take(), change);
    Press(VK_TAB, kControl | kShift);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Take(), change);

    m_refuse.insert(TCN_SELCHANGING);
    ClickAt(tabs, POINT{first.left + 2, first.top + 5});
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    // The refusal leaves the selection on 2 and suppresses TCN_SELCHANGE, which is sent only for a
    // change that took place.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, TCN_SELCHANGING, 0}}));

    m_refuse.clear();
    ClickAt(tabs, POINT{third.left + 2, third.top + 5}); // the chosen tab again: nothing
    EXPECT_TRUE(Take().empty());
}

// A dialog-like parent that handles its tab control's notifications through its message map.
class CTabHost : public CWnd {
public:
    CTabCtrl m_tabs;
    bool m_locked = false;
    std::vector<int> m_changes; // the tab chosen, at each TCN_SELCHANGE

protected:
    // A locked host answers TRUE, which keeps the current tab.
    afx_msg void OnSelChanging(NMHDR*, LRESULT* result) { *result = m_locked; }
    afx_msg void OnSelChange(NMHDR*, LRESULT* result)
    {
        // The selection has already moved when this notification arrives, so the control reports
        // the new tab.
        m_changes.push_back(m_tabs.GetCurSel());
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTabHost, CWnd)
    ON_NOTIFY(TCN_SELCHANGING, 60, OnSelChanging)
    ON_NOTIFY(TCN_SELCHANGE, 60, OnSelChange)
END_MESSAGE_MAP()

TEST_F(CommonControlsTest, TabNotificationsReachTheParentsMessageMap)
{
    // This window is not m_parent, so the fixture's recorder ignores it and the message map alone
    // has to answer.
    CTabHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr));
    ASSERT_TRUE(host.m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 60));
    host.m_tabs.InsertItem(0, "A");
    host.m_tabs.InsertItem(1, "B");
    RECT second;
    ASSERT_TRUE(host.m_tabs.GetItemRect(1, &second));
    host.m_locked = true;
    ClickAt(host.m_tabs.m_hWnd, POINT{second.left + 2, 5});
    EXPECT_EQ(host.m_tabs.GetCurSel(), 0);
    host.m_locked = false;
    ClickAt(host.m_tabs.m_hWnd, POINT{second.left + 2, 5});
    EXPECT_EQ(host.m_tabs.GetCurSel(), 1);
    // The click made while locked left no entry.
    EXPECT_EQ(host.m_changes, std::vector<int>{1});
    // Destroys both windows while the two objects attached to them still exist.
    host.DestroyWindow();
}

// ---- List view ----

class ListViewTest : public CommonControlsTest {
protected:
    // Seven rows, two columns 120 and 80 wide, and the numbers 100 to 106 as item data. The notes
    // of filling are dropped, so tests start with an empty record. Row 2, for instance, has its
    // middle at y 20 + 32 + 8 = 60.
    void Fill(DWORD style)
    {
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 300, 100),
                                  CWnd::FromHandle(m_parent), 50));
        EXPECT_EQ(m_list.InsertColumn(0, "名前", LVCFMT_LEFT, 120), 0);
        EXPECT_EQ(m_list.InsertColumn(1, "Size", LVCFMT_RIGHT, 80), 1);
        const char* names[] = {"alpha", "ベータ", "gamma", "delta", "epsilon", "zeta", "eta"};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, names[i], 0, 0, 0, LPARAM(100 + i)), i);
            m_list.SetItemText(i, 1, std::to_string(i * 10).c_str());
        }
        Take();
    }
    // A row's middle in client coordinates: the header is 20 high, rows 16.
    static POINT Row(int row) { return POINT{30, 20 + row * 16 + 8}; }

    CListCtrl m_list;
};

TEST_F(ListViewTest, ItemsColumnsTextsAndSearch)
{
    Fill(LVS_SINGLESEL);
    EXPECT_EQ(m_list.GetItemCount(), 7);
    EXPECT_EQ(m_list.GetItemText(1, 0), "ベータ");
    EXPECT_EQ(m_list.GetItemText(3, 1), "30");
    EXPECT_EQ(m_list.GetItemText(3, 5), ""); // no such column: empty
    char small[4] = {};
    // Three bytes are free beside the terminating zero, so one two-byte character fits. The result
    // counts bytes, not characters.
    EXPECT_EQ(m_list.GetItemText(1, 0, small, sizeof(small)), 2); // whole characters only
    EXPECT_STREQ(small, "ベ");
    EXPECT_EQ(m_list.GetItemData(4), DWORD_PTR(104));
    ASSERT_TRUE(m_list.SetItemData(4, 999));
    EXPECT_EQ(m_list.GetItemData(4), DWORD_PTR(999));

    EXPECT_EQ(m_list.GetColumnWidth(1), 80);
    ASSERT_TRUE(m_list.SetColumnWidth(1, 55));
    EXPECT_EQ(m_list.GetColumnWidth(1), 55);
    EXPECT_EQ(m_list.GetColumnWidth(4), 0);

    // The search begins after the start index, and -1 means from the first row. It does not wrap:
    // row 0 holds 100, so a search for that number from 0 finds nothing. The prefix e matches
    // epsilon at 4 and then eta at 6, passing over zeta. The number 999 is the one stored in row 4
    // above.
    struct Case {
        UINT flags;
        LPCSTR text;
        LPARAM param;
        int start;
        int found;
    } cases[] = {
        {LVFI_STRING, "GAMMA", 0, -1, 2}, // ignoring case
        {LVFI_STRING, "ベータ", 0, -1, 1},
        {LVFI_STRING, "gam", 0, -1, -1}, // whole texts only
        {LVFI_STRING | LVFI_PARTIAL, "e", 0, -1, 4},
        {LVFI_STRING | LVFI_PARTIAL, "e", 0, 4, 6}, // after the start
        {LVFI_PARAM, nullptr, 999, -1, 4},
        {LVFI_PARAM, nullptr, 100, 0, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFO find;
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.param;
        EXPECT_EQ(m_list.FindItem(&find, c.start), c.found) << (c.text ? c.text : "param");
    }

    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = 0;
    char text[32] = {};
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    // Just the state bits named in the mask are reported.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ASSERT_TRUE(m_list.GetItem(&item));
    EXPECT_STREQ(text, "alpha");
    EXPECT_EQ(item.lParam, 100);
    EXPECT_EQ(item.state, 0u);

    ASSERT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetItemText(0, 0), "ベータ");
    // Six rows are left after the deletion, so the last valid index is 5.
    EXPECT_FALSE(m_list.DeleteItem(6));
    ASSERT_TRUE(m_list.DeleteColumn(0));
    ASSERT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    // Setting the extended style returns the one before, here none.
    EXPECT_EQ(m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0u);
    EXPECT_EQ(m_list.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
}

TEST_F(ListViewTest, StatesAreExclusiveUnderSingleSelectionAndEachChangeIsNotified)
{
    Fill(LVS_SINGLESEL);
    ASSERT_TRUE(m_list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    // Under single selection this first takes the selection from row 2, which keeps the focus
    // because the mask does not name it. Hence three notes in all: row 2 gains both states, row 2
    // loses the selection, row 4 gains it.
    ASSERT_TRUE(m_list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED));
    const std::vector<Note> expected = {
        {WM_NOTIFY, LVN_ITEMCHANGED, 2, 0, LVIS_SELECTED | LVIS_FOCUSED},
        {WM_NOTIFY, LVN_ITEMCHANGED, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED},
        {WM_NOTIFY, LVN_ITEMCHANGED, 4, 0, LVIS_SELECTED},
    };
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 4);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 2);
    // The search starts after the given row, so row 4 does not find itself.
    EXPECT_EQ(m_list.GetNextItem(4, LVNI_SELECTED), -1);
    EXPECT_EQ(m_list.GetNextItem(5, LVNI_ALL), 6);
    EXPECT_EQ(m_list.GetItemState(4, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED));
    ASSERT_TRUE(m_list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED)); // no change: no note
    EXPECT_TRUE(Take().empty());
}

TEST_F(ListViewTest, MultipleSelectionAndAllItemsAtOnce)
{
    Fill(0);
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_list.GetSelectedCount(), 2u);
    // The index -1 addresses all rows; with an empty state and the selected bit in the mask it
    // clears the selection.
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(m_list.GetSelectedCount(), 0u);
    m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_list.GetSelectedCount(), 7u);
}

TEST_F(ListViewTest, ClicksKeysAndTheHeaderNotifyInOrder)
{
    Fill(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    ClickAt(m_list.m_hWnd, Row(3));
    EXPECT_EQ(GetFocus(), m_list.m_hWnd);
    // The state change is told before the click, so a parent handling NM_CLICK already finds the
    // row selected.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, LVN_ITEMCHANGED, 3, 0, LVIS_SELECTED | LVIS_FOCUSED},
                                         {WM_NOTIFY, NM_CLICK, 3}}));

    Press(VK_DOWN);
    // The key itself comes first, then the old row losing its states, then the new row gaining
    // them.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, LVN_KEYDOWN, VK_DOWN},
                                         {WM_NOTIFY, LVN_ITEMCHANGED, 3, LVIS_SELECTED | LVIS_FOCUSED, 0},
                                         {WM_NOTIFY, LVN_ITEMCHANGED, 4, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
    // From row 4 the presses lead to 5, to 6, and to 6 again.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN); // stays on the last
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 6);
    // Below the 20 high header the 100 high list shows five rows of 16, so row 6 cannot be seen
    // with row 0 on top.
    EXPECT_GT(m_list.GetTopIndex(), 0); // scrolled to show it
    EXPECT_LT(m_list.GetTopIndex(), 6);
    Take();

    // Brings row 0 back to the top, because Row gives positions on the page and matches the item
    // index only while nothing is scrolled.
    m_list.EnsureVisible(0, FALSE);
    EXPECT_EQ(m_list.GetTopIndex(), 0);
    // Enough time passes that the first click below is not paired with the earlier one into a
    // double click.
    m_clock.Advance(1000);
    ClickAt(m_list.m_hWnd, Row(1));
    ClickAt(m_list.m_hWnd, Row(1));
    // The second click falls within the double-click time. It sends NM_DBLCLK in place of a second
    // NM_CLICK, and no state note, as row 1 is already selected.
    const std::vector<Note> twice = {{WM_NOTIFY, LVN_ITEMCHANGED, 6, LVIS_SELECTED | LVIS_FOCUSED, 0},
                                     {WM_NOTIFY, LVN_ITEMCHANGED, 1, 0, LVIS_SELECTED | LVIS_FOCUSED},
                                     {WM_NOTIFY, NM_CLICK, 1},
                                     {WM_NOTIFY, NM_DBLCLK, 1}};
    EXPECT_EQ(Take(), twice);

    m_clock.Advance(1000);
    // The second column spans x 120 to 200, and y 5 lies in the header.
    ClickAt(m_list.m_hWnd, POINT{150, 5}); // the second column's header
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, LVN_COLUMNCLICK, 1}}));
    m_clock.Advance(1000);
    ClickAt(m_list.m_hWnd, POINT{30, 95}); // below the rows of the page: no item there
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
}

TEST_F(ListViewTest, NoSortHeaderSendsNoColumnClick)
{
    Fill(LVS_NOSORTHEADER);
    // The same kind of header click, on the first column, which would otherwise notify.
    ClickAt(m_list.m_hWnd, POINT{30, 5});
    EXPECT_TRUE(Take().empty());
}

TEST_F(ListViewTest, PaintsTextsAndTheSelectedRow)
{
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        // The right edge of the highlight: 120 is the first column, 200 both columns together.
        int bandRight; // -1: no band
    } cases[] = {
        {"first column", LVS_SHOWSELALWAYS, 0, 120},
        {"full row", LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, 200},
        {"hidden without the focus", 0, LVS_EX_FULLROWSELECT, -1},
    };
    for (const Case& c : cases) {
        Fill(c.style);
        m_list.SetExtendedStyle(c.exStyle);
        m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        // The list must be without the focus, since that is when LVS_SHOWSELALWAYS decides whether
        // the selection is drawn.
        SetFocus(m_parent);
        // The recording may not exist before the first paint, so it is cleared if present and
        // fetched again after pumping.
        CRecordingDC* recording = HeadlessBackend().Recording(m_list.m_hWnd);
        if (recording)
            recording->Clear();
        ASSERT_TRUE(PumpPending());
        recording = HeadlessBackend().Recording(m_list.m_hWnd);
        ASSERT_NE(recording, nullptr) << c.what;
        EXPECT_NE(recording->AllText().find("ベータ"), std::string::npos) << c.what;
        EXPECT_NE(recording->AllText().find("Size"), std::string::npos) << c.what;
        int bandRight = -1;
        // The selection band is told from other fills by its colour and by its top, the middle of
        // row 2 less half a row: 60 - 8 = 52.
        for (const DrawRecord* fill : recording->OfKind(DrawKind::FillRect))
            if (fill->color == GetSysColor(COLOR_HIGHLIGHT) && fill->rect.top == Row(2).y - 8)
                bandRight = fill->rect.right;
        EXPECT_EQ(bandRight, c.bandRight) << c.what;
        // The text colour has to change together with the band, or the text would be hard to read
        // on its background.
        if (const DrawRecord* text = recording->TextAt(4, Row(2).y))
            EXPECT_EQ(text->state.textColor == GetSysColor(COLOR_HIGHLIGHTTEXT), c.bandRight > 0) << c.what;
        else
            ADD_FAILURE() << "no text on the selected row: " << c.what;
        // The next case creates the list again through the same object, which must be free of a
        // window by then.
        m_list.DestroyWindow();
    }
}

TEST_F(ListViewTest, ADragStartsOnceFromTheRowPressedWhenThePointerMovesOnWithTheButtonHeld)
{
    Fill(LVS_SHOWSELALWAYS);
    const POINT from = Row(2);
    ButtonDown(m_list.m_hWnd, from);
    // A move of 2 and 1 is a trembling hand, not yet a drag.
    MoveMouse(m_list.m_hWnd, POINT{from.x + 2, from.y + 1}); // within the drag distance
    ASSERT_TRUE(PumpPending());
    // Drops the notes of the press. A drag begun too early would be thrown away here too, and then
    // be missing from the expected list.
    Take();
    MoveMouse(m_list.m_hWnd, Row(4));
    MoveMouse(m_list.m_hWnd, Row(5));
    ButtonUp(m_list.m_hWnd, Row(5));
    ASSERT_TRUE(PumpPending());
    // Two moves far beyond the distance give one notification, and its row and point are those of
    // the press, not of the pointer's later place.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, LVN_BEGINDRAG, 2}}));
    EXPECT_EQ(m_dragFrom.x, from.x);
    EXPECT_EQ(m_dragFrom.y, from.y);

    m_clock.Advance(1000);
    MoveMouse(m_list.m_hWnd, Row(0)); // no button held
    // A press on the header has no row to drag, so moving over the rows with the button held
    // starts nothing.
    ButtonDown(m_list.m_hWnd, POINT{30, 5}); // on the header: no row
    MoveMouse(m_list.m_hWnd, Row(3));
    ButtonUp(m_list.m_hWnd, Row(3));
    ASSERT_TRUE(PumpPending());
    for (const Note& note : Take())
        EXPECT_NE(note.code, LVN_BEGINDRAG);
}

TEST_F(ListViewTest, HitTestsTellTheRowAndColumnOrTheSideOfThePoint)
{
    Fill(0); // 300 x 100: the header and five rows; columns 120 and 80 wide
    // The points follow from the layout: y 55 is in row 2, as 55 - 20 is 35 and a row is 16 high,
    // and x 150 is in the second column. Points within the window but off the items are
    // LVHT_NOWHERE; points outside it name the side.
    struct Case {
        const char* what;
        POINT pt;
        int item;
        UINT flags;
        int subItem;
    } cases[] = {
        {"first row, first column", POINT{10, 25}, 0, LVHT_ONITEMLABEL, 0},
        {"third row, second column", POINT{150, 20 + 2 * 16 + 3}, 2, LVHT_ONITEMLABEL, 1},
        {"right of the columns", POINT{250, 25}, -1, LVHT_NOWHERE, 0},
        {"on the header", POINT{10, 5}, -1, LVHT_NOWHERE, 0},
        {"above", POINT{10, -4}, -1, LVHT_ABOVE, 0},
        {"below", POINT{10, 130}, -1, LVHT_BELOW, 0},
        {"left", POINT{-3, 30}, -1, LVHT_TOLEFT, 0},
        {"right", POINT{310, 30}, -1, LVHT_TORIGHT, 0},
    };
    for (const Case& c : cases) {
        LVHITTESTINFO info;
        info.pt = c.pt;
        EXPECT_EQ(m_list.HitTest(&info), c.item) << c.what;
        // The index comes back both as the result and in the structure, and the two must agree.
        EXPECT_EQ(info.iItem, c.item) << c.what;
        EXPECT_EQ(info.flags, c.flags) << c.what;
        EXPECT_EQ(info.iSubItem, c.subItem) << c.what;
    }
    m_list.EnsureVisible(6, FALSE);
    UINT flags = 0;
    // With row 6 shown at the bottom the top row is 2, so the point that hit row 0 before now hits
    // that one.
    EXPECT_EQ(m_list.HitTest(CPoint(10, 25), &flags), m_list.GetTopIndex()) << "rows follow the scrolling";
    EXPECT_EQ(flags, UINT(LVHT_ONITEMLABEL));
}

TEST_F(ListViewTest, ScrollingMovesByWholeRowsWithinTheList)
{
    Fill(0); // seven rows, five on a page: the top row goes from 0 to 2
    // Each scroll starts where the one before ended, and dy is in pixels. A part of a row counts
    // as a whole one, so 1 moves from row 1 to 2. The top stays between 0 and 2: 40 would be three
    // rows but ends at 2.
    struct Case {
        int dy;
        int top;
    } cases[] = {{16, 1}, {1, 2}, {16, 2}, {-32, 0}, {-1, 0}, {40, 2}};
    for (const Case& c : cases) {
        // Succeeds even when the list is already at its limit and nothing moves.
        EXPECT_TRUE(m_list.Scroll(CSize(0, c.dy))) << c.dy;
        EXPECT_EQ(m_list.GetTopIndex(), c.top) << c.dy;
    }
}

TEST_F(ListViewTest, ARightClickChoosesTheRowUnderItAndTellsTheParent)
{
    Fill(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    RightClick(m_list.m_hWnd, Row(2));
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(GetFocus(), m_list.m_hWnd);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_NOTIFY, LVN_ITEMCHANGED, 2, 0, LVIS_SELECTED | LVIS_FOCUSED},
                                         {WM_NOTIFY, NM_RCLICK, 2}}));
    m_clock.Advance(1000);
    // A right click takes its row from the height alone and so selects row 0 here, although
    // HitTest reports no item to the right of the columns.
    RightClick(m_list.m_hWnd, POINT{250, 30}); // right of the columns, on row 0's line
    ASSERT_TRUE(PumpPending());
    m_clock.Advance(1000);
    RightClick(m_list.m_hWnd, POINT{30, 5}); // on the header: no row, the selection stays
    ASSERT_TRUE(PumpPending());
    const std::vector<Note> notes = Take();
    // The first two notes are row 2 losing its states and row 0 gaining them. The click on the
    // header adds just its own note, with -1 for no row.
    ASSERT_EQ(notes.size(), 4u) << "the first two moved the selection to row 0";
    EXPECT_EQ(notes[2], (Note{WM_NOTIFY, NM_RCLICK, 0}));
    EXPECT_EQ(notes[3], (Note{WM_NOTIFY, NM_RCLICK, -1}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
}

} // namespace
