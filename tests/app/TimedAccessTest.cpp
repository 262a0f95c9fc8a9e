// The timed access: the time list's matcher and the once-a-minute check of the main frame's tick on
// the manual clock.
#include "autopilot/AccessPoint.h"
#include "core/TimeList.h"
#include "platform/base/Resources.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/ErrorLogEntries.h"

#include <gtest/gtest.h>

namespace {

// Each row asks the matcher whether a list text holds one time. EXPECT_EQ compares the returned
// BOOL itself, so a match has to come back as exactly TRUE, not just as non-zero.
TEST(TimeListTest, Contains)
{
    // The later rows pin down where reading stops. In "24:00 0:00" the first entry is out of
    // range, so the 0:00 after it is not found. In "1:2:3" the entry 1:2 counts as 1:02, and the
    // rest gives no further time.
    struct Case {
        const char* text;
        int hour;
        int minute;
        BOOL expected;
    } cases[] = {
        {"10:05", 10, 5, TRUE},
        {"10:05", 10, 6, FALSE},
        {"7:5", 7, 5, TRUE},
        {"07:05", 7, 5, TRUE},
        {"07: 05", 7, 5, TRUE},
        {"+7:+5", 7, 5, TRUE},
        {"\t7:05", 7, 5, TRUE},
        {"  1:00  2:30", 2, 30, TRUE},
        {"1:00 2:30 ", 2, 30, TRUE},
        // Nothing after the first invalid spot matches; what came before it still does.
        {"1:00 x 2:30", 2, 30, FALSE},
        {"1:00 x 2:30", 1, 0, TRUE},
        {"1:2:3", 1, 2, TRUE},
        {"1:2:3", 3, 0, FALSE},
        {"1:00,2:30", 2, 30, FALSE},
        {"7 :05", 7, 5, FALSE},
        {"24:00 0:00", 0, 0, FALSE},
        {"-1:00 0:00", 0, 0, FALSE},
        {"12:60 12:00", 12, 0, FALSE},
        {"12:-5 12:00", 12, 0, FALSE},
        {"99999999999999999999:00 0:00", 0, 0, FALSE},
        {"23:59", 23, 59, TRUE},
        {":05", 0, 5, FALSE},
        {"5:", 5, 0, FALSE},
        {"", 0, 0, FALSE},
        {"   ", 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeListContains(c.text, c.hour, c.minute), c.expected);
    }
    // Asked for midnight, so that a reading which turned a missing list into zeros would show up
    // as a false match.
    EXPECT_FALSE(TimeListContains(nullptr, 0, 0));
}

class TimedAccessTest : public StartupFixture {
protected:
    // Gives a new app with the conditions for a timed access met, so that the clock and the list
    // alone decide. HeldBack then takes away one condition at a time. The tests read the result
    // from m_nTimedAccesses.
    CStartupTestApp& Armed(const char* times)
    {
        CStartupTestApp& app = NewApp();
        app.m_bCountTimedAccess = TRUE;
        app.m_bStartupComplete = TRUE;
        app.Timer = CQuilvexApp::kTimerArmed | CQuilvexApp::kTimerEveryDay;
        app.TimerTimeList = times;
        return app;
    }
    // Sets the wall clock through CTime, which takes its fields as local time, so the listed times
    // are matched against local hours and minutes. The day is the same in each call.
    void SetLocalTime(int hour, int minute, int second)
    {
        m_clock.SetWallSeconds(CTime(2026, 5, 1, hour, minute, second).GetTime());
    }
};

// The ticks run one second apart: 10:04:58 and 10:04:59 give nothing, 10:05:00 fires. The 59 ticks
// that follow reach 10:05:59, still inside the listed minute, and must not fire again.
TEST_F(TimedAccessTest, FiresAtTheFirstTickOfAListedMinuteOnce)
{
    CStartupTestApp& app = Armed("10:05");
    SetLocalTime(10, 4, 58);
    app.OnTimerTick();
    m_clock.Advance(1000);
    app.OnTimerTick();
    EXPECT_EQ(app.m_nTimedAccesses, 0);
    m_clock.Advance(1000); // 10:05:00
    app.OnTimerTick();
    EXPECT_EQ(app.m_nTimedAccesses, 1);
    for (int i = 0; i < 59; ++i) {
        m_clock.Advance(1000);
        app.OnTimerTick();
    }
    EXPECT_EQ(app.m_nTimedAccesses, 1);
}

// The first tick an app gets counts as a new minute even at second 30, so a program started late
// within a listed minute still makes its access.
TEST_F(TimedAccessTest, StartedInsideTheMinuteFiresAtOnce)
{
    CStartupTestApp& app = Armed("10:05");
    SetLocalTime(10, 5, 30);
    app.OnTimerTick();
    EXPECT_EQ(app.m_nTimedAccesses, 1);
}

TEST_F(TimedAccessTest, AClockJumpOfAnHourDoesNotFire)
{
    // 11:05 is listed as well, so the list would allow a second access. Only the comparison of
    // minute fields, 5 against 5, keeps the count at 1.
    CStartupTestApp& app = Armed("10:05 11:05");
    SetLocalTime(10, 5, 30);
    app.OnTimerTick();
    ASSERT_EQ(app.m_nTimedAccesses, 1);
    // The minute field is the same after the jump: the tick is not a new minute.
    SetLocalTime(11, 5, 31);
    app.OnTimerTick();
    EXPECT_EQ(app.m_nTimedAccesses, 1);
}

TEST_F(TimedAccessTest, HeldBack)
{
    struct Case {
        const char* name;
        // Undoes one of the conditions Armed has set up. The lambdas capture nothing, which is
        // what lets them convert to a plain function pointer.
        void (*hold)(CStartupTestApp&);
    } cases[] = {
        {"before start-up completed", [](CStartupTestApp& app) { app.m_bStartupComplete = FALSE; }},
        {"timer off", [](CStartupTestApp& app) { app.Timer &= ~UINT(CQuilvexApp::kTimerArmed); }},
        {"timer depth raised", [](CStartupTestApp& app) { app.m_nTimerDepth = 1; }},
        {"automatic access pending", [](CStartupTestApp& app) { app.m_bAutoAccessPending = TRUE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Armed makes a new app for each row, so a hold from one row does not carry over to the
        // next.
        CStartupTestApp& app = Armed("10:05");
        c.hold(app);
        // The clock stands exactly on the listed minute, so a count of 0 can only come from the
        // hold.
        SetLocalTime(10, 5, 0);
        app.OnTimerTick();
        EXPECT_EQ(app.m_nTimedAccesses, 0);
    }
}

// Calls StartTimedAccess directly, without clock or tick. A missing group ends in the log, a
// missing ID in a message box, and only with both present does the browse mode change.
TEST_F(TimedAccessTest, TheGroupComesFromTheAccessPointsAndTheBrowseModeSwitches)
{
    struct Case {
        const char* name;
        const char* group; // TimerAccessPoint
        bool idListed;     // the first user's ID is among TimerIDs
        bool noIdMessage;  // 10200 shown
        bool switchedMode; // the browse mode went to ViewModeSwitch
        bool noGroupLogged; // 10022 in the error log
    } cases[] = {
        {"no such group", "DAY", true, false, false, true},
        {"no group", "", true, false, false, true},
        {"group, no listed ID", "NIGHT", false, true, false, false},
        {"group and ID", "NIGHT", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder, so the log of the row before is deleted first. Removing a
        // file that does not exist is no error.
        std::filesystem::remove(m_folder.Path("data/ERRORLOG.TXT"));
        CStartupTestApp& app = NewApp();
        app.m_strDataFolder = m_data.c_str();
        app.m_pAccessPoints = std::make_unique<CAPSet>();
        for (const char* name : {"MORNING", "NIGHT"}) {
            auto* group = new CAPGroup;
            group->m_strName = name;
            app.m_pAccessPoints->m_groups.AddTail(group);
        }
        app.TimerAccessPoint = c.group;
        app.Timer = CQuilvexApp::kTimerArmed | CQuilvexApp::kTimerEveryDay;
        app.DiskFreeLowThreshold = 0;
        app.TavixID = "AB12345";
        if (c.idListed)
            app.TimerIDs.AddTail("AB12345");
        // Both modes start at 0 and the switch value is 1, so a 1 in ViewMode[0] afterwards shows
        // that the switch was applied.
        app.ViewMode[0] = app.ViewMode[1] = 0;
        app.ViewModeSwitch = 1;
        CMessageBoxResponder boxes;
        // The answer is registered only for the row that expects the box. The unused-rule check
        // then proves that the box came up, and the count of shown boxes that no other did.
        if (c.noIdMessage)
            boxes.OnMessage(IDS_10200, IDOK);
        app.StartTimedAccess();
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(boxes.Shown().size(), c.noIdMessage ? 1u : 0u);
        EXPECT_EQ(app.ViewMode[0], c.switchedMode ? 1 : 0);
        // A row that logs nothing may leave no file at all; that reads as an empty log.
        const std::string log =
            m_folder.Exists("data/ERRORLOG.TXT") ? m_folder.Read("data/ERRORLOG.TXT") : "";
        const std::vector<std::string> logged = ErrorLogMessages(log);
        const std::vector<std::string> expected = {LoadStringResource(IDS_10022)};
        EXPECT_EQ(logged, c.noGroupLogged ? expected : std::vector<std::string>{}) << log;
    }
}

// A group named by SETTING.DAT that the access points no longer hold is no group once they are
// loaded; the timer then logs 10022 instead of calling.
TEST_F(TimedAccessTest, AStartForgetsATimerGroupThatIsGone)
{
    WriteSettings([](CQuilvexApp& writer) { writer.TimerAccessPoint = "GONE"; });
    NewApp();
    // The start value differs from both "GONE" and the expected empty text, so the check also
    // fails if the callback never ran.
    CString group = "unread";
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) { group = app.TimerAccessPoint; }));
    EXPECT_EQ(group, "");
}

} // namespace
