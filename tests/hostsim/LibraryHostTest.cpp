// A forum library's and the announcement board's dialogues on the simulated host over a real
// loopback telnet connection, byte for byte: the search and the scan with their dates, the
// description and the download up to B Plus and its failure, the upload's questions and its
// refusals, the board's menu, pages, texts and glued last line; and the fixture lines that hold them.
#include "hostsim/LibraryHost.h"

#include "comm/CheckValue.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/FormatArgs.h"
#include "tests/hostsim/HostClient.h"
#include "tests/support/TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The narrow literals hold CP932, as sent on the line, while the forum files are UTF-8. In C++20 a
// u8 literal has type char8_t, so its bytes are passed on unchanged as plain chars.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

const std::string kCongestion = "現在、サービスは大変混雑しています。後ほどのご利用をお願いします。";
// These lines repeat the entries of library 1 in LIBS.txt, so a change there must be made here
// too. The size is that of the written file (8 letters and 2 control bytes give 10), and the count
// is 0 where the entry has no "count=".
const std::string kData3 = "   3  QVX00003 26/01/05      10    4 B TOOL.LZH\r\n";
const std::string kData5 = "   5  QVX00002 26/01/07       7    0 T readme.txt\r\n";
const std::string kData7 = "   7  QVX00002 26/01/09       3    0 J pic.jpg\r\n";
const std::string kItem = "項目 (1:OK  2:NG  E:終了)\r\n：";

// The client's B Plus failure packet, with the checksum of the opening.
std::string FailurePacket()
{
    // The check byte covers the sequence digit, the type F, the text and the closing ETX, but not
    // the DLE B. The fixed sequence 1 suits a transfer in which no packet has passed yet.
    const std::string body = "1FCancelled\x03";
    CChecksum8 sum;
    sum.Compute(reinterpret_cast<const BYTE*>(body.data()), int(body.size()));
    // The literal is split because a hex escape takes every hex digit that follows: "\x10B" would
    // be the one escape 0x10B.
    return "\x10"
           "B" +
           body + char(sum.GetValue() & 0xFF);
}

// One packet of the client's, framed with the opening's checksum (quoted when it must be).
std::string ClientPacket(const std::string& body)
{
    // The body begins with the sequence digit and goes out as given; only the check byte is
    // quoted. Callers keep ETX, DLE and the other bytes listed below out of it.
    const std::string checked = body + "\x03";
    CChecksum8 sum;
    sum.Compute(reinterpret_cast<const BYTE*>(checked.data()), int(checked.size()));
    const char check = char(sum.GetValue() & 0xFF);
    // A check byte equal to one of these is sent as DLE and the byte plus 0x40, so 0x11 becomes
    // DLE 0x51. Sent bare, an ETX or DLE could be taken for framing and an XON or XOFF for flow
    // control.
    const std::string quoted = std::string("\x03\x05\x10\x11\x13\x15", 6);
    return "\x10"
           "B" +
           checked +
           (quoted.find(check) != std::string::npos ? std::string{'\x10', char(check + 0x40)}
                                                    : std::string(1, check));
}

// The client's side of one whole B Plus transfer by hand: it answers the opening, offers window 1
// and the checksum, acknowledges every packet of the host's and, for an upload, sends the data in
// one packet and then the end. Returns everything the host sent until the text came.
class CHandBPlus {
public:
    explicit CHandBPlus(CHostClient& client) : m_client(client) {}

    // Reads in short steps, answers whole packets as they complete and stops at the text or after
    // 3 seconds. On a time-out it returns what has come, so the caller's comparison must notice
    // that the text is absent. The text is searched for behind the last packet, since packet data
    // could hold the same characters.
    std::string Run(const std::string& upload, const std::string& until)
    {
        m_client.Send("\x10++\x10\x30"); // DLE + + DLE 0: the client speaks B Plus
        std::string got;
        size_t at = 0;
        const long giveUp = CHostClient::NowMs() + 3000;
        while (CHostClient::NowMs() < giveUp && got.find(until, m_nAfterLast) == std::string::npos) {
            got += m_client.ReadFor(5);
            while (TakePacket(got, at, upload)) {
            }
        }
        return got;
    }
    std::string request; // the data of the host's "TD" or "TU"
    bool ackFailure = true; // the host's failure packet is acknowledged at once
    // Zero means that no failure packet was left waiting. The sequence digits are characters, '0'
    // being 0x30, so none of them can be mistaken for it.
    char failureSeq = 0;    // the sequence digit of the failure packet left unacknowledged

private:
    // FALSE when no whole packet stands at the position.
    bool TakePacket(const std::string& got, size_t& at, const std::string& upload)
    {
        // Bytes outside packets, such as the host's acknowledgements (DLE and a digit), are passed
        // over. The scan stops on the last byte, so a DLE there can still pair with a B from the
        // next read.
        while (at + 1 < got.size() && !(got[at] == '\x10' && got[at + 1] == 'B'))
            ++at;
        const size_t end = got.find('\x03', at);
        // The check byte must have come too and, if it is quoted, the byte behind its DLE.
        // Otherwise the position stays at the packet's start and the next read tries again.
        if (at + 1 >= got.size() || end == std::string::npos || end + 1 >= got.size() ||
            (got[end + 1] == '\x10' && end + 2 >= got.size()))
            return false;
        const char seq = got[at + 2];
        const std::string data = got.substr(at + 3, end - at - 3);
        // Steps over ETX and the check byte, or ETX, DLE and the check byte: with ETX at 20 the
        // search goes on at 22 or 23. The check byte is not compared.
        at = m_nAfterLast = end + (got[end + 1] == '\x10' ? 3 : 2);
        // The position has already moved on, so this packet is not met again; its digit is kept
        // for the test to acknowledge later.
        if (data[0] == 'F' && !ackFailure) {
            failureSeq = seq;
            return true;
        }
        m_client.Send(std::string{'\x10', seq});
        // A packet of the client's takes the digit after the one it answers, and 9 is followed by
        // 0.
        const char next = char('0' + (seq - '0' + 1) % 10);
        // The zeros are added by count because a literal would end at its first zero. The 4 counts
        // units of 128 bytes, which gives the block of 512.
        if (data[0] == '+') // window 1, block 512, the checksum, nothing quoted, no resume
            m_client.Send(ClientPacket(std::string{next, '+', 0, 0, 4} + std::string(14, '\0')));
        if (data.compare(0, 2, "TD") == 0 || data.compare(0, 2, "TU") == 0)
            request = data;
        // The data and the end go out without waiting for an acknowledgement between them: after a
        // TU with sequence 3, N takes 4 and TC takes 5. The upload must fit into one packet.
        if (data.compare(0, 2, "TU") == 0) {
            m_client.Send(ClientPacket(std::string{next, 'N'} + upload));
            m_client.Send(ClientPacket(std::string{char('0' + (next - '0' + 1) % 10), 'T', 'C'}));
        }
        return true;
    }

    CHostClient& m_client;
    size_t m_nAfterLast = 0;
};

// The answer is the host's whole reply, from the echo to the next prompt. Play waits for all of it
// and compares with it, so a prompt character inside a reply does not end the reading early.
struct Exchange {
    std::string send;
    std::string answer;
};

class LibraryHostTest : public ::testing::Test {
protected:
    LibraryHostTest()
    {
        // Writing to a connection the other end has closed raises SIGPIPE, whose default action
        // would end the whole test program.
        std::signal(SIGPIPE, SIG_IGN);
        m_folder.Write("users.txt", "QVX00001 pass1\n");
        m_folder.MakeFolder("forums");
        m_folder.MakeFolder("forums/files");
        m_folder.Write("forums/files/tool.lzh", std::string("TOOLDATA\x01\x02", 10));
        m_folder.Write("forums/files/readme.txt", "hello\r\n");
        m_folder.Write("forums/files/pic.jpg", "JPG");
        // The entries are 3, 5 and 7, so 4 finds nothing and the next upload becomes 8. Entry 7
        // makes the host fail its download, library 2 takes no uploads, and library 3 changes the
        // requested name and the closing line. Order counts: "|" lines belong to the entry above
        // them, and entries to the library above them.
        m_folder.Write("forums/LIBS.txt",
                       Utf8(u8"member QVX00001 たろう\n"
                            "no-option\n"
                            "library 1 データ\n"
                            "data 3 QVX00003 26/01/05 B files/tool.lzh count=4 TOOL.LZH\n"
                            "|ツールです\n"
                            "|使い方は中に\n"
                            "data 5 QVX00002 26/01/07 T files/readme.txt\n"
                            "data 7 QVX00002 26/01/09 J files/pic.jpg fail-after=0 name=OTHER.JPG\n"
                            "library 2 full 満杯\n"
                            "library 3 fail-after=2 name=TU.NAM ログ\n"
                            "upload-end －アップロード中止－\n"
                            "announcement 3 26/01/04 はじめに\n"
                            "|本文1\n"
                            "announcement 5 26/01/08 glued 変更\n"
                            "|本文2\n"
                            "|最後\n"
                            "screen\n|LIBS\n"));
        std::string board = "announcement-menu\nmember QVX00001\nscreen\n|BOARD\n";
        for (int n = 1; n <= 11; ++n)
            board += "announcement " + std::to_string(n) + " 26/02/" + (n < 10 ? "0" : "") +
                     std::to_string(n) + " T" + std::to_string(n) + "\n|text " + std::to_string(n) + "\n";
        m_folder.Write("forums/BOARD.txt", board);
        m_folder.Write("forums/EMPTY.txt", "member QVX00001\nscreen\n|EMPTY\n");
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Root(), error)) << error;
    }

    // The service must be handed to the link before the client connects. It receives its options
    // when it is built, so a test sets them before this call. The replies on the way to "FORUM>"
    // are not compared.
    void Enter(const std::string& forum, const CTavixOptions& options = {})
    {
        m_service = std::make_unique<CTavixHost>(m_fixture, options, nullptr);
        m_link.SetHost(m_service.get());
        m_client = std::make_unique<CHostClient>(m_link, CHostClient::ConnectLoopback(m_link.Port()));
        m_client->ReadUntil("--->");
        m_client->Exchange("ＳＶＣ", "--->");
        m_client->Exchange("QVX00001", "--->");
        m_client->Exchange("pass1", "＞");
        m_client->Exchange("SET PAGE OFF", "＞");
        m_client->Exchange("GO " + forum, "FORUM>");
    }
    void Play(const std::vector<Exchange>& exchanges)
    {
        for (const Exchange& e : exchanges)
            EXPECT_EQ(m_client->Exchange(e.send, e.answer), e.answer) << "after \"" << e.send << "\"";
    }
    // The client gives the transfer up; what the host says after it.
    std::string FailTransfer(const std::string& until)
    {
        m_client->Send(FailurePacket());
        return m_client->ReadUntil(until);
    }

    CTestFolder m_folder;
    // The service works on this fixture itself, which is how tests read counts and uploads back
    // from it; declared first, it is destroyed after the service.
    CHostFixture m_fixture;
    CTelnetHost m_link;
    std::unique_ptr<CTavixHost> m_service;
    std::unique_ptr<CHostClient> m_client;
};

// With ">" the day itself is left out: after 260105 come the entries of 260107 and 260109. A date
// of four digits is refused as a bad command. Commands are read in either case, but the echo stays
// as typed.
TEST_F(LibraryHostTest, SearchesALibraryAfterTheListWithAndWithoutADate)
{
    Enter("LIBS");
    Play({
        {"LIB", "LIB\r\n番号                        ライブラリ名\r\n   1                        データ \r\n"
                "   2                        満杯 \r\n   3                        ログ \r\n＞"},
        {"SEA LIB:1 DATE:>260105", "SEA LIB:1 DATE:>260105\r\nLIB:1 データ\r\n" + kData5 + kData7 + "＞"},
        {"sea lib:1", "sea lib:1\r\nLIB:1 データ\r\n" + kData3 + kData5 + kData7 + "＞"},
        {"SEA LIB:1 DATE:>260110",
         "SEA LIB:1 DATE:>260110\r\nLIB:1 データ\r\n－該当するデータはありません－\r\n＞"},
        {"SEA LIB:9", "SEA LIB:9\r\n◆該当するライブラリがありません◆\r\n＞"},
        {"SEA LIB:1 DATE:>2601", "SEA LIB:1 DATE:>2601\r\n◆番号又はコマンドを入力して下さい◆\r\n＞"},
        {"E", "E\r\nFORUM>"},
    });
}

// Without ">" the day itself counts: 260107 brings its own entry and that of 260109. "SCA" refuses
// the ">" that "SEA" takes. A list ends at "＞" and is left with "E", whereas an empty result goes
// straight back to "LIB>".
TEST_F(LibraryHostTest, ScansALibraryFromADateThroughItsQuestion)
{
    Enter("LIBS");
    Play({
        {"LX 1", "LX 1\r\nデータ\r\nLIB>"},
        {"SCA DATE:260107", "SCA DATE:260107\r\nキーワードを入力してください（改行のみで全件）\r\n："},
        {"", "\r\n" + kData5 + kData7 + "＞"},
        {"E", "E\r\nLIB>"},
        {"SCA DATE:260110", "SCA DATE:260110\r\nキーワードを入力してください（改行のみで全件）\r\n："},
        {"", "\r\n－該当するデータはありません－\r\nLIB>"},
        {"SCA DATE:>260110", "SCA DATE:>260110\r\n◆番号又はコマンドを入力して下さい◆\r\nLIB>"},
    });
}

// "E" and "2" both leave the question without a transfer; "1" goes on to the file name. Entry 5
// has no "|" lines, so its description goes from the counts straight to the question.
TEST_F(LibraryHostTest, DescribesAnEntryAndStartsItsDownloadUntilTheClientFails)
{
    Enter("LIBS");
    Play({
        {"LX 1", "LX 1\r\nデータ\r\nLIB>"},
        {"DOW 3 PROT:BPL",
         "DOW 3 PROT:BPL\r\nデータ名：TOOL.LZH\r\n　　　ID：QVX00003\r\n登録日付：26/01/05\r\n"
         "　　属性：バイナリ\r\n　バイト：10\r\n　　参照：4\r\nツールです\r\n使い方は中に\r\n" +
             kItem},
        {"E", "E\r\nLIB>"},
        {"DOW 4 PROT:BPL", "DOW 4 PROT:BPL\r\n－該当するデータはありません－\r\nLIB>"},
        {"DOW 5 PROT:BPL",
         "DOW 5 PROT:BPL\r\nデータ名：readme.txt\r\n　　　ID：QVX00002\r\n登録日付：26/01/07\r\n"
         "　　属性：テキスト\r\n　バイト：7\r\n　　参照：0\r\n" +
             kItem},
        {"2", "2\r\nLIB>"},
        {"DOW 7 PROT:BPL",
         "DOW 7 PROT:BPL\r\nデータ名：pic.jpg\r\n　　　ID：QVX00002\r\n登録日付：26/01/09\r\n"
         "　　属性：JPEG\r\n　バイト：3\r\n　　参照：0\r\n" +
             kItem},
        {"1", "1\r\nファイル名を入力してください\r\n："},
        {"DOWNLOAD\\PIC.JPG", "DOWNLOAD\\PIC.JPG\r\n\x05"}, // B Plus opens with ENQ
    });
    const std::string after = FailTransfer("LIB>");
    EXPECT_NE(after.find("◆ダウンロードに失敗しました◆\r\nLIB>"), std::string::npos) << after;
    // The line is the session's again, and the failed entry counts no fetch.
    Play({{"DOW 4 PROT:BPL", "DOW 4 PROT:BPL\r\n－該当するデータはありません－\r\nLIB>"}});
    EXPECT_EQ(m_fixture.FindForum("LIBS")->FindLibrary(1)->Find(7)->count, 0u);
}

// A transfer the host fails: its failure packet waits for the client's acknowledgement, and only
// then does the line carry text again, so the acknowledgement never reaches the next command line.
TEST_F(LibraryHostTest, AHostFailedTransferWaitsForItsFailureToBeAcknowledged)
{
    Enter("LIBS");
    m_client->Exchange("LX 1", "LIB>");
    m_client->Exchange("DOW 7 PROT:BPL", "：");
    m_client->Exchange("1", "：");
    m_client->Send("DOWNLOAD\\PIC.JPG\r");
    m_client->ReadUntil("\x05");
    CHandBPlus transfer(*m_client);
    transfer.ackFailure = false;
    // The text must not come while the acknowledgement is withheld, so when the host behaves this
    // call runs its full 3 seconds.
    const std::string during = transfer.Run("", "◆");
    ASSERT_NE(transfer.failureSeq, 0) << "the host sent its failure packet";
    EXPECT_EQ(during.find("◆"), std::string::npos) << "no text before the acknowledgement";
    m_client->Send(std::string{'\x10', transfer.failureSeq});
    const std::string after = m_client->ReadUntil("LIB>");
    EXPECT_NE(after.find("◆ダウンロードに失敗しました◆\r\nLIB>"), std::string::npos) << after;
    Play({{"DOW 4 PROT:BPL", "DOW 4 PROT:BPL\r\n－該当するデータはありません－\r\nLIB>"}});
}

TEST_F(LibraryHostTest, DownloadsAndUploadsWholeFilesUnderTheirNames)
{
    const std::string uploads = m_folder.Path("uploads");
    m_folder.MakeFolder("uploads");
    CTavixOptions options;
    options.uploadFolder = uploads;
    Enter("LIBS", options);
    m_client->Exchange("LX 1", "LIB>");
    m_client->Exchange("DOW 5 PROT:BPL", "：");
    m_client->Exchange("1", "：");
    Play({{"DOWNLOAD\\README.TXT", "DOWNLOAD\\README.TXT\r\n\x05"}});
    CHandBPlus download(*m_client);
    const std::string got = download.Run("", "LIB>");
    EXPECT_EQ(download.request, "TDBDOWNLOAD\\README.TXT");
    EXPECT_NE(got.find("hello\r\n"), std::string::npos);
    // Ten double-byte characters, CR LF and "LIB>" make 20 + 2 + 4 = 26 bytes, so nothing may
    // follow the prompt.
    EXPECT_EQ(got.substr(got.size() - 26), "－ダウンロード終了－\r\nLIB>");
    EXPECT_EQ(m_fixture.FindForum("LIBS")->FindLibrary(1)->Find(5)->count, 1u);

    m_client->Exchange("UPL TYPE:TXT PROT:BPL", "：");
    // The entry keeps this name as typed, while the file in the upload folder becomes "_._UP.TXT".
    // The later "C:\UP.TXT" is the name on the client's side, which goes into the TU request.
    m_client->Exchange("../UP.TXT", "：");
    m_client->Exchange("1", "：");
    m_client->Exchange("k", "：");
    m_client->Exchange("1", "：");
    m_client->Exchange("", "（/POST:登録  /E:中止）\r\n");
    m_client->Exchange("/POST", "：");
    m_client->Exchange("1", "：");
    Play({{"C:\\UP.TXT", "C:\\UP.TXT\r\n\x05"}});
    CHandBPlus upload(*m_client);
    const std::string answer = upload.Run("uploaded", "LIB>");
    EXPECT_EQ(upload.request, "TUBC:\\UP.TXT");
    EXPECT_NE(
        answer.find("ファイルを受信しました\r\n－アップロード終了－\r\nデータ番号 8 で登録しました\r\nLIB>"),
        std::string::npos);
    EXPECT_EQ(m_folder.Read("uploads/_._UP.TXT"), "uploaded");
    const CLibraryData& entry = *m_fixture.FindForum("LIBS")->FindLibrary(1)->Find(8);
    EXPECT_EQ(entry.name, "../UP.TXT");
    EXPECT_EQ(entry.content, "uploaded");
    EXPECT_EQ(entry.type, 'T');
    EXPECT_EQ(entry.id, "QVX00001");
}

// Library 3 holds no data, so its first upload is number 1. X.BIN is echoed, but the request names
// TU.NAM, and the fixture's "upload-end" text replaces the usual closing line; the upload is
// registered all the same.
TEST_F(LibraryHostTest, AnotherNameInTheRequestAndAnotherUploadEndLineAsTheFixtureSays)
{
    Enter("LIBS");
    m_client->Exchange("LX 3", "LIB>");
    m_client->Exchange("UPL TYPE:BIN PROT:BPL", "：");
    m_client->Exchange("X.BIN", "：");
    m_client->Exchange("1", "：");
    m_client->Exchange("k", "：");
    m_client->Exchange("1", "：");
    m_client->Exchange("", "（/POST:登録  /E:中止）\r\n");
    m_client->Exchange("/POST", "：");
    m_client->Exchange("1", "：");
    Play({{"X.BIN", "X.BIN\r\n\x05"}});
    CHandBPlus upload(*m_client);
    const std::string answer = upload.Run("x", "LIB>");
    EXPECT_EQ(upload.request, "TUBTU.NAM");
    EXPECT_NE(
        answer.find("ファイルを受信しました\r\n－アップロード中止－\r\nデータ番号 1 で登録しました\r\nLIB>"),
        std::string::npos)
        << answer;
}

// The type is checked before the space: in the full library EXE is a bad command, while BIN hears
// about the limit. Each keyword is confirmed with "1", and an empty line ends them early. After
// that, lines are description until "/POST", so the "SCA" line is counted as text.
TEST_F(LibraryHostTest, AsksAnUploadsNameKeywordsDescriptionAndFileOrRefusesAFullLibrary)
{
    Enter("LIBS");
    Play({
        {"LX 2", "LX 2\r\n満杯\r\nLIB>"},
        {"UPL TYPE:BIN PROT:BPL",
         "UPL TYPE:BIN PROT:BPL\r\n◆データ件数が最大のためアップロード出来ません◆\r\nLIB>"},
        {"UPL TYPE:EXE PROT:BPL", "UPL TYPE:EXE PROT:BPL\r\n◆番号又はコマンドを入力して下さい◆\r\nLIB>"},
        {"E", "E\r\nFORUM>"},
        {"LX 1", "LX 1\r\nデータ\r\nLIB>"},
        {"UPL TYPE:JPG PROT:BPL", "UPL TYPE:JPG PROT:BPL\r\nデータ名を入力してください\r\n："},
        {"NEW.JPG", "NEW.JPG\r\nデータ名：NEW.JPG\r\n1:はい  2:いいえ\r\n："},
        {"1", "1\r\nキーワード1を入力してください（改行のみで終了）\r\n："},
        {"絵", "絵\r\nキーワード：絵\r\n1:はい  2:いいえ\r\n："},
        {"1", "1\r\nキーワード2を入力してください（改行のみで終了）\r\n："},
        {"写真", "写真\r\nキーワード：写真\r\n1:はい  2:いいえ\r\n："},
        {"1", "1\r\nキーワード3を入力してください（改行のみで終了）\r\n："},
        {"風景", "風景\r\nキーワード：風景\r\n1:はい  2:いいえ\r\n："},
        {"1", "1\r\nキーワード4を入力してください（改行のみで終了）\r\n："},
        {"", "\r\n説明を入力してください（/POST:登録  /E:中止）\r\n"},
        {"SCA DATE:260101", "SCA DATE:260101\r\n"}, // a description line, no command
        {"/POST",
         "/POST\r\nデータ名：NEW.JPG\r\n　　属性：JPEG\r\nキーワード：絵 写真 風景\r\n　　説明：1行\r\n" +
             kItem},
        {"1", "1\r\n登録を受け付けました\r\nファイル名を入力してください\r\n："},
        {"C:\\PIC\\NEW.JPG", "C:\\PIC\\NEW.JPG\r\n\x05"},
    });
    const std::string after = FailTransfer("LIB>");
    EXPECT_NE(after.find("◆アップロードに失敗しました◆\r\n－アップロードを中止しました－\r\nLIB>"),
              std::string::npos)
        << after;
    EXPECT_EQ(m_fixture.FindForum("LIBS")->FindLibrary(1)->Highest(), 7u); // nothing registered
}

TEST_F(LibraryHostTest, FiveKeywordsNeedNoEmptyAnswerAndAnUploadCanBeStopped)
{
    Enter("LIBS");
    m_client->Exchange("LX 1", "LIB>");
    m_client->Exchange("UPL TYPE:TXT PROT:BPL", "：");
    m_client->Exchange("A.TXT", "：");
    m_client->Exchange("1", "：");
    for (int k = 1; k <= 4; ++k) {
        m_client->Exchange("k" + std::to_string(k), "：");
        m_client->Exchange("1", "：");
    }
    // The fifth keyword's confirmation is played on its own, because its reply must be the
    // description's question and not one for a sixth keyword.
    m_client->Exchange("k5", "：");
    Play({
        {"1", "1\r\n説明を入力してください（/POST:登録  /E:中止）\r\n"},
        {"/POST",
         "/POST\r\nデータ名：A.TXT\r\n　　属性：テキスト\r\nキーワード：k1 k2 k3 k4 k5\r\n　　説明：0行\r\n" +
             kItem},
        {"2", "2\r\nアップロードを中止しました\r\nLIB>"},
    });
}

// The option names the command to be answered with the notice: "LX 1" still works, and "DOW 3"
// gets the notice in place of the description.
TEST_F(LibraryHostTest, ACongestedCommandIsAnsweredWithTheNoticeAndThePromptAgain)
{
    CTavixOptions options;
    options.congestionAt = "DOW";
    Enter("LIBS", options);
    Play({
        {"LX 1", "LX 1\r\nデータ\r\nLIB>"},
        {"DOW 3 PROT:BPL", "DOW 3 PROT:BPL\r\n" + kCongestion + "\r\nLIB>"},
    });
}

// LIBS has no "announcement-menu", so "ANN" lists at once. "3,5" and "3-5" both stop at "next>"
// between the texts, and a range running backwards is refused. The glued text 5 ends without CR
// LF, so the prompt stands on its last line: "最後＞".
TEST_F(LibraryHostTest, ReadsTheBoardsListAndTextsWithAGluedLastLine)
{
    Enter("LIBS");
    Play({
        {"ANN", "ANN\r\n  3   26/01/04 はじめに\r\n  5   26/01/08 変更\r\n＞"},
        {"3,5", "3,5\r\n  3   26/01/04 はじめに\r\n本文1\r\nnext>"},
        {"", "\r\n  5   26/01/08 変更\r\n本文2\r\n最後＞"},
        {"4", "4\r\n－指定されたお知らせはありません－\r\n＞"},
        {"5-3", "5-3\r\n◆番号又はコマンドを入力して下さい◆\r\n＞"},
        {"3-5", "3-5\r\n  3   26/01/04 はじめに\r\n本文1\r\nnext>"},
        {"E", "E\r\n＞"},
        {"E", "E\r\nFORUM>"},
        {"OPT", "OPT\r\n◆この機能は本フォーラムではご利用できません◆\r\nFORUM>"},
    });
}

// A page of the list holds ten titles, and an empty line brings the eleventh. "E" goes back one
// level at a time, from list to menu to forum. EMPTY has no announcements, so "ANN" returns to its
// prompt at once.
TEST_F(LibraryHostTest, ShowsTheBoardsMenuFirstAndPagesItsList)
{
    Enter("BOARD");
    std::string page;
    for (int n = 1; n <= 10; ++n)
        page += FormatToStdString("%3d   26/02/%02d T%d\r\n", n, n, n);
    Play({
        {"ANN", "ANN\r\nお知らせ (1:取出  E:終了)\r\n＞"},
        {"1", "1\r\n" + page + "more>"},
        {"", "\r\n 11   26/02/11 T11\r\n＞"},
        {"11", "11\r\n 11   26/02/11 T11\r\ntext 11\r\n＞"},
        {"E", "E\r\nお知らせ (1:取出  E:終了)\r\n＞"},
        {"E", "E\r\nFORUM>"},
    });
    m_client->Exchange("E", "＞");
    Play({{"GO EMPTY", "GO EMPTY\r\nEMPTY\r\nFORUM>"}, {"ANN", "ANN\r\n－現在情報はありません－\r\nFORUM>"}});
}

TEST(LibraryHostDemo, TheDemoForumHasALibraryEntryAndAnnouncements)
{
    const std::string file = __FILE__;
    CHostFixture fixture;
    std::string error;
    // The demo is found from this source's own path: "/src/tests/hostsim/X.cpp" gives
    // "/src/hostsim/fixtures/demo". That needs __FILE__ to contain "/tests/hostsim/".
    ASSERT_TRUE(fixture.Load(file.substr(0, file.rfind("/tests/hostsim/")) + "/hostsim/fixtures/demo", error))
        << error;
    const CHostForum& forum = *fixture.FindForum("PCTALK");
    ASSERT_EQ(forum.libraries.size(), 1u);
    ASSERT_EQ(forum.libraries[0].data.size(), 1u);
    EXPECT_EQ(CLibraryHost::ListLine(forum.libraries[0].data[0]),
              "   1  QVX00002 26/12/18      46    3 T CLOCK.TXT");
    EXPECT_EQ(forum.announcements.size(), 2u);
}

// Slashes, backslashes, blanks, control bytes and both bytes of a double-byte character each
// become "_", and so does a dot at the start; other dots stay. "../../etc/x" thus becomes the
// single name "_._.._etc_x". An empty name gives "_", so there is still a name to write under.
TEST(LibraryHostNames, AnUploadsFileNameStaysInTheUploadFolder)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"NEW.JPG", "NEW.JPG"}, {"../../etc/x", "_._.._etc_x"}, {"..\\A.TXT", "_._A.TXT"}, {"", "_"},
                 {"a b\x01", "a_b_"},    {"\x8a\xbf.TXT", "__.TXT"},     {".hidden", "_hidden"}};
    for (const auto& c : cases)
        EXPECT_EQ(CLibraryHost::UploadFileName(c.name), c.file) << c.name;
}

TEST_F(LibraryHostTest, ReadsLibrariesDataAndAnnouncementsAndRefusesMalformedLines)
{
    const CHostForum& libs = *m_fixture.FindForum("LIBS");
    const CForumLibrary& one = libs.libraries[0];
    ASSERT_EQ(one.data.size(), 3u);
    EXPECT_EQ(one.data[0].content, std::string("TOOLDATA\x01\x02", 10));
    EXPECT_EQ(one.data[0].description, (std::vector<std::string>{"ツールです", "使い方は中に"}));
    EXPECT_EQ(one.data[1].name, "readme.txt");
    EXPECT_EQ(one.data[2].failAfter, 0);
    EXPECT_EQ(one.data[2].transferName, "OTHER.JPG");
    EXPECT_TRUE(libs.libraries[1].bFull);
    EXPECT_EQ(libs.libraries[2].uploadFailAfter, 2);
    EXPECT_EQ(libs.libraries[2].uploadName, "TU.NAM");
    EXPECT_EQ(libs.libraries[2].uploadEnd, "－アップロード中止－");
    EXPECT_EQ(libs.libraries[2].title, "ログ");
    EXPECT_TRUE(libs.bNoOption && !libs.bAnnouncementMenu && m_fixture.FindForum("BOARD")->bAnnouncementMenu);
    ASSERT_EQ(libs.announcements.size(), 2u);
    EXPECT_TRUE(libs.announcements[1].bGlued);
    EXPECT_EQ(libs.announcements[1].lines.size(), 2u);
    EXPECT_EQ(CLibraryHost::ListLine(one.data[0]) + "\r\n", kData3);

    // Each text breaks one rule, such as a missing library, a date without two digits or slashes,
    // or a number used twice. The message must name the file and the line, counted from 1: the
    // second "data 2" stands under the library and the first one, hence "BAD.txt:3".
    const struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"data 1 QVX00001 26/01/05 B files/tool.lzh\n", "BAD.txt:1: \"data NUMBER ID"},
        {"library 1 A\ndata 1 QVX00001 26/1/5 B files/tool.lzh\n", "BAD.txt:2: \"data NUMBER ID"},
        {"library 1 A\ndata 1 QVX00001 26/01/05 X files/tool.lzh\n", "BAD.txt:2: \"data NUMBER ID"},
        {"library 1 A\ndata 2 QVX00001 26/01/05 B files/tool.lzh\ndata 2 QVX00001 26/01/05 B "
         "files/tool.lzh\n",
         "BAD.txt:3: \"data NUMBER ID"},
        {"library 1 A\ndata 1 QVX00001 26/01/05 B none.bin\n", "BAD.txt:2: the data's file"},
        {"upload-end X\n", "BAD.txt:1: \"upload-end TEXT\" belongs under a library"},
        {"announcement 0 26/01/05 A\n", "BAD.txt:1: \"announcement NUMBER"},
        {"announcement 1 26-01-05 A\n", "BAD.txt:1: \"announcement NUMBER"},
    };
    for (const Case& c : cases) {
        // The file is overwritten and a new fixture loaded in each round, so no case sees what
        // another left behind.
        m_folder.Write("forums/BAD.txt", c.text + "screen\n|BAD\n");
        CHostFixture fixture;
        std::string error;
        EXPECT_FALSE(fixture.Load(m_folder.Root(), error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
