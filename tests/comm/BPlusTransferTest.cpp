// Whole transfers between the client's engine and the host's side, clean and with faults.
#include "tests/comm/BPlusWire.h"

namespace {
// The name goes into the trace text and into the name of the transferred file, so it has to stay
// usable as part of a file name.
struct FaultCase {
    CBPlusHost::Fault fault;
    DWORD delayMs;
    const char* name;
};
const FaultCase kFaults[] = {
    {CBPlusHost::faultNone, 0, "clean"},
    {CBPlusHost::faultCorrupt, 0, "corrupt"},
    {CBPlusHost::faultDrop, 0, "drop"},
    {CBPlusHost::faultDuplicate, 0, "duplicate"},
    // Long enough for the client's silence rule and the host's own enquiry.
    {CBPlusHost::faultDelay, 12000, "delay"},
};
const size_t kSizes[] = {0, 1, 511, 512, 513, 1 << 20};

// The fault lands on the second data packet when there is one.
int FaultPacket(size_t size, int block)
{
    // At block 1024 a size of 513 gives 1 and 1 << 20 gives 2. A one-packet transfer has no second
    // packet, so a fault set there would never strike and the run would pass as a clean one.
    return size > size_t(block) ? 2 : 1;
}
} // namespace

class BPlusTransferTest : public BPlusWire {};

TEST_F(BPlusTransferTest, DownloadsArriveByteForByteWithEachFault)
{
    for (const FaultCase& fault : kFaults) {
        for (size_t size : kSizes) {
            SCOPED_TRACE(std::string(fault.name) + " " + std::to_string(size));
            const std::string content = Pattern(size, unsigned(size));
            // Size and fault both go into the name, as in D513drop.BIN, so a file left by an
            // earlier round cannot satisfy the comparison below.
            const std::string name = "D" + std::to_string(size) + fault.name + ".BIN";
            CBPlusHost& host = NewHost();
            host.SetFault(fault.fault, FaultPacket(size, 1024), fault.delayMs);
            host.StartDownload(name, content);
            Run();
            EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
            EXPECT_TRUE(SameBytes(m_folder.Read("DOWNLOAD/" + name), content));
            // Read after Run has already called End on the engine, so the total has to outlive the
            // transfer.
            EXPECT_EQ(m_engine.m_nTotalSize, LONG(size));
            EXPECT_TRUE(host.GetClientFailure().empty());
            // One engine serves all rounds, so finding 1 again at each size also shows that the
            // count starts afresh with each transfer. An empty file has no content to damage and
            // is left out.
            if (fault.fault == CBPlusHost::faultCorrupt && size != 0) {
                EXPECT_EQ(m_engine.m_nRetryCount, 1); // one NAK, then the resend
            }
        }
    }
}

TEST_F(BPlusTransferTest, UploadsArriveByteForByteWithEachFault)
{
    for (const FaultCase& fault : kFaults) {
        for (size_t size : kSizes) {
            SCOPED_TRACE(std::string(fault.name) + " " + std::to_string(size));
            const std::string content = Pattern(size, unsigned(size) + 7);
            const std::string name = "U" + std::to_string(size) + fault.name + ".BIN";
            m_folder.Write("UPLOAD/" + name, content);
            CBPlusHost& host = NewHost();
            host.SetFault(fault.fault, FaultPacket(size, 1024), fault.delayMs);
            host.StartUpload(name);
            // Unlike a download of a bare name, an upload has to be armed; without armSend the
            // engine answers that the file is missing.
            Run(CBPlus::armSend);
            EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
            EXPECT_TRUE(SameBytes(host.GetReceived(), content));
            EXPECT_TRUE(host.GetClientFailure().empty());
            EXPECT_EQ(m_folder.Read("UPLOAD/" + name), content); // the source is only read
            if (fault.fault == CBPlusHost::faultCorrupt && size != 0) {
                EXPECT_EQ(host.GetNakCount(), 1);
                EXPECT_EQ(m_engine.m_nRetryCount, 1);
            }
        }
    }
}

// Window 1, block 512 and the checksum in place of window 2, block 1024 and the CRC; the host's
// own quoting of every quotable value on top.
TEST_F(BPlusTransferTest, SmallWindowChecksumAndFullQuoting)
{
    // The byte at index 2 gives the block in units of 128: 4 means 512, and 16 asks for 2048 but
    // settles at 1024. A 0 there ends up at 512 as well. Index 3 picks the check, 0 for the
    // checksum and 1 for the CRC.
    struct Case {
        std::vector<BYTE> parameters;
        int block;
        BYTE checkMethod;
    } cases[] = {
        {{0, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}, 512, 0},
        {{1, 1, 0, 1, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 1}, 512, 1},
        {{1, 1, 16, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}, 1024, 1}, // 2048 asked, 1024 taken
    };
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    // All 256 byte values stand at both ends, so each quotable value passes through whatever the
    // quoting set is. The 3512 bytes need more than one packet at either block size, which gives
    // the fault on packet 2 something to hit.
    const std::string content = every + Pattern(3000) + every;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "Q" + std::to_string(n++) + ".BIN";
        CBPlusHost& down = NewHost();
        down.SetParameters(c.parameters);
        down.SetFault(CBPlusHost::faultCorrupt, 2);
        down.StartDownload(name, content);
        Run();
        EXPECT_TRUE(SameBytes(m_folder.Read("DOWNLOAD/" + name), content));
        // This has to stop the test on a wrong size, because the next lines index into the vector.
        ASSERT_EQ(down.GetClientParameters().size(), 17u);
        EXPECT_EQ(down.GetClientParameters()[2] * 128, c.block);
        EXPECT_EQ(down.GetClientParameters()[3], c.checkMethod);
        EXPECT_EQ(m_engine.m_nBlockSize, c.block);

        m_folder.Write("UPLOAD/" + name, content);
        CBPlusHost& up = NewHost();
        up.SetParameters(c.parameters);
        up.SetFault(CBPlusHost::faultCorrupt, 2);
        up.StartUpload(name);
        Run(CBPlus::armSend);
        EXPECT_TRUE(SameBytes(up.GetReceived(), content));
    }
}
