// Resumed downloads, a silent or failing host, and the host's odd packets.
#include "tests/comm/BPlusWire.h"

#include "comm/CheckValue.h"

// Puts the engine through transfers that go wrong: the host stops, fails, refuses a resume, delays
// a block or sends unusual parameters and sizes. Each test scripts the host before calling Run,
// then compares three views of the result: what the host saw, the engine's counters and panes, and
// the files on disk. The folder outlives a run, so what one transfer leaves in DOWNLOAD is the
// partial file that the next one of the same name finds. Tests that loop over cases therefore give
// each case its own file name or write the starting file themselves.
class BPlusRecoveryTest : public BPlusWire {
protected:
    // Builds the text a resume request carries after "Tr": the length and the CRC-16 of the
    // partial content, both in decimal with one blank between. Pass only the bytes already on
    // disk, not the whole file.
    static std::string CrcText(const std::string& bytes)
    {
        CCrc16 crc;
        crc.Compute(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()));
        return std::to_string(bytes.size()) + " " + std::to_string(crc.GetValue());
    }
    // Counts matches that do not overlap, since the search goes on behind each match. Ten ENQ
    // pairs in a row are 20 bytes and count as 10, where overlapping matches would give 19. The
    // text looked for must not be empty, or the search would never advance.
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }
};

TEST_F(BPlusRecoveryTest, ACutDownloadResumesWhereItStopped)
{
    const std::string content = Pattern(10000);
    CBPlusHost& cut = NewHost();
    // Three blocks of 1024 bytes arrive before the failure, which gives the 3072 bytes expected on
    // disk.
    cut.SetFailAfter(3);
    cut.StartDownload("PART.BIN", content);
    Run();
    EXPECT_EQ(cut.GetOutcome(), CBPlusHost::hostFailed);
    // The host's failure packet leaves what arrived in place, and logs nothing.
    EXPECT_EQ(m_folder.Read("DOWNLOAD/PART.BIN"), content.substr(0, 3072));
    EXPECT_FALSE(m_folder.Exists("BPLUS.LOG"));

    // Same name and content as before, so the 3072 bytes left behind match the start of the host's
    // file and the host can carry on from there. Comparing the whole file at the end would show a
    // gap or a repeat where the two parts meet.
    CBPlusHost& resumed = NewHost();
    resumed.StartDownload("PART.BIN", content);
    Run();
    EXPECT_EQ(resumed.GetOutcome(), CBPlusHost::completed);
    EXPECT_EQ(resumed.GetResumeRequest(), CrcText(content.substr(0, 3072)));
    EXPECT_EQ(resumed.GetResumeOffset(), 3072u);
    EXPECT_FALSE(resumed.SentResumeFailure());
    EXPECT_TRUE(SameBytes(m_folder.Read("DOWNLOAD/PART.BIN"), content));
}

TEST_F(BPlusRecoveryTest, ARefusedResumeStartsAgainFromTheFirstByte)
{
    struct Case {
        const char* name;
        std::string partial;
        BOOL refuse;
    } cases[] = {
        {"REFUSED.BIN", Pattern(10000).substr(0, 2048), TRUE},
        {"OTHER.BIN", Pattern(700, 99), FALSE}, // the fingerprint does not match the host's file
    };
    // The first partial file is a true beginning of the content, so only the host's setting causes
    // the refusal; the second fails on its CRC. Either way the engine must ask first, then empty
    // the file. Appending to the old bytes instead would leave 12048 or 10700 bytes rather than
    // 10000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = Pattern(10000);
        m_folder.Write(std::string("DOWNLOAD/") + c.name, c.partial);
        CBPlusHost& host = NewHost();
        host.SetRefuseResume(c.refuse);
        host.StartDownload(c.name, content);
        Run();
        EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
        EXPECT_EQ(host.GetResumeRequest(), CrcText(c.partial));
        EXPECT_TRUE(host.SentResumeFailure());
        EXPECT_EQ(host.GetResumeOffset(), 0u);
        EXPECT_TRUE(SameBytes(m_folder.Read(std::string("DOWNLOAD/") + c.name), content));
    }
}

TEST_F(BPlusRecoveryTest, NoResumeWithoutAPartialFileOrWhenTheHostDeclines)
{
    struct Case {
        const char* name;
        const char* existing; // nullptr: no file
        std::vector<BYTE> parameters;
    } cases[] = {
        {"EMPTY.BIN", "", {1, 1, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}},
        {"NORESUME.BIN", "old bytes", {1, 1, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    // The two parameter lists differ only in the third byte from the end, the host's download
    // resume: 2 offers it, 0 declines. In the first case the file is empty, so there is nothing to
    // fingerprint even though the host offers a resume.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write(std::string("DOWNLOAD/") + c.name, c.existing);
        CBPlusHost& host = NewHost();
        host.SetParameters(c.parameters);
        host.StartDownload(c.name, "new");
        Run();
        EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
        EXPECT_TRUE(host.GetResumeRequest().empty());
        // The old file must be cut as well as overwritten: "new" written over "old bytes" without
        // that would read "new bytes".
        EXPECT_EQ(m_folder.Read(std::string("DOWNLOAD/") + c.name), "new");
    }
}

TEST_F(BPlusRecoveryTest, APartialFileThatCannotBeFingerprintedIsLeftAlone)
{
    // A folder in the file's place: it cannot be opened for the fingerprint.
    ASSERT_TRUE(m_folder.MakeFolder("DOWNLOAD/BUSY.BIN"));
    m_folder.Write("DOWNLOAD/BUSY.BIN/inside", "kept");
    CBPlusHost& host = NewHost();
    host.StartDownload("BUSY.BIN", "new");
    Run();
    // A failure packet is 'F', a code letter and a text, so this reads as code 'I' with "I/O
    // error".
    EXPECT_EQ(host.GetClientFailure(), "FII/O error");
    EXPECT_EQ(m_folder.Read("DOWNLOAD/BUSY.BIN/inside"), "kept");
}

TEST_F(BPlusRecoveryTest, ASilentHostGetsTenEnquiriesThenTheTransferEnds)
{
    const std::string content = Pattern(10000);
    CBPlusHost& host = NewHost();
    // Two blocks of 1024 bytes get through first. They stay on disk after the engine has given up,
    // ready for a later resume.
    host.SetSilentAfter(2);
    host.StartDownload("SILENT.BIN", content);
    const std::string written = Run();
    // Ten rounds of ENQ ENQ, ten seconds apart, and no more.
    EXPECT_EQ(Count(written, "\x05\x05"), 10u);
    EXPECT_EQ(m_folder.Read("DOWNLOAD/SILENT.BIN"), content.substr(0, 2048));
}

TEST_F(BPlusRecoveryTest, OnATelnetLineOnlyTheNoProgressTimeOutRemains)
{
    CBPlusHost& host = NewHost();
    host.SetSilentAfter(1);
    host.StartDownload("QUIET.BIN", Pattern(5000));
    // Nothing ends this transfer within the run, so the fixture has to be told beforehand that it
    // will still be running when Run returns.
    m_bExpectEnd = FALSE;
    const std::string written = Run(CBPlus::armNone, std::string(), TRUE, 400);
    EXPECT_TRUE(m_bLeftRunning);
    EXPECT_EQ(Count(written, "\x05\x05"), 0u);
    // The progress tick stays where the last block left it, for the terminal's time-out to see.
    EXPECT_LT(m_dwLastActivityAtCut + 300000, GetTickCount());
    EXPECT_EQ(m_folder.Read("DOWNLOAD/QUIET.BIN"), Pattern(5000).substr(0, 1024));
}

TEST_F(BPlusRecoveryTest, AFileSizeThatIsNotANumberLeavesTheSizeUnknown)
{
    CBPlusHost& host = NewHost();
    host.SetFileInformationSize("abc");
    host.StartDownload("NOSIZE.BIN", "twelve bytes");
    Run();
    EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
    EXPECT_EQ(m_folder.Read("DOWNLOAD/NOSIZE.BIN"), "twelve bytes");
    // Without a usable size the total stays 0 and the percentage pane stays empty, yet the
    // transfer completes. The log's size column shows that 0, not the twelve bytes received.
    EXPECT_EQ(m_engine.m_nTotalSize, 0);
    EXPECT_TRUE(m_engine.GetPaneText(1).IsEmpty());
    const std::string log = m_folder.Read("BPLUS.LOG");
    EXPECT_NE(log.find(" DOWN " + std::string(9, ' ') + "0 "), std::string::npos);
}

TEST_F(BPlusRecoveryTest, AShortTransportPacketStandsInZerosForTheMissingBytes)
{
    CBPlusHost& host = NewHost();
    host.SetParameters({1, 1, 4});
    host.StartDownload("SHORT.BIN", Pattern(3000));
    Run();
    EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
    EXPECT_TRUE(SameBytes(m_folder.Read("DOWNLOAD/SHORT.BIN"), Pattern(3000)));
    // Window 2, block 512, the checksum, no resume, no file information; the quote map is this
    // side's own (03 05 | 10 11 13 15).
    const std::vector<BYTE> expected{1, 1, 4, 0, 0, 0, 0x14, 0, 0xD4, 0, 0, 0, 0, 0, 0, 0, 0};
    // In the quote map the highest bit of each byte stands for its lowest value. 03 and 05 give
    // 0x10 + 0x04 = 0x14 in the first map byte; 10, 11, 13 and 15 give 0x80 + 0x40 + 0x10 + 0x04 =
    // 0xD4 in the third.
    EXPECT_EQ(host.GetClientParameters(), expected);
    EXPECT_EQ(m_engine.m_nTotalSize, 0);
}

TEST_F(BPlusRecoveryTest, ASizeBeyondTheLargestLongLeavesTheSizeUnknown)
{
    struct Case {
        const char* text;
        LONG size;
    } cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"3000000000", 0},
        {"99999999999999999999", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A repeated name would find the previous case's file and turn the download into a resume.
        const std::string name = "BIG" + std::to_string(n++) + ".BIN";
        CBPlusHost& host = NewHost();
        host.SetFileInformationSize(c.text);
        host.StartDownload(name, "twelve bytes");
        Run();
        EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
        EXPECT_EQ(m_folder.Read("DOWNLOAD/" + name), "twelve bytes");
        // The first size is the largest a LONG holds and is kept as announced, though only twelve
        // bytes come. One more already counts as unknown, neither wrapped to a negative number nor
        // held at the maximum; the last text would not fit 64 bits either.
        EXPECT_EQ(m_engine.m_nTotalSize, c.size);
    }
}

TEST_F(BPlusRecoveryTest, TheRemainingTimeStaysWithinWhatThePaneShows)
{
    struct Case {
        const char* size;
        const char* remaining;
    } cases[] = {
        {"2000000000", "99999'59\""}, // a byte in ten seconds: years to go
        {"1", "0'00\""},              // more arrived than the host announced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string name = std::string("SLOW") + c.size + ".BIN";
        CBPlusHost& host = NewHost();
        host.SetFileInformationSize(c.size);
        // With one byte per packet, the second arriving ten seconds after the first, the rate is
        // 0.1 CPS. The first case then has 1999999998 bytes left, over 333 million minutes, which
        // the pane holds at its upper limit. The second has 1 - 2 = -1 bytes left, shown as zero.
        host.SetDataPacketSize(1);
        host.SetFault(CBPlusHost::faultDelay, 2, 10000);
        host.StartDownload(name, "xy");
        // Run as a telnet transfer, where the ten-second silence rule does not act and so sends no
        // enquiries during the delay.
        Run(CBPlus::armNone, std::string(), TRUE);
        EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
        EXPECT_EQ(m_folder.Read("DOWNLOAD/" + name), "xy");
        EXPECT_EQ(m_engine.GetPaneText(2), "0.1CPS");
        EXPECT_EQ(m_engine.GetPaneText(3), c.remaining);
    }
}

TEST_F(BPlusRecoveryTest, ADamagedTransportAnswerGoesAgainWithTheChecksum)
{
    // The answer is the last packet with the checksum; its resend must not take the CRC agreed in it.
    const std::string content = Pattern(3000);
    CBPlusHost& host = NewHost();
    host.SetDamagedAnswers(1);
    host.StartDownload("AGAIN.BIN", content);
    Run();
    EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
    // One refusal seen from both ends: the host's NAK and the engine's retry.
    EXPECT_EQ(host.GetNakCount(), 1);
    EXPECT_EQ(m_engine.m_nRetryCount, 1);
    EXPECT_TRUE(SameBytes(m_folder.Read("DOWNLOAD/AGAIN.BIN"), content));
}

TEST_F(BPlusRecoveryTest, AnAnswerTheHostNeverTakesEndsTheTransferAfterTenResends)
{
    m_folder.Write("profile.ini", "[BPLUS]\r\nTraceLevel=1\r\n");
    // Both kinds of line are needed: on telnet the silence rule cannot end the transfer, so the
    // limit on resends has to do it alone.
    for (BOOL telnet : {FALSE, TRUE}) {
        SCOPED_TRACE(telnet ? "telnet" : "serial");
        // The trace is appended to, so it is emptied for each pass to make the size limit below
        // apply to one transfer.
        m_folder.Write("BPLUSTR.TXT", "");
        CBPlusHost& host = NewHost();
        // -1 damages every answer, where a positive number damages that many.
        host.SetDamagedAnswers(-1);
        host.StartDownload("NEVER.BIN", Pattern(3000));
        Run(CBPlus::armNone, std::string(), telnet, 5000);
        EXPECT_FALSE(m_bLeftRunning);
        EXPECT_EQ(host.GetNakCount(), 11); // the answer and ten resends
        EXPECT_TRUE(host.GetClientParameters().empty());
        // The transfer never gets past the parameters, so no file is requested, created or logged.
        EXPECT_FALSE(m_folder.Exists("DOWNLOAD/NEVER.BIN"));
        EXPECT_FALSE(m_folder.Exists("BPLUS.LOG"));
        // A transfer that went on resending would keep adding to the trace, so its size is a
        // second check that the resends stopped.
        EXPECT_LT(m_folder.Read("BPLUSTR.TXT").size(), 16384u);
    }
}
