// Feeds the telnet socket's receive filter (CTelnetSocket::Filter: IAC doubling, commands, option
// negotiation and its answers, subnegotiations) the host's bytes, once whole and once cut into
// pieces whose sizes the first byte seeds. A cut must change nothing, the data out is never longer
// than the bytes in, and bytes without an IAC pass untouched.
#include "comm/TelnetSocket.h"

#include "app/QuilvexApp.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::string data;
    BOOL weSendBinary;
    BOOL peerSendsBinary;
};

Outcome Run(const uint8_t* data, size_t size, unsigned seed)
{
    CTelnetSocket socket;
    // Connected, so that every answer is queued; nothing is sent before a flush.
    socket.m_bConnected = TRUE;
    Outcome outcome{std::string(), FALSE, FALSE};
    std::vector<BYTE> out(size + 1);
    for (size_t at = 0; at < size;) {
        size_t n = size - at;
        if (seed != 0) {
            seed = seed * 1103515245u + 12345u;
            n = std::min(n, size_t(1 + (seed >> 16) % 7));
        }
        const int produced = socket.Filter(data + at, int(n), out.data());
        fuzz::Check(produced >= 0 && size_t(produced) <= n, "more data out than bytes in");
        outcome.data.append(reinterpret_cast<const char*>(out.data()), size_t(produced));
        at += n;
    }
    outcome.weSendBinary = socket.WeSendBinary();
    outcome.peerSendsBinary = socket.PeerSendsBinary();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The socket reads TELNET.DAT from the data folder; an empty folder gives the defaults.
    fuzz::App().TelnetBinaryMode = 2;
    if (size == 0)
        return 0;
    const unsigned seed = data[0] | 1u;
    const Outcome whole = Run(data + 1, size - 1, 0);
    const Outcome cut = Run(data + 1, size - 1, seed);
    fuzz::Check(whole.data == cut.data, "a cut changed the data");
    fuzz::Check(whole.weSendBinary == cut.weSendBinary && whole.peerSendsBinary == cut.peerSendsBinary,
                "a cut changed the negotiation");
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (bytes.find('\xFF') == std::string::npos)
        fuzz::Check(whole.data == bytes, "bytes without an IAC were changed");
    return 0;
}
