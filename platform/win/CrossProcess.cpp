/*
 * Lets processes of one user list each other's top-level windows and send them registered messages
 * over Unix sockets in the runtime folder. A receiver registers message names and opens its
 * channel; ServeChannel, called when the listening descriptor turns readable, then answers one
 * request a connection, with the window list or with the result of a local SendMessage. A sender
 * builds the socket path from the process id, connects, writes one Request and reads the answer
 * under a deadline. A message crosses only when both sides have registered its name. The state is
 * plain globals without locks, so calls belong on one thread.
 */
#include "platform/win/CrossProcess.h"

#include "platform/os/RuntimeFolder.h"
#include "platform/win/Readiness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The wire: one request a connection, one answer back. Both ends are builds of this program, so the
// records go as they are.
constexpr std::uint32_t kMagic = 0x57585651; // "QVXW"
constexpr std::uint32_t kListWindows = 1;
constexpr std::uint32_t kSendMessage = 2;
constexpr size_t kNameSize = 64;
constexpr size_t kClassSize = 64;
constexpr size_t kTitleSize = 128;
constexpr std::uint32_t kMaxWindows = 256;
constexpr char kChannelPrefix[] = "wnd-";

// The message travels by name, not number, because the receiver looks the name up in its own table
// and may hold it under a different number. The fields fill 96 bytes (4 + 4 + 8 + 64 + 8 + 8) and
// are sent straight from memory, so both ends must agree on the layout.
struct Request {
    std::uint32_t magic;
    std::uint32_t kind;
    std::uint64_t window;
    char name[kNameSize];
    std::uint64_t wParam;
    std::int64_t lParam;
};

// The delivered field tells a handler that returned 0 apart from a message that reached no window.
struct SendAnswer {
    std::uint32_t magic;
    std::uint32_t delivered;
    std::int64_t result;
};

// Followed on the wire by count entries; a count of 0 is a complete answer.
struct ListHeader {
    std::uint32_t magic;
    std::uint32_t count;
};

// Fixed arrays make an entry 200 bytes (8 + 64 + 128), so the count alone gives the length of the
// rest of the answer. Longer class names and titles are cut to fit.
struct WindowEntry {
    std::uint64_t handle;
    char className[kClassSize];
    char title[kTitleSize];
};

// Deadlines on the real clock, in milliseconds: these waits are for another process, which a test's
// manual clock does not move.
using Deadline = std::int64_t;

// The monotonic clock does not jump when the system time is set. 12 s and 345,678,901 ns give
// 12345; the part below a millisecond is dropped.
std::int64_t NowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

Deadline DeadlineIn(UINT ms)
{
    return NowMs() + std::int64_t(ms);
}

int g_listenFd = -1;
pid_t g_listenPid = 0; // a forked child inherits the descriptor but does not own the channel
std::string g_channelPath;
// The process whose message is being handled right now, 0 outside such a call.
DWORD g_sender = 0;

// Message names allowed to cross, each with its number in this process. Sender and receiver both
// consult it: one turns a number into a name, the other a name into a number.
std::map<std::string, UINT>& CrossNames()
{
    static std::map<std::string, UINT> names;
    return names;
}

std::string ChannelPath(const std::string& folder, DWORD processId)
{
    return folder + "/" + kChannelPrefix + std::to_string(processId);
}

// False when the path would leave no room for the terminating zero: with the 108 bytes Linux gives
// sun_path, 107 characters still fit.
bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A passed deadline gives 0, not a negative number, which poll would take as waiting forever.
// Bytes that are already there can still be read then.
int RemainingMs(Deadline deadline)
{
    const std::int64_t left = deadline - NowMs();
    return left > 0 ? int(left) : 0;
}

// Reads exactly size bytes before the deadline.
bool ReadAll(int fd, void* data, size_t size, Deadline deadline)
{
    char* bytes = static_cast<char*>(data);
    // A stream may deliver a record in pieces, so 96 bytes can arrive as 60 and then 36; the
    // deadline covers them together.
    for (size_t done = 0; done < size;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, RemainingMs(deadline)) <= 0)
            return false;
        const ssize_t n = ::recv(fd, bytes + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the other end closed before the record was complete.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The counterpart of ReadAll; a size of 0 succeeds without touching the socket, as for an empty
// window list.
bool WriteAll(int fd, const void* data, size_t size, Deadline deadline)
{
    const char* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, RemainingMs(deadline)) <= 0)
            return false;
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // program. MSG_DONTWAIT is needed because accepted sockets are blocking: a send larger
        // than the free buffer would otherwise outwait the deadline.
        const ssize_t n = ::send(fd, bytes + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The kernel supplies these credentials, so the peer cannot choose them. A process running as
// another user fails here, on the serving and the sending side alike.
bool PeerOf(int fd, ucred& peer)
{
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

// Zeroing the field first keeps leftover memory off the wire and guarantees the terminator.
void CopyName(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    for (HWND window = ::GetWindow(::GetDesktopWindow(), GW_CHILD); window;
         window = ::GetWindow(window, GW_HWNDNEXT))
        windows.push_back(window);
    return windows;
}

// ---- The serving side ----

void AnswerList(int fd, Deadline deadline)
{
    std::vector<WindowEntry> entries;
    for (HWND window : TopLevelWindows()) {
        // ListWindowsOf refuses a larger count outright, so the list is cut here.
        if (entries.size() == kMaxWindows)
            break;
        WindowEntry entry{};
        entry.handle = std::uint64_t(reinterpret_cast<std::uintptr_t>(window));
        ::GetClassName(window, entry.className, int(kClassSize));
        ::GetWindowText(window, entry.title, int(kTitleSize));
        entries.push_back(entry);
    }
    const ListHeader header{kMagic, std::uint32_t(entries.size())};
    if (WriteAll(fd, &header, sizeof header, deadline))
        WriteAll(fd, entries.data(), entries.size() * sizeof(WindowEntry), deadline);
}

void AnswerSend(int fd, const Request& request, DWORD sender, Deadline deadline)
{
    SendAnswer answer{kMagic, 0, 0};
    // A full field may lack a terminator, so the length is bounded by the field.
    const std::string name(request.name, strnlen(request.name, kNameSize));
    auto message = CrossNames().find(name);
    HWND window = reinterpret_cast<HWND>(std::uintptr_t(request.window));
    // The handle comes from outside and is only compared by value until it is found in this list.
    const std::vector<HWND> windows = TopLevelWindows();
    // Only a live top-level window, and only a message this program lets cross.
    if (message != CrossNames().end() && std::find(windows.begin(), windows.end(), window) != windows.end()) {
        // The handler may pump messages and so serve another request inside this one; saving the
        // outer value gives it back its own sender afterwards.
        const DWORD outer = g_sender;
        g_sender = sender;
        answer.result =
            ::SendMessage(window, message->second, WPARAM(request.wParam), LPARAM(request.lParam));
        g_sender = outer;
        answer.delivered = 1;
    }
    WriteAll(fd, &answer, sizeof answer, deadline);
}

// Returning without an answer simply closes the connection, which the sender sees as a failed
// read. A send gets a new deadline, set before the handler runs, so the handler's time counts
// against it.
void ServeConnection(int fd)
{
    const Deadline deadline = DeadlineIn(kCrossProcessTimeoutMs);
    ucred peer{};
    Request request{};
    if (!PeerOf(fd, peer) || !ReadAll(fd, &request, sizeof request, deadline) || request.magic != kMagic)
        return;
    if (request.kind == kListWindows)
        AnswerList(fd, deadline);
    else if (request.kind == kSendMessage)
        AnswerSend(fd, request, DWORD(peer.pid), DeadlineIn(kCrossProcessTimeoutMs));
}

void ServeChannel(int listenFd, short)
{
    // The listening socket does not block, so accept fails once the queue is empty and the loop
    // ends.
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ServeConnection(fd);
        ::close(fd);
    }
}

// ---- The sending side ----

// Gone, or (a child of ours) ended and not yet awaited: either way it will never answer.
bool HasEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    // An ended child still answers kill until it is awaited. WNOWAIT leaves its exit status for
    // the code that really waits for it; with WNOHANG a running child also returns 0, but si_pid
    // stays 0.
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// A connection to the channel of processId, checked to be that process's own; -1 when it has ended.
int Connect(DWORD processId)
{
    const std::string folder = GetRuntimeFolder();
    sockaddr_un address{};
    if (folder.empty() || !FillAddress(ChannelPath(folder, processId), address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    ucred peer{};
    // A local socket connects at once or not at all: a full backlog counts as no answer.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerOf(fd, peer) ||
        DWORD(peer.pid) != processId) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Finds peers by the file names in the runtime folder, leaving out this process.
std::vector<DWORD> ChannelProcesses()
{
    std::vector<DWORD> processes;
    const std::string folder = GetRuntimeFolder();
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return processes;
    const size_t prefixLength = std::strlen(kChannelPrefix);
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, kChannelPrefix, prefixLength) != 0 || !name[prefixLength])
            continue;
        char* end = nullptr;
        const unsigned long id = std::strtoul(name + prefixLength, &end, 10);
        // Trailing characters rule a name out, so "wnd-123.new", a channel still being set up, is
        // skipped.
        if (*end || id == 0 || id == DWORD(::getpid()))
            continue;
        // The channel of a process that has ended is left over: the folder is ours to tidy.
        if (::kill(pid_t(id), 0) != 0 && errno == ESRCH)
            ::unlink((folder + "/" + name).c_str());
        else
            processes.push_back(DWORD(id));
    }
    ::closedir(dir);
    // readdir gives no fixed order; sorting makes searches go by ascending process id.
    std::sort(processes.begin(), processes.end());
    return processes;
}

// One deadline spans the whole exchange. A failure at whatever point yields an empty list, never a
// partial one.
std::vector<WindowEntry> ListWindowsOf(DWORD processId)
{
    std::vector<WindowEntry> entries;
    const Deadline deadline = DeadlineIn(kCrossProcessTimeoutMs);
    const int fd = Connect(processId);
    if (fd < 0)
        return entries;
    Request request{};
    request.magic = kMagic;
    request.kind = kListWindows;
    ListHeader header{};
    if (WriteAll(fd, &request, sizeof request, deadline) && ReadAll(fd, &header, sizeof header, deadline) &&
        header.magic == kMagic && header.count <= kMaxWindows) {
        // The count was checked first, so this allocates at most 256 entries, 51,200 bytes.
        entries.resize(header.count);
        if (!ReadAll(fd, entries.data(), entries.size() * sizeof(WindowEntry), deadline))
            entries.clear();
    }
    ::close(fd);
    for (WindowEntry& entry : entries) {
        // The text was filled in by another process, so it is terminated again before being used
        // as a C string.
        entry.className[kClassSize - 1] = '\0';
        entry.title[kTitleSize - 1] = '\0';
    }
    return entries;
}

std::vector<std::pair<CRemoteWnd, WindowEntry>> AllRemoteWindows()
{
    std::vector<std::pair<CRemoteWnd, WindowEntry>> windows;
    for (DWORD processId : ChannelProcesses())
        for (const WindowEntry& entry : ListWindowsOf(processId))
            windows.push_back({CRemoteWnd{processId, entry.handle}, entry});
    return windows;
}

// A null pattern matches everything, while an empty string matches only an empty name.
bool Matches(LPCSTR wanted, const char* actual, bool ignoreCase)
{
    if (!wanted)
        return true;
    return ignoreCase ? ::strcasecmp(wanted, actual) == 0 : std::strcmp(wanted, actual) == 0;
}

} // namespace

DWORD GetCurrentProcessId()
{
    return DWORD(::getpid());
}

DWORD GetParentProcessId()
{
    return DWORD(::getppid());
}

// A name of 64 characters or more is still registered locally but cannot cross, as it would not
// fit the request with its terminator.
UINT RegisterCrossProcessMessage(LPCSTR name)
{
    const UINT message = ::RegisterWindowMessage(name);
    if (message && std::strlen(name) < kNameSize)
        CrossNames()[name] = message;
    return message;
}

// Calling again in the same process changes nothing. A forked child fails the process id test and
// opens a channel of its own.
BOOL AcceptCrossProcessMessages()
{
    if (g_listenFd >= 0 && g_listenPid == ::getpid())
        return TRUE;
    const std::string folder = GetRuntimeFolder();
    const std::string path = folder.empty() ? folder : ChannelPath(folder, GetCurrentProcessId());
    // Bound and listening under a name of its own first: the channel appears only when it answers.
    const std::string pending = path + ".new";
    sockaddr_un address{};
    if (path.empty() || !FillAddress(pending, address))
        return FALSE;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return FALSE;
    // Files of these names belong to an ended process that had our id.
    ::unlink(pending.c_str());
    // Permissions are set before listen, so no connection succeeds earlier. The rename replaces a
    // leftover file in one step.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(pending.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 ||
        ::rename(pending.c_str(), path.c_str()) != 0) {
        ::close(fd);
        ::unlink(pending.c_str());
        return FALSE;
    }
    g_listenFd = fd;
    g_listenPid = ::getpid();
    g_channelPath = path;
    WatchDescriptor(fd, POLLIN, ServeChannel);
    return TRUE;
}

BOOL WaitForCrossProcessChannel(DWORD processId, DWORD timeoutMs)
{
    const std::string folder = GetRuntimeFolder();
    if (folder.empty())
        return FALSE;
    const std::string path = ChannelPath(folder, processId);
    const Deadline deadline = DeadlineIn(timeoutMs);
    for (;;) {
        // A channel left by a program that was killed is no channel.
        if (HasEnded(pid_t(processId)))
            return FALSE;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
            return TRUE;
        // Tested after the look at the folder, so a timeout of 0 still checks once. The pause
        // below is 1 to 5 ms, shorter near the deadline.
        if (NowMs() >= deadline)
            return FALSE;
        ::poll(nullptr, 0, std::min(5, std::max(1, RemainingMs(deadline))));
    }
}

void CloseCrossProcessChannel()
{
    if (g_listenFd < 0)
        return;
    UnwatchDescriptor(g_listenFd);
    ::close(g_listenFd);
    // A forked child closes only its copy of the descriptor; the file belongs to the parent, which
    // may still be listening.
    if (g_listenPid == ::getpid())
        ::unlink(g_channelPath.c_str());
    g_listenFd = -1;
    g_listenPid = 0;
    g_channelPath.clear();
}

DWORD GetCrossProcessSender()
{
    return g_sender;
}

std::vector<CRemoteWnd> GetRemoteTopLevelWindows()
{
    std::vector<CRemoteWnd> windows;
    for (const auto& [window, entry] : AllRemoteWindows())
        windows.push_back(window);
    return windows;
}

// Returns the first match by ascending process id, then in the order the owner lists its windows;
// an empty value when there is none. Class names ignore case, titles do not.
CRemoteWnd FindRemoteWindow(LPCSTR className, LPCSTR windowName)
{
    for (const auto& [window, entry] : AllRemoteWindows())
        if (Matches(className, entry.className, true) && Matches(windowName, entry.title, false))
            return window;
    return {};
}

BOOL SendMessageTimeout(const CRemoteWnd& window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        LRESULT* result)
{
    // Set first, so each failure below leaves 0 in the result.
    if (result)
        *result = 0;
    // The number is this process's own; one that was not registered for crossing has no name to
    // send, and the call fails.
    const auto name = std::find_if(CrossNames().begin(), CrossNames().end(),
                                   [message](const auto& entry) { return entry.second == message; });
    if (!window || name == CrossNames().end())
        return FALSE;
    const Deadline deadline = DeadlineIn(timeoutMs);
    const int fd = Connect(window.processId);
    if (fd < 0)
        return FALSE;
    Request request{};
    request.magic = kMagic;
    request.kind = kSendMessage;
    request.window = window.handle;
    CopyName(request.name, kNameSize, name->first.c_str());
    request.wParam = std::uint64_t(wParam);
    request.lParam = std::int64_t(lParam);
    SendAnswer answer{};
    const bool answered = WriteAll(fd, &request, sizeof request, deadline) &&
                          ReadAll(fd, &answer, sizeof answer, deadline) && answer.magic == kMagic &&
                          answer.delivered;
    ::close(fd);
    if (answered && result)
        *result = LRESULT(answer.result);
    return answered ? TRUE : FALSE;
}

// A return of 0 may be the handler's answer or a failure; SendMessageTimeout tells them apart.
LRESULT SendMessage(const CRemoteWnd& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    SendMessageTimeout(window, message, wParam, lParam, kCrossProcessTimeoutMs, &result);
    return result;
}

BOOL WatchParentProcess(std::function<void()> onEnd)
{
    const pid_t parent = ::getppid();
    // A pidfd turns readable when its process ends. A parent id of 1 or below counts as a parent
    // already gone.
    int fd = parent > 1 ? int(::syscall(SYS_pidfd_open, parent, 0)) : -1;
    // Handed to another parent already, before or while the watch was set up: the end is now.
    if (fd >= 0 && ::getppid() != parent) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        // Starting at 1 makes the eventfd readable at once, so the same watch below reports the
        // end.
        fd = ::eventfd(1, EFD_CLOEXEC);
        if (fd < 0)
            return FALSE;
    }
    WatchDescriptor(fd, POLLIN, [onEnd = std::move(onEnd)](int ready, short) {
        UnwatchDescriptor(ready);
        ::close(ready);
        onEnd();
    });
    return TRUE;
}
