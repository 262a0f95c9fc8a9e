/*
 * Runs a modem and a scripted host behind a pseudo-terminal. The thread in Serve reads what the
 * program writes and hands it to Take, which answers through m_modem and, once online, lets
 * PlayHost advance the script. The test's calls meet that thread at m_mutex, which guards the
 * modem, the script position and the received bytes. PlayHost and WriteAll run with it already
 * held and must not lock it again.
 */
#include "tests/support/ModemEmulator.h"

#include <ctime>
#include <poll.h>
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

void PauseMs(long ms)
{
    timespec pause{0, ms * 1000000};
    nanosleep(&pause, nullptr);
}

} // namespace

CModemEmulator::CModemEmulator(const std::string& folder, std::vector<HostStep> hostScript)
    : m_pair(folder), m_script(std::move(hostScript))
{
    // Started in the body because m_thread is declared before the mutex, script and modem that
    // Serve uses, and those must exist first.
    if (StartError().empty())
        m_thread = std::thread([this] { Serve(); });
}

CModemEmulator::~CModemEmulator()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CModemEmulator::Serve()
{
    while (!m_stop) {
        pollfd ready{m_pair.Fd(), POLLIN, 0};
        // The 5 ms limit lets the loop notice m_stop, which the destructor sets before it joins.
        if (poll(&ready, 1, 5) <= 0 || !(ready.revents & POLLIN))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_pair.Fd(), buffer, sizeof buffer);
        if (n > 0)
            Take(buffer, size_t(n));
    }
}

void CModemEmulator::Take(const char* bytes, size_t n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteAll(m_modem.Take(std::string(bytes, n), m_hostReceived));
    if (m_modem.IsOnline())
        PlayHost();
}

void CModemEmulator::PlayHost()
{
    while (m_nextStep < m_script.size()) {
        const HostStep& step = m_script[m_nextStep];
        // Searches everything since the last match, so an expectation split over two reads is
        // still found. With m_stepStart 0, "login" found at 4 moves the start to 9.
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
        const ssize_t n = ::write(m_pair.Fd(), bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else
            PauseMs(1);
    }
}

void CModemEmulator::SetDialResult(const std::string& result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modem.SetDialResult(result);
}

void CModemEmulator::Send(const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteAll(bytes);
}

std::vector<std::string> CModemEmulator::Commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modem.Commands();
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

bool CModemEmulator::WaitUntil(const std::function<bool()>& condition)
{
    const long giveUp = NowMs() + kGiveUpMs;
    // No lock is held here, so the condition may call HostDone or Commands, which take it
    // themselves.
    while (!condition()) {
        if (NowMs() >= giveUp)
            return false;
        PauseMs(1);
    }
    return true;
}
