/*
 * Stands in for a modem and the host behind it, so that code driving a serial line can be tested
 * without hardware. The constructor starts socat, opens one end of the pair and hands it to a
 * thread, which polls it and passes what it reads to Take. Until a dial succeeds, bytes are
 * gathered into command lines and answered; after it they join the host transcript, which PlayHost
 * matches against the script. One mutex guards this state against the test's own calls. Take and
 * Send lock it, and the helpers below them rely on that and must not lock again.
 */
#include "tests/comm/support/ModemEmulator.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Guards against a lost byte hanging a test; nothing is timed against it.
constexpr long kGiveUpMs = 5000;

// Real time: the program's clock may be a manual one in these tests.
long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Takes less than 1000 ms: the whole pause goes into the nanosecond field, and nanosleep refuses a
// billion or more there.
void PauseMs(long ms)
{
    timespec pause{0, ms * 1000000};
    nanosleep(&pause, nullptr);
}

// A file that does not exist yet reads as empty, so the log can be polled before the child has
// created it.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool StartsWithAt(const std::string& line)
{
    return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') && (line[1] == 'T' || line[1] == 't');
}

} // namespace

CModemEmulator::CModemEmulator(const std::string& folder, std::vector<HostStep> hostScript)
    : m_folder(folder), m_script(std::move(hostScript))
{
    StartSocat();
    if (!m_startError.empty())
        return;
    m_fd = ::open((m_folder + "/b").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        m_startError = std::string("cannot open the far end: ") + std::strerror(errno);
        return;
    }
    // Started last, because Serve uses m_fd at once and the start error must be settled before a
    // second thread exists.
    m_thread = std::thread([this] { Serve(); });
}

CModemEmulator::~CModemEmulator()
{
    // The thread is joined before the descriptor is closed, so it cannot poll a closed one.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_socat > 0) {
        kill(m_socat, SIGTERM);
        waitpid(m_socat, nullptr, 0);
    }
}

void CModemEmulator::StartSocat()
{
    const std::string log = m_folder + "/socat.log";
    const std::string a = "pty,raw,echo=0,link=" + m_folder + "/a";
    const std::string b = "pty,raw,echo=0,link=" + m_folder + "/b";
    m_socat = fork();
    if (m_socat < 0) {
        m_startError = "fork failed";
        return;
    }
    if (m_socat == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        // The doubled -d makes socat log notices, among them the line that the parent waits for;
        // stderr already goes to the log.
        execlp("socat", "socat", "-d", "-d", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const long giveUp = NowMs() + kGiveUpMs;
    while (NowMs() < giveUp) {
        if (ReadWhole(log).find("starting data transfer loop") != std::string::npos)
            return;
        if (waitpid(m_socat, nullptr, WNOHANG) == m_socat) {
            // The child has been reaped here, so its pid is forgotten; otherwise the destructor
            // would signal and wait for a process that is no longer ours.
            m_socat = -1;
            m_startError = "socat ended (scripts/setup installs it): " + ReadWhole(log);
            return;
        }
        PauseMs(5);
    }
    m_startError = "socat did not start: " + ReadWhole(log);
}

void CModemEmulator::Serve()
{
    while (!m_stop) {
        pollfd ready{m_fd, POLLIN, 0};
        // The short timeout lets the loop look at m_stop again when no bytes arrive.
        if (poll(&ready, 1, 5) <= 0 || !(ready.revents & POLLIN))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0)
            Take(buffer, size_t(n));
    }
}

void CModemEmulator::Take(const char* bytes, size_t n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < n; ++i) {
        // Tested for each byte, since a dial's CR and the first bytes for the host can arrive in
        // one read.
        if (m_online)
            m_hostReceived += bytes[i];
        else
            TakeCommandByte(bytes[i]);
    }
    if (m_online)
        PlayHost();
}

void CModemEmulator::TakeCommandByte(char c)
{
    // Dropping LF lets "AT\r\n" count as one command, ended by its CR.
    if (c == '\n')
        return;
    if (c != '\r') {
        m_commandLine += c;
        return;
    }
    std::string command;
    command.swap(m_commandLine);
    if (!command.empty())
        Answer(command);
}

// A Hayes modem with its echo off: OK to every command, CONNECT to a dial, ERROR to anything else.
void CModemEmulator::Answer(const std::string& command)
{
    if (!StartsWithAt(command)) {
        WriteAll("\r\nERROR\r\n");
        return;
    }
    m_commands.push_back(command);
    if (command.size() > 2 && (command[2] == 'D' || command[2] == 'd')) {
        WriteAll("\r\nCONNECT 9600\r\n");
        m_online = true;
        // Without this call, opening steps that expect nothing would wait until the program sent a
        // byte.
        PlayHost();
        return;
    }
    WriteAll("\r\nOK\r\n");
}

void CModemEmulator::PlayHost()
{
    while (m_nextStep < m_script.size()) {
        const HostStep& step = m_script[m_nextStep];
        // The search starts behind the last match, so text already used cannot satisfy a later
        // step, and other bytes may precede the match. With "xID" received and "ID" expected from
        // 0, it is found at 1 and the next search starts at 3.
        const size_t found = m_hostReceived.find(step.expect, m_stepStart);
        if (found == std::string::npos)
            return;
        m_stepStart = found + step.expect.size();
        WriteAll(step.reply);
        ++m_nextStep;
    }
}

void CModemEmulator::WriteAll(const std::string& bytes)
{
    size_t done = 0;
    const long giveUp = NowMs() + kGiveUpMs;
    while (done < bytes.size() && NowMs() < giveUp) {
        // The descriptor is non-blocking, so a write may take only part of the bytes or none; the
        // loop goes on from what was taken.
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else
            PauseMs(1);
    }
}

void CModemEmulator::Send(const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteAll(bytes);
}

std::vector<std::string> CModemEmulator::Commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::string CModemEmulator::HostReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hostReceived;
}

bool CModemEmulator::HostDone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextStep == m_script.size();
}

// The condition runs without the mutex held, so it may call Commands, HostReceived or HostDone. It
// is tested before the first pause, so one that already holds returns at once.
bool CModemEmulator::WaitUntil(const std::function<bool()>& condition)
{
    const long giveUp = NowMs() + kGiveUpMs;
    while (!condition()) {
        if (NowMs() >= giveUp)
            return false;
        PauseMs(1);
    }
    return true;
}
