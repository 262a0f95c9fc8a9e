// The one clock: a tick that wraps like GetTickCount's, a wall time that can jump on its own, and
// the scoped replacement that lets waits cost a test nothing.
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, TickWrapsAndElapsedSurvivesTheWrap)
{
    CManualClock clock(0xFFFFFF00);
    CScopedClock scope(clock);
    DWORD start = GetTickCount();
    clock.Advance(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);
    EXPECT_EQ(GetTickCount() - start, 0x200u);
}

TEST(ClockTest, AdvanceMovesBothAndWallJumpMovesOnlyTheWall)
{
    CManualClock clock(1000, 2000000000);
    clock.Advance(2500);
    EXPECT_EQ(clock.TickCount(), 3500u);
    EXPECT_EQ(clock.WallSeconds(), 2000000002); // 2.5 s later, whole seconds shown
    clock.Advance(500);
    EXPECT_EQ(clock.WallSeconds(), 2000000003); // the half seconds add up
    clock.SetWallSeconds(1000000000);           // the user sets the clock back
    EXPECT_EQ(clock.TickCount(), 4000u);
    EXPECT_EQ(clock.WallSeconds(), 1000000000);
}

TEST(ClockTest, SleepUnderManualClockAdvancesItAtOnce)
{
    CManualClock clock(50);
    CScopedClock scope(clock);
    Sleep(60000); // a minute of waiting would time the test out under the system clock
    EXPECT_EQ(GetTickCount(), 60050u);
    EXPECT_EQ(clock.WallSeconds(), 946684800 + 60);
}

TEST(ClockTest, ScopedClocksNestAndRestore)
{
    IClock* system = &CurrentClock();
    CManualClock outer(1), inner(2);
    {
        CScopedClock outerScope(outer);
        EXPECT_EQ(&CurrentClock(), &outer);
        {
            CScopedClock innerScope(inner);
            EXPECT_EQ(GetTickCount(), 2u);
        }
        EXPECT_EQ(GetTickCount(), 1u);
    }
    EXPECT_EQ(&CurrentClock(), system);
}

TEST(ClockTest, SystemClockTickFollowsItsWait)
{
    IClock& system = CurrentClock();
    DWORD start = system.TickCount();
    system.Wait(20);
    EXPECT_GE(system.TickCount() - start, 20u); // unsigned difference: right across a wrap too
    EXPECT_GT(system.WallSeconds(), 1600000000);
}

} // namespace
