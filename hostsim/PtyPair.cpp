/*
 * Makes a pseudo-terminal and publishes its terminal end under a fixed link. The constructor stops
 * at the first failure and leaves the reason in m_startError, so StartError is to be checked
 * before the descriptor is used. The destructor removes the link even after ReleaseFd, so the pair
 * must outlive the program's need to open the port by that path.
 */
#include "hostsim/PtyPair.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

CPtyPair::CPtyPair(const std::string& folder) : m_folder(folder)
{
    m_fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (m_fd < 0 || ::grantpt(m_fd) != 0 || ::unlockpt(m_fd) != 0 ||
        ::ptsname_r(m_fd, name, sizeof name) != 0) {
        m_startError = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
        return;
    }
    // A link an earlier pair left behind names a terminal that is gone.
    ::unlink(PortPath().c_str());
    if (::symlink(name, PortPath().c_str()) != 0) {
        m_startError = "cannot link " + PortPath() + ": " + std::strerror(errno);
        return;
    }
    m_holdFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw mode is set through the held terminal end, so bytes are neither echoed nor translated
    // before the program opens it.
    termios settings{};
    if (m_holdFd < 0 || ::tcgetattr(m_holdFd, &settings) != 0) {
        m_startError = std::string("cannot open the terminal end: ") + std::strerror(errno);
        return;
    }
    ::cfmakeraw(&settings);
    ::tcsetattr(m_holdFd, TCSANOW, &settings);
}

CPtyPair::~CPtyPair()
{
    ReleaseHold();
    if (m_fd >= 0)
        ::close(m_fd);
    ::unlink(PortPath().c_str());
}

int CPtyPair::ReleaseFd()
{
    // Forgetting the descriptor keeps the destructor from closing it a second time.
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void CPtyPair::ReleaseHold()
{
    if (m_holdFd >= 0)
        ::close(m_holdFd);
    m_holdFd = -1;
}
