// The host's side on its own: its opening, its transport parameters and its framing, byte for byte.
#include "hostsim/BPlusHost.h"

#include "comm/CheckValue.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>
#include <string>

namespace {
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}
} // namespace

TEST(BPlusHostTest, OpensNegotiatesAndRequestsTheFile)
{
    CManualClock clock;
    CScopedClock scoped(clock);
    CBPlusHost host;
    host.SetParameters({0, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    host.StartDownload("A.TXT", "data");
    EXPECT_EQ(host.TakeOutput(), "\x05");
    // The client's answer to ENQ; the host offers its parameters as packet 1, with the checksum.
    host.Receive(Bytes({0x10, '+', '+', 0x10, '0'}));
    std::string offer = Bytes({0x10, 'B', '1', '+', 0, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
    CChecksum8 sum;
    sum.Compute(reinterpret_cast<const BYTE*>(offer.data()) + 2, int(offer.size()) - 2);
    offer += char(sum.GetValue() & 0xFF);
    EXPECT_EQ(host.TakeOutput(), offer);

    // ACK 1, and the client's own '+' as packet 2: the host acknowledges it and asks for "TD".
    const std::string body = Bytes({'2', '+', 0, 0, 4, 0, 1, 0, 0x14, 0, 0xD4, 0, 0, 0, 0, 0, 0, 0, 0});
    sum.Compute(reinterpret_cast<const BYTE*>((body + "\x03").data()), int(body.size()) + 1);
    const BYTE check = BYTE(sum.GetValue() & 0xFF);
    std::string frame = "\x10"
                        "B" +
                        body + "\x03";
    // The one check byte, quoted when it is one of the always-quoted values.
    if (check == 0x03 || check == 0x05 || check == 0x10 || check == 0x11 || check == 0x13 || check == 0x15)
        frame += Bytes({0x10, check + 0x40});
    else
        frame += char(check);
    host.Receive(Bytes({0x10, '1'}) + frame);
    const std::string request = host.TakeOutput();
    EXPECT_EQ(request.substr(0, 2), Bytes({0x10, '2'}));
    EXPECT_EQ(request.substr(2, 11), Bytes({0x10, 'B', '3', 'T', 'D', 'B', 'A', '.', 'T', 'X', 'T'}));
    EXPECT_EQ(host.GetClientParameters().size(), 17u);
    EXPECT_FALSE(host.IsFinished());
}

TEST(BPlusHostTest, ASilentClientIsAskedAgainAndFinallyGivenUp)
{
    CManualClock clock;
    CScopedClock scoped(clock);
    CBPlusHost host;
    host.StartUpload("B.TXT");
    host.TakeOutput();
    host.Receive(Bytes({0x10, '+', '+', 0x10, '0'}));
    host.TakeOutput();
    int enquiries = 0;
    for (int i = 0; i < 40 && !host.IsFinished(); ++i) {
        clock.Advance(CBPlusHost::kRetryMs + 1);
        host.Poll();
        enquiries += host.TakeOutput() == "\x05\x05";
    }
    EXPECT_EQ(enquiries, CBPlusHost::kMaxRetries);
    EXPECT_EQ(host.GetOutcome(), CBPlusHost::timedOut);
}
