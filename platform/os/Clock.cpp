// The system clock and the hook through which tests replace it.
#include "platform/os/Clock.h"

#include <cerrno>
#include <ctime>

namespace {

class CSystemClock : public IClock {
public:
    // The monotonic clock never jumps with the user's clock; truncating to 32 bits gives the same
    // wrap every 49.7 days that GetTickCount has.
    DWORD TickCount() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return DWORD(std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000);
    }
    std::int64_t WallSeconds() override
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return std::int64_t(now.tv_sec);
    }
    void Wait(DWORD milliseconds) override
    {
        timespec rest{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000};
        while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
        }
    }
};

IClock* g_installedClock = nullptr;

} // namespace

CManualClock::CManualClock(DWORD startTick, std::int64_t startWall)
    : m_tick(startTick), m_wallMs(startWall * 1000)
{
}

void CManualClock::Advance(DWORD milliseconds)
{
    m_tick += milliseconds; // unsigned: wraps at 2^32 like the real tick
    m_wallMs += milliseconds;
}

IClock& CurrentClock()
{
    static CSystemClock systemClock;
    return g_installedClock ? *g_installedClock : systemClock;
}

CScopedClock::CScopedClock(IClock& clock) : m_previous(g_installedClock)
{
    g_installedClock = &clock;
}

CScopedClock::~CScopedClock()
{
    g_installedClock = m_previous;
}

DWORD GetTickCount()
{
    return CurrentClock().TickCount();
}

void Sleep(DWORD milliseconds)
{
    CurrentClock().Wait(milliseconds);
}
