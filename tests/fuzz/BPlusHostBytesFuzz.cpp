// Feeds the B Plus engine (CBPlus with its packet layer CBPlusLink and its states) the host's bytes
// of a transfer after its ENQ, over an in-memory line, in pieces, on the manual clock: the input is
// those bytes alone, run as three starts (a modem line not armed, a telnet line armed for a
// download, a modem line armed for an upload of UPLOAD/UP.BIN). Once the host's bytes are spent the
// host falls silent, and the engine must end, by its own time-outs or by the terminal document's
// watchdog; what it writes must stay in proportion to what it was given.
#include "comm/BPlus.h"

#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryLine.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr UINT kFileBufferSize = 16384;
constexpr size_t kUploadSize = 3000;
constexpr DWORD kPieceGapMs = 20;
constexpr DWORD kSilenceStepMs = 1000;
// Longer than the watchdog of the terminal document (BPlusTimeOut, 600 s by default).
constexpr int kSilencePolls = 3000;
constexpr int kPollsPerPiece = 4;
constexpr size_t kMaxPiece = 64;

// A fresh data folder: an empty DOWNLOAD, and UPLOAD holding only the file an upload may send.
void ResetFolders()
{
    fuzz::ClearDataFolder();
    const std::string root(fuzz::DataFolder());
    std::filesystem::create_directory(root + "/DOWNLOAD");
    std::filesystem::create_directory(root + "/UPLOAD");
    std::string content(kUploadSize, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 + i / 251);
    std::ofstream(root + "/UPLOAD/UP.BIN", std::ios::binary) << content;
}

// One way the transfer may have been started.
struct Setup {
    BOOL telnet;
    int arm;
    bool armedPath; // the autopilot armed the upload with UPLOAD/UP.BIN's full path
    unsigned seed;  // how the host's bytes are cut into pieces
};
const Setup kSetups[] = {
    {FALSE, CBPlus::armNone, false, 1},
    {TRUE, CBPlus::armReceive, false, 2},
    {FALSE, CBPlus::armSend, true, 3},
};

void RunTransfer(const Setup& setup, const uint8_t* data, size_t size, CManualClock& clock)
{
    ResetFolders();
    const CString armedPath =
        setup.armedPath ? CString((std::string(fuzz::DataFolder()) + "/UPLOAD/UP.BIN").c_str()) : CString();
    CMemoryLine line;
    line.SetTelnet(setup.telnet);
    CBPlus engine(nullptr, nullptr);
    engine.Start(&line, kFileBufferSize, setup.telnet, setup.arm, armedPath);

    size_t written = 0;
    BOOL running = TRUE;
    unsigned seed = setup.seed;
    for (size_t at = 0; running && at < size;) {
        seed = seed * 1103515245u + 12345u;
        const size_t n = std::min(size - at, size_t(1 + (seed >> 16) % kMaxPiece));
        line.Feed(data + at, n);
        at += n;
        for (int i = 0; running && i < kPollsPerPiece; ++i) {
            clock.Advance(kPieceGapMs);
            running = engine.Poll();
            written += line.TakeWritten().size();
        }
    }
    // The terminal document's watchdog ends a transfer that has seen no progress for the set time.
    const unsigned long long watchdogMs = static_cast<unsigned long long>(fuzz::App().BPlusTimeOut) * 1000;
    bool watchdogEnded = false;
    for (int i = 0; running && !watchdogEnded && i < kSilencePolls; ++i) {
        clock.Advance(kSilenceStepMs);
        running = engine.Poll();
        written += line.TakeWritten().size();
        watchdogEnded = GetTickCount() - engine.m_dwLastActivityTick > watchdogMs;
    }
    if (running && !watchdogEnded)
        fuzz::Fail("the transfer does not end when the host falls silent");
    engine.End();
    // Each host byte may ask for a packet again, a packet at most a block and its quoting.
    if (written > (size + kUploadSize) * 64 + 65536)
        fuzz::Fail("the engine wrote out of proportion to what it was given");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    for (const Setup& setup : kSetups) {
        fuzz::CInputClock clock{1000000};
        RunTransfer(setup, data, size, clock.manual);
    }
    return 0;
}
