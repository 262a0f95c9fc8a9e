// The walk-list dialog driven as a person drives it: the walked entries sorted with their rows
// byte for byte, the preselection, several rows changed at once and rebuilt in place with the top
// row kept, the hold buttons, the last-walk resets and the timer held off while it is open.
#include "autopilot/WalkListDlg.h"

#include "autopilot/AccessRestriction.h"
#include "autopilot/ResetWalkTimeDlg.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "tests/app/AppDialogTestSupport.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Builds walk entries in the application's list, opens the real dialog over them and drives its
// controls through window messages. Run supplies the frame: it answers the modal dialog by its
// help ID, lets the test act while it is open, then cancels it. Changes go straight into the walk
// entries, so they are still there after the cancel, and the tests check them through the pointers
// that Entry returned.
class WalkListDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
        // The pattern that entries below refer to by name, so the dialog has it to show.
        auto* night = new CRestrictionData;
        night->m_strName = "Night";
        m_app.m_pRestrictionList->AddTail(night);
    }
    // Finds an existing entry before adding one, so a repeated call with the same names returns
    // the same object with its mode set again. The list keeps the entry; the pointer is for
    // setting up and checking.
    CRoomWalkData* Entry(const char* forum, const char* room, WORD mode = kWalkTitles)
    {
        CRoomWalkData* entry = m_app.m_pWalkList->FindOrAddRoom(forum, room);
        entry->m_wWalkMode = mode;
        return entry;
    }
    // DoModal does not return until the dialog closes, so act has to run inside the responder. The
    // check for unused rules catches a dialog that never came up, in which case none of the
    // expectations in act would have run.
    void Run(const std::function<void(HWND)>& act, const char* forum = "", const char* room = "")
    {
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_WALK_LIST, [&](HWND hwnd) {
            act(hwnd);
            ClickNow(hwnd, IDCANCEL);
        });
        CWalkListDlg dialog;
        // Has to come before DoModal, as the dialog applies the selection when it opens.
        dialog.SetInitialSelection(forum, room);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
    static void Select(HWND hwnd, std::initializer_list<int> rows)
    {
        // Row -1 addresses all rows, so this clears the old selection before the wanted rows are
        // added.
        SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_SETSEL, FALSE, -1);
        for (int row : rows)
            SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_SETSEL, TRUE, row);
        // A list box sends no notification for a selection set by message. Without this one the
        // dialog would not refresh its controls for the new rows.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_WALKLIST_LIST, LBN_SELCHANGE),
                    LPARAM(GetDlgItem(hwnd, IDC_WALKLIST_LIST)));
        PumpPending();
    }
    static std::vector<int> Selected(HWND hwnd)
    {
        std::vector<int> rows;
        const int count = int(SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_GETCOUNT, 0, 0));
        // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and a
        // negative value on error, so the comparison also leaves out errors.
        for (int row = 0; row < count; ++row)
            if (SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_GETSEL, WPARAM(row), 0) > 0)
                rows.push_back(row);
        return rows;
    }
    static bool Enabled(HWND hwnd, int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != FALSE; }
    // Composes the expected line: two marks, the interval right-aligned in five columns, the
    // pattern and the place name. An interval of 24 becomes "   24", while 123456 widens the
    // column and is not cut.
    static std::string Row(const char* marks, int interval, const char* pattern, const char* forum, const char* room)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%5d", interval);
        return std::string(marks) + number + " " + pattern + " " +
               static_cast<const char*>(GetAreaDisplayName(forum, room, FALSE));
    }
};

TEST_F(WalkListDlgTest, WalkedEntriesAreListedSortedWithTheirRowsByteForByte)
{
    // Added out of order on purpose for the sorting check. The first mark shows the hold state, ◇
    // for 1 and × for 3; the second shows the mode, ☆ for titles and ★ for contents. FALPHA ROOM01
    // is set to not read and gets no row.
    CRoomWalkData* held = Entry("FQUILVEX", "ROOM02");
    held->m_nHoldState = 1;
    held->m_nInterval = 24;
    Entry("FQUILVEX", "ROOM01", kWalkContents)->m_strRestriction = "Night";
    Entry("FALPHA", "ROOM03", kWalkTitles)->m_nInterval = 123456;
    Entry("FALPHA", "ROOM01", kWalkNotRead);
    Entry("FQUILVEX", "L01", kWalkTitles)->m_nHoldState = 3;
    Run([&](HWND hwnd) {
        EXPECT_EQ(ListBoxLines(hwnd, IDC_WALKLIST_LIST),
                  (std::vector<std::string>{Row("　☆", 123456, "(なし)", "FALPHA", "ROOM03"),
                                            Row("×☆", 0, "(なし)", "FQUILVEX", "L01"),
                                            Row("　★", 0, "Night", "FQUILVEX", "ROOM01"),
                                            Row("◇☆", 24, "(なし)", "FQUILVEX", "ROOM02")}));
        // Compared as literal text, independent of Row. The length counts bytes: 4 for two
        // double-byte marks, 5 for the number, and 8 for "(なし)" with a space on either side.
        EXPECT_EQ(ListBoxLines(hwnd, IDC_WALKLIST_LIST)[3].substr(0, 4 + 5 + 8), "◇☆   24 (なし) ");
        EXPECT_TRUE(Selected(hwnd).empty());
    });
}

TEST_F(WalkListDlgTest, ThePreselectionAsATable)
{
    Entry("FQUILVEX", "ROOM01")->m_LastWalkTime = CTime(2024, 3, 5, 7, 8, 9);
    Entry("FQUILVEX", "ROOM02");
    // A row is preselected on an exact match. An unknown room, a forum in other letter case and
    // empty names all leave the list without a selection.
    struct Case {
        const char* forum;
        const char* room;
        std::vector<int> selected;
    } cases[] = {{"FQUILVEX", "ROOM01", {0}}, {"FQUILVEX", "ROOM09", {}}, {"fquilvex", "ROOM01", {}}, {"", "", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forum) + " " + c.room);
        Run(
            [&](HWND hwnd) {
                EXPECT_EQ(Selected(hwnd), c.selected);
                // With no row selected, the texts are empty and every control that edits an entry
                // is disabled.
                const bool one = !c.selected.empty();
                EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_NAME),
                          one ? std::string(GetAreaDisplayName("FQUILVEX", "ROOM01", TRUE)) : "");
                EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_LASTWALK), one ? "2024/03/05 07:08:09" : "");
                for (int id : {IDC_WALKLIST_MODE0, IDC_WALKLIST_MODE1, IDC_WALKLIST_MODE2, IDC_WALKLIST_INTERVAL,
                               IDC_WALKLIST_RESTRICTION, IDC_WALKLIST_HOLD_ACCESS, IDC_WALKLIST_HOLD_TIMER,
                               IDC_WALKLIST_HOLD_UNTIL, IDC_WALKLIST_RELEASE})
                    EXPECT_EQ(Enabled(hwnd, id), one) << id;
            },
            c.forum, c.room);
    }
}

TEST_F(WalkListDlgTest, SeveralRowsChangeAtOnceAndAreRebuiltInPlace)
{
    CRoomWalkData* first = Entry("FQUILVEX", "ROOM01");
    first->m_nInterval = 24;
    CRoomWalkData* second = Entry("FQUILVEX", "ROOM02");
    second->m_nInterval = 48;
    CRoomWalkData* announcements = Entry("FQUILVEX", "ANN", kWalkContents);
    Run([&](HWND hwnd) {
        // Sorted: ANN, ROOM01, ROOM02.
        Select(hwnd, {1, 2});
        EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_NAME), "");
        EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_LASTWALK), "");
        // The two intervals, 24 and 48, differ, so the field stays empty instead of showing one of
        // them.
        EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_INTERVAL), "");
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKLIST_HOLD_TIMER));
        TypeInto(hwnd, IDC_WALKLIST_INTERVAL, "12");
        ClickNow(hwnd, IDC_WALKLIST_HOLD_TIMER);
        ClickNow(hwnd, IDC_WALKLIST_MODE0);
        // Three changes have rebuilt the rows by now, and the selection must have survived each of
        // them for the next to reach both entries.
        EXPECT_EQ(Selected(hwnd), (std::vector<int>{1, 2}));
        const std::vector<std::string> rows = ListBoxLines(hwnd, IDC_WALKLIST_LIST);
        ASSERT_EQ(rows.size(), 3u); // "読まない" keeps them listed
        // ◆ is hold state 2, and the blank second mark is the mode for not read.
        EXPECT_EQ(rows[1], Row("◆　", 12, "(なし)", "FQUILVEX", "ROOM01"));
        EXPECT_EQ(rows[2], Row("◆　", 12, "(なし)", "FQUILVEX", "ROOM02"));
        // The announcements and a room together offer no titles-only mode.
        Select(hwnd, {0, 1});
        EXPECT_FALSE(Enabled(hwnd, IDC_WALKLIST_MODE1));
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKLIST_MODE2));
        // Releases rows 0 and 1. ROOM02 is no longer selected, so it keeps its hold state of 2, as
        // checked below.
        ClickNow(hwnd, IDC_WALKLIST_RELEASE);
    });
    EXPECT_EQ(first->m_nInterval, 12);
    EXPECT_EQ(second->m_nInterval, 12);
    EXPECT_EQ(first->m_wWalkMode, kWalkNotRead);
    EXPECT_EQ(second->m_nHoldState, 2);
    EXPECT_EQ(first->m_nHoldState, 0);
    EXPECT_EQ(announcements->m_nHoldState, 0);
    EXPECT_EQ(announcements->m_nInterval, 0);
    // On reopening, the two rooms now set to not read are left out and just the announcements
    // remain.
    Run([](HWND hwnd) { EXPECT_EQ(ListBoxLines(hwnd, IDC_WALKLIST_LIST).size(), 1u); });
}

// Every row of a long walk list selected at once: the rows hold their walk entries, so the controls
// act on exactly the selected entries, and show what they share.
TEST_F(WalkListDlgTest, EveryRowOfALongListSelectedShowsTheirCommonSettings)
{
    // Makes 50,000 rows, so row numbers go beyond what a signed 16-bit value can hold.
    const int forums = 2000, rooms = 25;
    for (int forum = 0; forum < forums; ++forum)
        for (int room = 0; room < rooms; ++room) {
            char forumName[16], roomName[16];
            std::snprintf(forumName, sizeof forumName, "F%05d", forum);
            // For room 0 the format is plain "ANN" and the extra argument is ignored; the others
            // become ROOM01 to ROOM24.
            std::snprintf(roomName, sizeof roomName, room == 0 ? "ANN" : "ROOM%02d", room);
            CRoomWalkData* entry = Entry(forumName, roomName, kWalkContents);
            entry->m_nInterval = 24;
            entry->m_strRestriction = "Night";
        }
    Run([&](HWND hwnd) {
        HWND list = GetDlgItem(hwnd, IDC_WALKLIST_LIST);
        // A failing ASSERT leaves just this lambda, so Run still cancels the dialog and the test
        // does not hang in DoModal.
        ASSERT_EQ(int(SendMessage(list, LB_GETCOUNT, 0, 0)), forums * rooms);
        // Row -1 selects all rows at once; the notification after it is sent by hand, as in
        // Select.
        SendMessage(list, LB_SETSEL, TRUE, -1);
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_WALKLIST_LIST, LBN_SELCHANGE), LPARAM(list));
        PumpPending();
        const std::vector<int> selected = Selected(hwnd);
        ASSERT_EQ(selected.size(), size_t(forums * rooms));
        EXPECT_EQ(selected.back(), forums * rooms - 1);
        // The announcements among them offer no titles-only mode.
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKLIST_MODE0));
        EXPECT_FALSE(Enabled(hwnd, IDC_WALKLIST_MODE1));
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKLIST_MODE2));
        // All entries share the mode, interval and pattern, so these are shown, while the name
        // stays empty for more than one row.
        EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_WALKLIST_MODE2), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_WALKLIST_MODE0), UINT(BST_UNCHECKED));
        EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_INTERVAL), "24");
        EXPECT_EQ(ChosenComboLine(hwnd, IDC_WALKLIST_RESTRICTION), "Night");
        EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_NAME), "");
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKLIST_HOLD_TIMER));
        // A new interval goes into the selected rows' entries and into no other.
        Select(hwnd, {1, 26, forums * rooms - 1});
        EXPECT_EQ(Selected(hwnd), (std::vector<int>{1, 26, forums * rooms - 1}));
        TypeInto(hwnd, IDC_WALKLIST_INTERVAL, "7");
    });
    std::vector<std::string> changed;
    // Goes through the whole list and not just the three entries, so that a value written to a
    // wrong entry is found as well. Everything started at 24.
    for (POSITION f = m_app.m_pWalkList->m_ForumList.GetHeadPosition(); f;) {
        auto* forum = static_cast<CForumWalkData*>(m_app.m_pWalkList->m_ForumList.GetNext(f));
        for (POSITION r = forum->m_RoomList.GetHeadPosition(); r;) {
            auto* room = static_cast<CRoomWalkData*>(forum->m_RoomList.GetNext(r));
            if (room->m_nInterval != 24)
                changed.push_back(std::string(forum->m_strName) + " " + static_cast<const char*>(room->m_strKey) +
                                  " " + std::to_string(room->m_nInterval));
        }
    }
    // Sorted by forum and room: ANN, ROOM01 .. ROOM24 in each forum.
    EXPECT_EQ(changed, (std::vector<std::string>{"F00000 ROOM01 7", "F00001 ROOM01 7", "F01999 ROOM24 7"}));
}

TEST_F(WalkListDlgTest, ARebuildKeepsTheTopRow)
{
    char room[16];
    for (int i = 0; i < 200; ++i) {
        std::snprintf(room, sizeof room, "ROOM%03d", i);
        Entry("FQUILVEX", room);
    }
    Run([](HWND hwnd) {
        SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_SETTOPINDEX, 150, 0);
        // Read back and not assumed to be 150, since a list box limits the top index so that its
        // last page stays filled. The check after it makes sure that the list really scrolled.
        const int top = int(SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_GETTOPINDEX, 0, 0));
        ASSERT_GT(top, 100);
        // Changes one row near the top and the very last one, so the rebuild touches both ends of
        // the scrolled part.
        Select(hwnd, {top + 1, 199});
        ClickNow(hwnd, IDC_WALKLIST_HOLD_UNTIL);
        EXPECT_EQ(SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_GETTOPINDEX, 0, 0), top);
        // Two bytes are one double-byte mark, here the hold state.
        EXPECT_EQ(ListBoxLines(hwnd, IDC_WALKLIST_LIST)[199].substr(0, 2), "×");
    });
}

TEST_F(WalkListDlgTest, TheLastWalkResetsAsATable)
{
    // Taken once, so that the values set and the values expected come from the same moment.
    const CTime now = CTime::GetCurrentTime();
    const CTime yesterday = now - CTimeSpan(1, 0, 0, 0);
    const CTime tomorrow = now + CTimeSpan(1, 0, 0, 0);
    const CTime never = CRoomWalkData::NeverWalked();
    struct Case {
        int choice;
        CTime first, second; // after: ROOM01 (yesterday, selected), ROOM02 (tomorrow)
    } cases[] = {
        {CResetWalkTimeDlg::kSelected, never, tomorrow},
        {CResetWalkTimeDlg::kFuture, yesterday, never},
        {CResetWalkTimeDlg::kAll, never, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Returns the same two entries in every round, so their times must be set again after the
        // previous reset.
        CRoomWalkData* first = Entry("FQUILVEX", "ROOM01");
        first->m_LastWalkTime = yesterday;
        CRoomWalkData* second = Entry("FQUILVEX", "ROOM02");
        second->m_LastWalkTime = tomorrow;
        Run(
            [&](HWND hwnd) {
                // Registered while the walk list is open, since the reset dialog appears on top of
                // it. Its rule must be used up by the time the click on the button returns.
                CDialogResponder reset;
                reset.OnHelpId(CResetWalkTimeDlg::IDD, [&](HWND dialog) {
                    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1073)));
                    // Indexed by the choice, so the order here has to match the values of the
                    // choice constants.
                    const int radios[3] = {1073, 569, 570};
                    ClickNow(dialog, radios[c.choice]);
                    ClickNow(dialog, IDOK);
                });
                ClickNow(hwnd, IDC_WALKLIST_RESET);
                EXPECT_EQ(reset.UnusedRules(), 0);
                // Read without selecting the row again: the open dialog must show the new time by
                // itself. An entry never walked is displayed as the start of 1980.
                EXPECT_EQ(ControlText(hwnd, IDC_WALKLIST_LASTWALK),
                          c.first == never ? "1980/01/01 00:00:00" : std::string(yesterday.Format("%Y/%m/%d %H:%M:%S")));
            },
            "FQUILVEX", "ROOM01");
        EXPECT_EQ(first->m_LastWalkTime, c.first);
        EXPECT_EQ(second->m_LastWalkTime, c.second);
    }
}

TEST_F(WalkListDlgTest, TheTimerIsHeldOffWhileItExistsAndEnterDoesNotClose)
{
    Entry("FQUILVEX", "ROOM01");
    EXPECT_EQ(m_app.m_nTimerDepth, 0);
    {
        // The depth rises when the object is built, before DoModal, and falls when it is
        // destroyed. The inner block ends its life before the last check.
        CWalkListDlg dialog;
        EXPECT_EQ(m_app.m_nTimerDepth, 1);
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_WALK_LIST, [](HWND hwnd) {
            // The key goes to the window with the focus, so the list gets it first; the pending
            // messages are then handled before the dialog is checked to be still open.
            SetFocus(GetDlgItem(hwnd, IDC_WALKLIST_LIST));
            PressKey(VK_RETURN);
            PumpPending();
            EXPECT_TRUE(IsWindowVisible(hwnd));
            ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(m_app.m_nTimerDepth, 0);
}

} // namespace
