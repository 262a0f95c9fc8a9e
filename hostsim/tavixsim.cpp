// tavixsim: the simulated service host. A telnet server on 127.0.0.1 that serves one session at a
// time, or (--pty) a modem on a pseudo-terminal, optionally followed by the packet network, before
// the service. hostsim/README.md describes the flags and the fixture folder.
#include "hostsim/DialUpHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostLink.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A volatile sig_atomic_t is what a signal handler may portably write. The serving loops test it
// between turns.
volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

struct Arguments {
    long port = 0;
    std::string fixture;
    std::string record;
    std::string ptyFolder;
    int dialect = 0;
    int padBusy = 0;
    std::string dialResult = CModemSide::kConnect;
    bool once = false;
    CTavixOptions options;
};

const char kUsage[] =
    "usage: tavixsim --fixture DIR [--port N] [--record FILE] [--uploads FOLDER] [--mail-out FOLDER] [--once]\n"
    "                [--double-login] [--congestion] [--congestion-at COMMAND]\n"
    "                [--silent-after PROMPT] [--drop-after PROMPT]\n"
    "                [--pty FOLDER [--dialect 0|1|2|3|7] [--pad-busy N] [--dial-result TEXT]]\n"
    "PROMPT is one of: connection user password main news-page forum room number mail\n";

bool ParseNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    // "12x" fails because end stops at the x, and an empty text fails on its first character. A
    // number too big for long is clamped by strtol and then fails the range check. value is
    // written even on failure.
    value = std::strtol(text, &end, 10);
    return *text && !*end && value >= low && value <= high;
}

// FALSE with a message on stderr when the command line is wrong.
bool Parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // The flags without a value come first. The conditional expression selects the field
        // itself, so the assignment sets that field.
        if (flag == "--double-login" || flag == "--congestion" || flag == "--once") {
            (flag == "--once"         ? arguments.once
             : flag == "--congestion" ? arguments.options.bCongestion
                                      : arguments.options.bDoubleLogin) = true;
            continue;
        }
        // Every other flag needs a value, so an unknown flag at the end of the line is also
        // reported here.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tavixsim: unknown flag or missing value: %s\n", flag.c_str());
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
        // A known flag with a bad value, such as "--port 70000", fails its own test, matches no
        // later one and ends in the last branch, hence the shared message.
        if (flag == "--port" && ParseNumber(value, 0, 65535, number))
            arguments.port = number;
        else if (flag == "--dialect" && ParseNumber(value, 0, 7, number) &&
                 (number == 0 || CPadEmulator::IsDialect(int(number))))
            arguments.dialect = int(number);
        else if (flag == "--pad-busy" && ParseNumber(value, 0, 100, number))
            arguments.padBusy = int(number);
        else if (flag == "--fixture")
            arguments.fixture = value;
        else if (flag == "--record")
            arguments.record = value;
        else if (flag == "--uploads" && *value)
            arguments.options.uploadFolder = value;
        else if (flag == "--mail-out" && *value)
            arguments.options.mailOutFolder = value;
        else if (flag == "--pty")
            arguments.ptyFolder = value;
        else if (flag == "--dial-result")
            arguments.dialResult = value;
        else if (flag == "--congestion-at" && *value)
            arguments.options.congestionAt = value;
        else if ((flag == "--silent-after" || flag == "--drop-after") && CTavixHost::IsPromptName(value))
            (flag == "--silent-after" ? arguments.options.silentAfter : arguments.options.dropAfter) = value;
        else {
            std::fprintf(stderr, "tavixsim: unknown flag or bad value: %s %s\n", flag.c_str(), value);
            return false;
        }
    }
    // Also catches a --fixture given with an empty value.
    if (arguments.fixture.empty()) {
        std::fprintf(stderr, "tavixsim: --fixture is required\n");
        return false;
    }
    return true;
}

// Listens again as soon as a client is taken, so that the next one waits in the queue while a
// session runs, and is served when it ends.
std::unique_ptr<CTelnetHost> Listen(unsigned short port)
{
    auto link = std::make_unique<CTelnetHost>(port);
    if (!link->GetError().empty()) {
        std::fprintf(stderr, "tavixsim: %s\n", link->GetError().c_str());
        return nullptr;
    }
    return link;
}

// One session after another on the same port until stopped.
int ServeTelnet(const Arguments& arguments, const CHostFixture& fixture, CHostRecord& record)
{
    std::unique_ptr<CTelnetHost> next = Listen(static_cast<unsigned short>(arguments.port));
    if (!next)
        return 1;
    // Port 0 is resolved once, and the later listeners use the number found, so the printed port
    // holds for every session.
    const unsigned short port = next->Port();
    std::printf("port %u\n", unsigned(port));
    // Into a pipe stdout is normally buffered in blocks; without the flush a program waiting for
    // the port line might not see it while the server runs.
    std::fflush(stdout);
    while (!g_stop && next) {
        std::unique_ptr<CTelnetHost> link = std::move(next);
        // A new service for each client, so no log-in or setting passes to the next one. The
        // record is shared by all sessions.
        CTavixHost service(fixture, arguments.options, &record);
        link->SetHost(&service);
        while (!g_stop && !link->IsAccepted())
            link->Pump(5);
        // Comes after the accept because taking the client closes the old listener, which frees
        // the port. With --once nothing listens again and next stays empty.
        if (!arguments.once && !g_stop && !(next = Listen(port)))
            return 1;
        while (!g_stop && link->IsAccepted())
            link->Pump(5);
        if (arguments.once)
            break;
    }
    return 0;
}

// One modem on one port: each time the program closes the port, the call under way ends.
int ServePty(const Arguments& arguments, const CHostFixture& fixture, CHostRecord& record)
{
    CPtyHost link(arguments.ptyFolder);
    if (!link.GetError().empty()) {
        std::fprintf(stderr, "tavixsim: %s\n", link.GetError().c_str());
        return 1;
    }
    link.DetectHangUps();
    std::printf("pty %s\n", link.PortPath().c_str());
    std::fflush(stdout);
    CTavixOptions options = arguments.options;
    // Changed in a copy, as the arguments are const: lines end in LF alone on this path, where
    // telnet uses the default CR LF.
    options.lineEnd = "\n";
    CDialUpHost host(fixture, options, arguments.dialect, &record);
    host.Modem().SetDialResult(arguments.dialResult);
    host.SetPadBusyCount(arguments.padBusy);
    link.SetHost(&host);
    // Remembers that the modem has been online at least once. Without it --once would end the loop
    // at the start, when no call has been made yet.
    bool called = false;
    while (!g_stop && link.IsReady()) {
        link.Pump(5);
        called = called || host.Modem().IsOnline();
        if (arguments.once && called && !host.Modem().IsOnline())
            break;
    }
    return 0;
}

} // namespace

// Checks the command line, the fixture and the record file before opening a port, so a printed
// port or path means that all three were accepted. Exit code 2 stands for a failure in one of
// them, 1 for a port that could not be opened and 0 for a normal end.
int main(int argc, char** argv)
{
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    CHostFixture fixture;
    std::string error;
    if (!fixture.Load(arguments.fixture, error)) {
        std::fprintf(stderr, "tavixsim: %s\n", error.c_str());
        return 2;
    }
    CHostRecord record(arguments.record);
    // An unopened record is an error only if a file was asked for.
    if (!arguments.record.empty() && !record.IsOpen()) {
        std::fprintf(stderr, "tavixsim: cannot write %s\n", arguments.record.c_str());
        return 2;
    }
    // Both signals only set the flag, so the loops end by themselves and the destructors run.
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return arguments.ptyFolder.empty() ? ServeTelnet(arguments, fixture, record)
                                       : ServePty(arguments, fixture, record);
}
