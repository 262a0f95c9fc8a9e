#pragma once
// The file descriptors the message loop watches (the sockets of the program). Every loop, the main
// one and the modal ones, polls them whenever it looks for messages and while it waits, and runs the
// callback of each descriptor that is ready.
#include "platform/base/Types.h"
#include <functional>
#include <utility>
#include <vector>

// revents as poll() reports them.
using ReadinessCallback = std::function<void(int fd, short revents)>;

// Watches fd for events (POLLIN, POLLOUT ...), replacing an earlier registration of fd.
void WatchDescriptor(int fd, short events, ReadinessCallback callback);
// Changes what fd is watched for (0: nothing for now, the registration stays).
void SetDescriptorEvents(int fd, short events);
void UnwatchDescriptor(int fd);
// Tells the next poll that fd is ready for revents without asking the system (a socket whose read
// filled the buffer most likely holds more). The callback runs once; a wrong guess costs it a read
// that would block.
void MarkDescriptorReady(int fd, short revents);
bool HasWatchedDescriptors();
// The descriptors a wait must wake for now, with their events (running callbacks left out).
std::vector<std::pair<int, short>> WatchedDescriptorEvents();

// Polls the watched descriptors, waiting up to timeoutMs (0: not at all, INFINITE: until one is
// ready), and runs the callback of each that is ready; returns how many ran. A callback that is
// running is not run again from a loop it started. Without descriptors it sleeps the time (and
// returns at once for INFINITE, which nothing could end). Descriptors marked ready are run without
// a poll, the others then wait for the next one.
int PollDescriptors(DWORD timeoutMs);
