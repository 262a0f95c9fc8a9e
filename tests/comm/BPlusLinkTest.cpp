// The packet layer byte by byte: the answer to ENQ, quoting, sequence numbers, the signals, the
// silence rule and the failure packets, against frames a test writes by hand.
#include "app/QuilvexApp.h"
#include "comm/BPlus.h"
#include "comm/CheckValue.h"
#include "platform/os/Clock.h"
#include "tests/support/MemoryLine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {
const std::string kDle = "\x10";
const BYTE kDefaultQuoted[] = {0x03, 0x05, 0x10, 0x11, 0x13, 0x15};

BOOL DefaultQuoted(BYTE b)
{
    for (BYTE q : kDefaultQuoted)
        if (q == b)
            return TRUE;
    return FALSE;
}

// A host's frame: DLE 'B', the body quoted by the default set, ETX, the check value.
std::string Frame(char seq, const std::string& typeAndData, BOOL crc)
{
    std::unique_ptr<CCheckValue> check;
    if (crc)
        check = std::make_unique<CCrc16>();
    else
        check = std::make_unique<CChecksum8>();
    const std::string body = std::string(1, seq) + typeAndData;
    std::string frame = kDle + "B";
    check->Reset();
    auto put = [&frame](BYTE b) {
        if (DefaultQuoted(b))
            frame += kDle + char(QuoteByte(b));
        else
            frame += char(b);
    };
    for (char c : body) {
        put(BYTE(c));
        check->Update(BYTE(c));
    }
    frame += '\x03';
    check->Update(0x03);
    BYTE value[2] = {};
    check->StoreReversed(value);
    for (int i = 0; i < check->GetSize(); ++i)
        put(value[i]);
    return frame;
}

std::string Ack(char digit)
{
    return kDle + digit;
}

// Transport parameters: window and block as given, the checksum kept, resume and file information.
std::string Parameters(BYTE window, BYTE block)
{
    return std::string{'+', char(window), char(window), char(block), 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                       1};
}
} // namespace

class BPlusLinkTest : public ::testing::Test {
protected:
    BPlusLinkTest()
        : m_scopedClock(m_clock), m_profile("QUILVEX_PROFILE", m_folder.Path("profile.ini").c_str())
    {
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("DOWNLOAD");
        m_folder.MakeFolder("UPLOAD");
    }
    ~BPlusLinkTest() override
    {
        if (m_engine.GetLine())
            m_engine.End();
    }

    std::string Start(int arm = CBPlus::armNone, const char* armedPath = "")
    {
        m_engine.Start(&m_line, 0, FALSE, arm, armedPath);
        return m_line.TakeWritten();
    }
    // Feeds the host's bytes, polls once, returns what this side answered.
    std::string Exchange(const std::string& bytes)
    {
        m_line.Feed(bytes);
        m_engine.Poll();
        return m_line.TakeWritten();
    }
    // The host's '+' (window, block) answered and acknowledged: the transfer state is in force,
    // with the checksum, and the host's next packet carries digit 3.
    void Negotiate(BYTE window = 0, BYTE block = 4)
    {
        Start(m_arm, m_armedPath);
        Exchange(Frame('1', Parameters(window, block), FALSE));
        Exchange(Ack('2'));
        ASSERT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateTransfer");
    }

    CTestFolder m_folder;
    CManualClock m_clock{5000};
    CScopedClock m_scopedClock;
    CScopedEnv m_profile;
    std::unique_ptr<CQuilvexApp> m_app;
    CMemoryLine m_line;
    CBPlus m_engine{nullptr, nullptr};
    int m_arm = CBPlus::armNone;
    const char* m_armedPath = "";
};

TEST_F(BPlusLinkTest, TheEnquiryIsAnsweredWithFiveBytes)
{
    EXPECT_EQ(Start(), "\x10++\x10\x30");
    EXPECT_TRUE(m_engine.m_bRunning);
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateStart");
    EXPECT_TRUE(m_engine.GetPaneText(0).IsEmpty()); // until the first change of state
}

TEST_F(BPlusLinkTest, EveryByteValueIsQuotedExactlyWhenItsFlagIsOn)
{
    Start();
    for (int v = 0; v < 256; ++v) {
        const BYTE b = BYTE(v);
        SCOPED_TRACE(v);
        EXPECT_EQ(m_engine.GetLink()->IsQuoted(b), DefaultQuoted(b));
        if (v <= 0x1F || (v >= 0x80 && v <= 0x9F)) {
            EXPECT_EQ(UnquoteByte(QuoteByte(b)), b);
            EXPECT_EQ(QuoteByte(b), v <= 0x1F ? v + 0x40 : v - 0x20);
        }
    }
    struct Case {
        BYTE b;
        std::string wire;
    } cases[] = {
        {0x11, kDle + "\x51"}, {0x13, kDle + "\x53"}, {0x03, kDle + "\x43"},        {0x10, kDle + "\x50"},
        {0x41, "\x41"},        {0x85, "\x85"},        {0x00, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.b));
        CBPlusLink* link = m_engine.GetLink();
        const BYTE body[2] = {'N', c.b};
        link->SendPacket(body, 2);
        const std::string frame = m_line.TakeWritten();
        // DLE 'B', the digit, 'N', the byte as it goes out.
        ASSERT_GT(frame.size(), 4 + c.wire.size());
        EXPECT_EQ(frame.substr(4, c.wire.size()), c.wire);
        m_line.Feed(Ack(frame[2]));
        m_engine.Poll();
        m_line.TakeWritten();
    }
}

TEST_F(BPlusLinkTest, TheQuoteSettingAddsOnlyQuotableValues)
{
    struct Case {
        const char* setting;
        std::set<int> added;
    } cases[] = {
        {"14 1A", {0x14, 0x1A}}, {"20,41", {}},  {" 85;9f", {0x85, 0x9F}},
        {"\t1b", {0x1B}},        {"zz", {0x00}}, {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        m_app->BPlusQuote = c.setting;
        CBPlusLink link(&m_engine);
        for (int v = 0; v < 256; ++v)
            EXPECT_EQ(link.IsQuoted(BYTE(v)), DefaultQuoted(BYTE(v)) || c.added.count(v)) << v;
    }
    // 0x85 from the setting goes out as DLE 0x65.
    m_app->BPlusQuote = "85";
    Start();
    const BYTE body[2] = {'N', 0x85};
    m_engine.GetLink()->SendPacket(body, 2);
    EXPECT_EQ(m_line.TakeWritten().substr(4, 2), kDle + "\x65");
}

TEST_F(BPlusLinkTest, TheTransportAnswerAndTheMergedQuoteSet)
{
    Start();
    std::string host = Parameters(1, 16);
    host[7] = char(0x40);  // 0x01
    host[11] = char(0x80); // 0x80
    const std::string answer = Exchange(Frame('1', host, FALSE));
    // ACK 1, then this side's '+' as digit 2 with the checksum: window 1 (2 slots), block 1024 (8),
    // CM 0, DQ as the host's, TL 0, the union of the quote sets, DR 2, UR 0, FI 1.
    const std::string expected{'+', 1, 1, 8, 0, 1, 0, 0x54, 0, char(0xD4), 0, char(0x80), 0, 0, 0, 2, 0, 1};
    EXPECT_EQ(answer.substr(0, 2), Ack('1'));
    EXPECT_EQ(m_engine.GetLink()->GetWindowSize(), 2);
    EXPECT_EQ(m_engine.m_nBlockSize, 1024);
    EXPECT_TRUE(m_engine.GetLink()->IsQuoted(0x01));
    EXPECT_TRUE(m_engine.GetLink()->IsQuoted(0x80));
    // Quoted by the merged set, the answer's own frame reads back as the expected body.
    std::string unquoted;
    const std::string frame = answer.substr(2);
    for (size_t i = 2; i < frame.size() && frame[i] != '\x03'; ++i)
        unquoted += frame[i] == '\x10' ? char(UnquoteByte(BYTE(frame[++i]))) : frame[i];
    EXPECT_EQ(unquoted, "2" + expected);
}

TEST_F(BPlusLinkTest, RepeatsAreAcknowledgedAndGapsRefused)
{
    Start();
    Exchange(Frame('1', Parameters(0, 4), FALSE));
    // The same packet again: acknowledged again, not taken a second time.
    EXPECT_EQ(Exchange(Frame('1', Parameters(0, 4), FALSE)), Ack('1'));
    // Two ahead: one NAK, then none until two enquiries have been answered.
    EXPECT_EQ(Exchange(Frame('3', "TDBX", FALSE)), "\x15");
    EXPECT_EQ(Exchange(Frame('3', "TDBX", FALSE)), "");
    EXPECT_EQ(Exchange("\x05"), Ack('1'));
    EXPECT_EQ(Exchange("\x05"), Ack('1'));
    EXPECT_EQ(Exchange(Frame('3', "TDBX", FALSE)), "\x15");
    EXPECT_EQ(m_engine.m_nRetryCount, 2);
    // A wrong check value is refused the same way.
    Exchange("\x05\x05");
    std::string bad = Frame('2', "TDBX", FALSE);
    bad.back() ^= 0x01;
    EXPECT_EQ(Exchange(bad), "\x15");
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateStart");
}

TEST_F(BPlusLinkTest, FourDataLinkEscapesEndTheTransferThreeDoNot)
{
    Start();
    Exchange(kDle + kDle + kDle + "x");
    EXPECT_TRUE(m_engine.m_bRunning);
    Exchange(kDle + kDle + kDle + kDle);
    EXPECT_FALSE(m_engine.m_bRunning);
}

TEST_F(BPlusLinkTest, AnOverlongPacketIsCutAndRefusedByItsCheck)
{
    Negotiate();
    Exchange(Frame('3', "TDBLONG.BIN", FALSE));
    ASSERT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateDownLoad");
    EXPECT_EQ(Exchange(Frame('4', "N" + std::string(1100, 'a'), FALSE)), "\x15");
    Exchange("\x05\x05");
    // The host sends it again in a size that fits.
    EXPECT_EQ(Exchange(Frame('4', "N" + std::string(1024, 'a'), FALSE)), Ack('4'));
    Exchange(Frame('5', "TC", FALSE));
    EXPECT_FALSE(m_engine.m_bRunning);
    m_engine.End();
    EXPECT_EQ(m_folder.Read("DOWNLOAD/LONG.BIN"), std::string(1024, 'a'));
}

TEST_F(BPlusLinkTest, ARequestBeforeTheAnswerIsAcknowledgedIsNotImplemented)
{
    Start();
    Exchange(Frame('1', Parameters(0, 4), FALSE));
    // Window 1 and this side's '+' still pending: the failure waits for the ACK.
    EXPECT_EQ(Exchange(Frame('2', "TDBX.BIN", FALSE)), "");
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateFailurePending");
    EXPECT_EQ(Exchange(Ack('2')), Frame('3', "FNNot implemented", FALSE));
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateEnd");
    // The end state takes nothing more, and ends when its packet is acknowledged.
    EXPECT_EQ(Exchange(Frame('3', "TDBY.BIN", FALSE)), "");
    Exchange(Ack('3'));
    EXPECT_FALSE(m_engine.m_bRunning);
    EXPECT_FALSE(m_folder.Exists("DOWNLOAD/X.BIN"));
}

TEST_F(BPlusLinkTest, TheSilenceRuleAsksTenTimesThenGivesUp)
{
    Start();
    int enquiries = 0;
    for (int round = 0; round < 5; ++round) {
        m_clock.Advance(10001);
        enquiries += Exchange("") == "\x05\x05";
    }
    EXPECT_EQ(enquiries, 5);
    // One byte from the host starts the count again.
    Exchange("x");
    for (int round = 0; round < 10; ++round) {
        m_clock.Advance(9999);
        EXPECT_EQ(Exchange(""), ""); // not yet ten seconds
        m_clock.Advance(2);
        enquiries += Exchange("") == "\x05\x05";
        EXPECT_TRUE(m_engine.m_bRunning);
    }
    EXPECT_EQ(enquiries, 15);
    m_clock.Advance(10001);
    EXPECT_EQ(Exchange(""), "");
    EXPECT_FALSE(m_engine.m_bRunning);
}

TEST_F(BPlusLinkTest, AnAbortWaitsForAFreeSlot)
{
    m_folder.Write("UPLOAD/ABORT.BIN", std::string(5000, 'z'));
    m_arm = CBPlus::armSend;
    Negotiate(1, 4);
    const std::string started = Exchange(Frame('3', "TUBABORT.BIN", FALSE));
    EXPECT_EQ(started.substr(0, 2), Ack('3'));
    // The acknowledged file information lets two blocks go out.
    Exchange(Ack('4'));
    EXPECT_EQ(m_engine.GetLink()->GetPendingCount(), 2);
    m_engine.m_bAbortRequested = TRUE;
    EXPECT_EQ(Exchange("\x05"), Ack('4'));
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateFailurePending");
    // An ACK of the first block frees a slot: the failure goes out as digit 7.
    EXPECT_EQ(Exchange(Ack('5')), Frame('7', "FAAbort", FALSE));
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateEnd");
    Exchange(Ack('7'));
    EXPECT_FALSE(m_engine.m_bRunning);
}

TEST_F(BPlusLinkTest, TheHostsFailureIsAcknowledgedWhateverItsDigit)
{
    Negotiate();
    Exchange(Frame('3', "TDBGONE.BIN", FALSE));
    Exchange(Frame('4', "Nabc", FALSE));
    EXPECT_EQ(Exchange(Frame('8', "FAAborted", FALSE)), Ack('8'));
    EXPECT_FALSE(m_engine.m_bRunning);
    m_engine.End();
    EXPECT_EQ(m_folder.Read("DOWNLOAD/GONE.BIN"), "abc");
    EXPECT_FALSE(m_folder.Exists("BPLUS.LOG"));
}

TEST_F(BPlusLinkTest, TheFileInformationOfAnUploadIsInItsFormat)
{
    const CScopedEnv tz("TZ", "JST-9");
    // A path of 300 bytes: its length byte is 44.
    m_folder.MakeFolder("UPLOAD/" + std::string(100, 'd'));
    std::string relative = "UPLOAD/" + std::string(100, 'd') + "/";
    relative += std::string(300 - m_folder.Path(relative).size(), 'f');
    m_folder.Write(relative, "0123456789");
    const std::string path = m_folder.Path(relative);
    ASSERT_EQ(path.size(), 300u);
    m_arm = CBPlus::armSend;
    m_armedPath = path.c_str();
    Negotiate();
    const std::string sent = Exchange(Frame('3', "TUA" + path, FALSE));
    EXPECT_EQ(m_engine.m_nTotalSize, 10);
    EXPECT_EQ(m_engine.GetPaneText(0), CString(("B-PLUS " + path + "(10ﾊﾞｲﾄ) ｱｯﾌﾟﾛｰﾄﾞ中...").c_str()));
    // ACK, then "TI": type, 0, size, zone, date, seconds, "0 0 ", the length byte and the path.
    ASSERT_GT(sent.size(), 8u);
    EXPECT_EQ(sent.substr(0, 5), Ack('3') + kDle + "B4");
    std::string body;
    for (size_t i = 5; i < sent.size() && sent[i] != '\x03'; ++i)
        body += sent[i] == '\x10' ? char(UnquoteByte(BYTE(sent[++i]))) : sent[i];
    EXPECT_EQ(body.substr(0, 12), std::string("TIA\0", 4) + "10 -540 ");
    EXPECT_EQ(body.substr(body.size() - path.size() - 5), "0 0 " + std::string(1, char(44)) + path);
}

TEST_F(BPlusLinkTest, ThePartialFileIsFingerprintedWhileTheHostIsToldToWait)
{
    const std::string partial = "partial content of a download";
    m_folder.Write("DOWNLOAD/RES.BIN", partial);
    Negotiate();
    CCrc16 crc;
    crc.Compute(reinterpret_cast<const BYTE*>(partial.data()), int(partial.size()));
    // The host's enquiry during the fingerprint gets WAIT; the resume request answers the request.
    const std::string answer = Exchange(Frame('3', "TDBRES.BIN", FALSE) + "\x05");
    EXPECT_EQ(
        answer,
        kDle + ";" +
            Frame('4', "Tr" + std::to_string(partial.size()) + " " + std::to_string(crc.GetValue()), FALSE));
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateDownLoadResume");
    EXPECT_EQ(m_engine.m_nDoneSize, LONG(partial.size()));
    // The host refuses: the file is emptied and the download starts over.
    Exchange(Ack('4'));
    EXPECT_EQ(Exchange(Frame('5', "Tf", FALSE)), Ack('5'));
    EXPECT_EQ(m_folder.DiskSize("DOWNLOAD/RES.BIN"), 0);
    EXPECT_EQ(Exchange(Frame('6', "Nnew", FALSE) + Frame('7', "TC", FALSE)), Ack('6') + Ack('7'));
    m_engine.End();
    EXPECT_EQ(m_folder.Read("DOWNLOAD/RES.BIN"), "new");
}

TEST_F(BPlusLinkTest, AnUploadKeepsTwoBlocksInFlightAndCountsOnlyWhatCameBack)
{
    m_folder.Write("UPLOAD/TWO.BIN", std::string(2000, 'w'));
    m_arm = CBPlus::armSend;
    Negotiate(1, 4);
    Exchange(Frame('3', "TUBTWO.BIN", FALSE));
    const std::string blocks = Exchange(Ack('4'));
    EXPECT_EQ(m_engine.GetLink()->GetPendingCount(), 2);
    EXPECT_EQ(blocks.substr(0, 4), kDle + "B5N");
    EXPECT_NE(blocks.find(kDle + "B6N"), std::string::npos);
    EXPECT_EQ(m_engine.m_nDoneSize, 0);
    // The first block is acknowledged: the one still in flight does not count.
    Exchange(Ack('5'));
    EXPECT_EQ(m_engine.m_nDoneSize, 512);
    // An ACK of the newer of two pending packets frees both; the last block and "TC" follow.
    const std::string rest = Exchange(Ack('7'));
    EXPECT_EQ(rest.substr(0, 4), kDle + "B8N");
    EXPECT_NE(rest.find(Frame('9', "TC", FALSE)), std::string::npos);
    EXPECT_STREQ(m_engine.GetState()->GetStateName(), "CBPStateUploadEnd");
    Exchange(Ack('9'));
    EXPECT_FALSE(m_engine.m_bRunning);
    EXPECT_EQ(m_engine.m_nDoneSize, 2000);
}
