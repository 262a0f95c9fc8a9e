#include "platform/win/Readiness.h"

#include "platform/win/WinUser.h"

#include <climits>
#include <map>
#include <poll.h>
#include <vector>

namespace {

struct Registration {
    short events = 0;
    ReadinessCallback callback;
    unsigned serial = 0; // tells a registration from a later one of the same descriptor
    bool running = false;
    short marked = 0; // revents told by MarkDescriptorReady, not yet run
};

std::map<int, Registration> g_watched;
unsigned g_nextSerial = 1;

// Clears the running mark when the callback returns or throws, unless the registration was replaced.
struct RunningMark {
    int fd;
    unsigned serial;
    ~RunningMark()
    {
        auto found = g_watched.find(fd);
        if (found != g_watched.end() && found->second.serial == serial)
            found->second.running = false;
    }
};

int PollTimeout(DWORD timeoutMs)
{
    if (timeoutMs == INFINITE)
        return -1;
    return timeoutMs > DWORD(INT_MAX) ? INT_MAX : int(timeoutMs);
}

} // namespace

void WatchDescriptor(int fd, short events, ReadinessCallback callback)
{
    Registration& registration = g_watched[fd];
    registration.events = events;
    registration.callback = std::move(callback);
    registration.serial = g_nextSerial++;
    registration.running = false;
}

void SetDescriptorEvents(int fd, short events)
{
    auto found = g_watched.find(fd);
    if (found != g_watched.end())
        found->second.events = events;
}

void MarkDescriptorReady(int fd, short revents)
{
    auto found = g_watched.find(fd);
    if (found != g_watched.end())
        found->second.marked = revents;
}

void UnwatchDescriptor(int fd)
{
    g_watched.erase(fd);
}

bool HasWatchedDescriptors()
{
    return !g_watched.empty();
}

std::vector<std::pair<int, short>> WatchedDescriptorEvents()
{
    std::vector<std::pair<int, short>> watched;
    for (const auto& [fd, registration] : g_watched)
        if (!registration.running && registration.events != 0)
            watched.emplace_back(fd, registration.events);
    return watched;
}

// Runs fd's callback with revents unless an earlier callback unwatched or replaced it.
static bool RunCallback(int fd, unsigned serial, short revents)
{
    auto found = g_watched.find(fd);
    if (found == g_watched.end() || found->second.serial != serial)
        return false;
    ReadinessCallback callback = found->second.callback; // the callback may unwatch itself
    found->second.running = true;
    RunningMark mark{fd, serial};
    callback(fd, revents);
    return true;
}

// The descriptors to poll (or, when marked, to run at once) with their serials.
struct PollSet {
    std::vector<pollfd> fds;
    std::vector<unsigned> serials;
    bool marked = false;
};

static PollSet CollectPollSet()
{
    PollSet set;
    for (auto& [fd, registration] : g_watched) {
        if (registration.running || (registration.events == 0 && registration.marked == 0))
            continue;
        if (registration.marked != 0 && !set.marked) {
            set.fds.clear();
            set.serials.clear();
            set.marked = true;
        }
        if (set.marked && registration.marked == 0)
            continue;
        set.fds.push_back(pollfd{fd, registration.events, registration.marked});
        set.serials.push_back(registration.serial);
        registration.marked = 0;
    }
    return set;
}

int PollDescriptors(DWORD timeoutMs)
{
    PollSet set = CollectPollSet();
    if (set.fds.empty()) {
        if (timeoutMs != 0 && timeoutMs != INFINITE)
            poll(nullptr, 0, PollTimeout(timeoutMs));
        return 0;
    }
    if (!set.marked) {
        const int ready = poll(set.fds.data(), set.fds.size(), PollTimeout(timeoutMs));
        if (ready <= 0)
            return 0; // EINTR or nothing ready: the loop looks again
    }
    int ran = 0;
    for (size_t i = 0; i < set.fds.size(); ++i)
        if (set.fds[i].revents != 0 && RunCallback(set.fds[i].fd, set.serials[i], set.fds[i].revents))
            ++ran;
    return ran;
}
