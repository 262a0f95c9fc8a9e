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

int PollDescriptors(DWORD timeoutMs)
{
    std::vector<pollfd> fds;
    std::vector<unsigned> serials;
    for (const auto& [fd, registration] : g_watched) {
        if (registration.running || registration.events == 0)
            continue;
        fds.push_back(pollfd{fd, registration.events, 0});
        serials.push_back(registration.serial);
    }
    if (fds.empty()) {
        if (timeoutMs != 0 && timeoutMs != INFINITE)
            poll(nullptr, 0, PollTimeout(timeoutMs));
        return 0;
    }
    int ready = poll(fds.data(), fds.size(), PollTimeout(timeoutMs));
    if (ready <= 0)
        return 0; // EINTR or nothing ready: the loop looks again
    int ran = 0;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0)
            continue;
        // An earlier callback may have unwatched or replaced this descriptor.
        auto found = g_watched.find(fds[i].fd);
        if (found == g_watched.end() || found->second.serial != serials[i])
            continue;
        ReadinessCallback callback = found->second.callback; // the callback may unwatch itself
        found->second.running = true;
        RunningMark mark{fds[i].fd, serials[i]};
        callback(fds[i].fd, fds[i].revents);
        ++ran;
    }
    return ran;
}
