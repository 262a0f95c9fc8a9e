#pragma once
// The one clock. GetTickCount, CTime::GetCurrentTime and the timers all read it; a test installs a
// manual clock so that waits of seconds cost nothing.
#include "platform/base/Types.h"
#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 as GetTickCount does.
    virtual DWORD TickCount() = 0;
    // Wall time, seconds since 1970-01-01 UTC.
    virtual std::int64_t WallSeconds() = 0;
    // A short busy wait of the user-interface thread (DTR drop, break, TAPI waits).
    virtual void Wait(DWORD milliseconds) = 0;
};

// Test clock: the tick moves only by Advance (which moves the wall time with it); the wall time can
// also jump on its own, as the user's clock can, without moving the tick.
class CManualClock : public IClock {
public:
    explicit CManualClock(DWORD startTick = 0, std::int64_t startWall = 946684800);
    DWORD TickCount() override { return m_tick; }
    std::int64_t WallSeconds() override { return m_wallMs / 1000; }
    void Wait(DWORD milliseconds) override { Advance(milliseconds); }
    void Advance(DWORD milliseconds);
    void SetWallSeconds(std::int64_t seconds) { m_wallMs = seconds * 1000; }

private:
    DWORD m_tick;
    std::int64_t m_wallMs;
};

// The clock in force (the system clock unless a test installed another).
IClock& CurrentClock();
// Installs a clock for the current scope (tests); restores the previous one when destroyed.
class CScopedClock {
public:
    explicit CScopedClock(IClock& clock);
    ~CScopedClock();
    CScopedClock(const CScopedClock&) = delete;
    CScopedClock& operator=(const CScopedClock&) = delete;

private:
    IClock* m_previous;
};

DWORD GetTickCount();
// The Parts' short busy waits; the manual clock completes them at once.
void Sleep(DWORD milliseconds);
