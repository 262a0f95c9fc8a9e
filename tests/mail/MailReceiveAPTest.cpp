// Receiving all new mail against the simulated service on a loopback telnet connection: the list,
// a text mail with a marker-like line and a last line glued to "action:", two MIME mails in a
// row, binary and NAPLPS mails downloaded with B Plus into DOWNLOAD, a read mail left alone, a
// shifted list line, and what stays on the host by the ID's option.
#include "core/PathUtils.h"
#include "mail/MailWalkAP.h"
#include "mail/MimeCleanupAP.h"
#include "mail/ReceiveMailAP.h"
#include "tests/support/TavixSession.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Mail(const std::string& headers, const std::string& body)
{
    return headers + "\n" + body;
}

// Eleven lines of head, so that "SET LINE 9" pages it; a Japanese subject; a nested multipart.
const char kMime1[] =
    "From: taro@example.jp\n"
    "To: QVX00001@tavix.example\n"
    "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=\n"
    "Date: Mon, 5 Jan 2026 10:00:00 +0900\n"
    "MIME-Version: 1.0\n"
    "Message-ID: <1@example.jp>\n"
    "X-Mailer: test\n"
    "X-Note: one\n"
    "X-Note: two\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\n"
    "\n"
    "--outer\n"
    "Content-Type: multipart/alternative; boundary=inner\n"
    "\n"
    "--inner\n"
    "Content-Type: text/plain; charset=us-ascii\n"
    "\n"
    "first mime body\n"
    "--inner--\n"
    "--outer--\n";
const char kMime2[] = "From: jiro@example.jp\n"
                      "Subject: short\n"
                      "\n"
                      "second mime body\n";

class MailReceiveAPTest : public TavixSessionTest {
protected:
    MailReceiveAPTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("DOWNLOAD");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
    }
    void Box(const std::string& file, const std::string& text) { Fixture("mail/QVX00001/" + file, text); }
    CMailData& Record() { return *m_app.m_pMailList->Find("QVX00001"); }
    std::string Record_() const { return TavixSessionTest::Record(); }
    std::string Capture() const
    {
        std::string text = WithoutCR(File("MAIL/QVX00001.NE$"));
        // The stamps of the marker lines.
        for (size_t at = text.find("/)$"); at != std::string::npos; at = text.find("/)$", at + 1)) {
            if (at > 0 && text[at - 1] != '\n')
                continue;
            const size_t open = text.find('(', at);
            if (open != std::string::npos && text.find('\n', at) > open && open + 15 <= text.size())
                text.replace(open + 1, 14, "<stamp>");
        }
        return text;
    }
    const CHostMailbox& HostBox() const { return *m_fixture.FindMailbox("QVX00001"); }
    std::string Path(const std::string& name) const
    {
        return MakePath(m_app.m_strDataFolder, CString(name.c_str())).GetString();
    }
};

MakeAP Walk()
{
    return [] { return new CMailWalkAP; };
}

} // namespace

// The whole walk, the ID keeping its mail on the host: every kind it receives, each recorded, the
// host's settings changed once for the two MIME mails and restored before the binary ones.
TEST_F(MailReceiveAPTest, WalkReceivesEveryKindIntoTheCaptureAndDownload)
{
    Box("01.txt", Mail("key: TXT00001\nkind: T\nsender: QVX00002\nname: 花子\nsubject: 会議のお知らせ\n"
                       "faults: glued-action\n",
                       "明日の会議は10時からです。\n/)$MESDLM(偽の記録\n最後の行\n"));
    Box("02.txt", Mail("key: TXT00002\nsender: QVX00003\nsubject: 既読\nread: yes\n", "読んだ\n"));
    Box("03.txt", Mail("key: MIM00001\nkind: M\nsender: taro@example.jp\nsubject: テスト\n", kMime1));
    Box("04.txt", Mail("key: MIM00002\nkind: M\nsender: jiro@example.jp\nsubject: short\n", kMime2));
    Box("05.txt", Mail("key: BIN00001\nkind: B\nsender: QVX00004\nname: 次郎\nsubject: REPORT.TXT 月報\n"
                       "file: report.bin\n",
                       ""));
    Box("06.txt", Mail("key: BIN00002\nkind: B\nsender: QVX00004\nsubject: REPORT.TXT 再送\nfile: again.bin\n", ""));
    Box("07.txt", Mail("key: NAP00001\nkind: N\nsender: QVX00005\nsubject: 絵\nfile: pic.nap\n", ""));
    Box("08.txt", Mail("key: BAD00001\nsender: QVX00006\nsubject: ずれ\nfaults: short-line\n", "x\n"));
    m_folder.Write("fixture/mail/QVX00001/report.bin", std::string("\x00\x01report\xff", 10));
    m_folder.Write("fixture/mail/QVX00001/again.bin", "again");
    m_folder.Write("fixture/mail/QVX00001/pic.nap", "naplps");
    Record().m_wReceiveKinds = kReceiveText | kReceiveBinary | kReceiveNaplps;
    Record().m_nDeleteAfterReading = 0;
    StartHost();

    const auto results = Run("QVX00001", {Walk()}, 60000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << this->Record_();
    const std::string commands = CommandsAfterLogin();
    const std::string tmp1 = Path("DOWNLOAD\\MIM00001.TMP"), tmp2 = Path("DOWNLOAD\\MIM00002.TMP");
    const std::string report = Path("DOWNLOAD\\REPORT.TXT");
    std::string day = commands.substr(commands.find("DOWNLOAD\\") + 9 + 6);
    EXPECT_EQ(commands, "host: MAIL\nhost: LIST\nhost: REA TXT00001\nhost: SAV\n"
                        "host: SET LINE 9\nhost: SET PAGE ON\nhost: REA MIM00001\nhost: E\n"
                        "host: DOW MIM00001 PROT:BPL\nhost: " + tmp1 + "\nhost: 2\n"
                        "host: REA MIM00002\nhost: SAV\nhost: DOW MIM00002 PROT:BPL\nhost: " + tmp2 + "\nhost: 2\n"
                        "host: SET LINE 99\nhost: SET PAGE OFF\n"
                        "host: DOWN BIN00001 PROT:BPL\nhost: " + report + "\nhost: 2\n" +
                        commands.substr(commands.find("host: DOWN BIN00002")))
        << commands;
    EXPECT_EQ(CountOf(commands, "SET LINE 9\n"), 1u);
    EXPECT_EQ(CountOf(commands, "host: 1\n"), 0u) << "the ID keeps its mail on the host";

    // The downloads, byte for byte; nothing is left in DOWNLOAD but them.
    EXPECT_EQ(m_folder.Read("DOWNLOAD/REPORT.TXT"), std::string("\x00\x01report\xff", 10));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("DOWNLOAD")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "REPORT.TXT");
    EXPECT_EQ(names[0].size(), 8u);
    EXPECT_EQ(names[0].substr(6), "00") << "the second REPORT.TXT";
    EXPECT_EQ(names[1].substr(6), "01");
    EXPECT_EQ(m_folder.Read("DOWNLOAD/" + names[0]), "again");
    EXPECT_EQ(m_folder.Read("DOWNLOAD/" + names[1]), "naplps");

    const std::string capture = Capture();
    std::string textTitle = "QVX00002", subject = "会議のお知らせ";
    textTitle.resize(21, ' ');
    subject.resize(40, ' ');
    textTitle += "    " + subject + "TXT00001";
    EXPECT_NE(capture.find("/)$RMT(<stamp>\n" + textTitle + "\n明日の会議は10時からです。\n/)!/)$MESDLM(偽の記録\n最後の行\n"),
              std::string::npos)
        << capture;
    EXPECT_NE(capture.find("From: taro@example.jp\nTo: QVX00001@tavix.example\n"), std::string::npos);
    EXPECT_NE(capture.find("Subject: テスト\n"), std::string::npos) << capture;
    EXPECT_NE(capture.find("first mime body\n"), std::string::npos);
    EXPECT_NE(capture.find("second mime body\n"), std::string::npos);
    EXPECT_NE(capture.find("/)$RBM(<stamp>\n"), std::string::npos);
    EXPECT_NE(capture.find("送信元：次郎\nバイナリメールです。以下のファイル名で受信しました。\n" + report + "\n"), std::string::npos);
    EXPECT_NE(capture.find("NAPLPS メールです。以下のファイル名で受信しました。\n" + Path("DOWNLOAD\\" + names[1]) + "\n"),
              std::string::npos);
    EXPECT_EQ(CountOf(capture, "/)$NEWTITLE("), 6u) << "the read mail is not listed, the shifted one dropped";
    EXPECT_EQ(CountOf(capture, "/)$RMT("), 3u);
    EXPECT_EQ(CountOf(capture, "/)$RBM("), 3u);
    EXPECT_EQ(CountOf(capture, "既読"), 0u);

    // All but the shifted one wait on the host; the host still holds all eight.
    EXPECT_EQ(Record().m_WaitingMails.GetCount(), 7);
    EXPECT_EQ(HostBox().mails.size(), 8u);
    EXPECT_NE(ErrorLogText().find("メールリストが桁ずれを起こしているためこのメールの処理ができません。"), std::string::npos);
    EXPECT_EQ(m_app.m_nMimeHostSettings, 0);
    EXPECT_EQ(m_app.m_nHostLineCount, 99);
    (void)day;
}

// An ID that deletes after reading: "DEL" and "1" remove the mails on the host and from the
// waiting list; the host's login notice follows its mailbox.
TEST_F(MailReceiveAPTest, DeleteAfterReadingEmptiesTheMailbox)
{
    Box("01.txt", Mail("key: TXT00001\nsender: QVX00002\nsubject: 一通目\n", "本文\n"));
    Box("02.txt", Mail("key: MIM00001\nkind: M\nsender: a@example.jp\nsubject: mime\n", kMime2));
    Box("03.txt", Mail("key: BIN00001\nkind: B\nsender: QVX00004\nsubject: DATA.BIN\nfile: data.bin\n", ""));
    m_folder.Write("fixture/mail/QVX00001/data.bin", "data");
    Record().m_wReceiveKinds = kReceiveText | kReceiveBinary;
    Record().m_nDeleteAfterReading = 1;
    StartHost();

    const auto results = Run("QVX00001", {Walk(), Walk()}, 60000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << this->Record_();
    EXPECT_TRUE(HostBox().mails.empty());
    EXPECT_EQ(Record().m_WaitingMails.GetCount(), 0);
    const std::string commands = CommandsAfterLogin();
    EXPECT_NE(commands.find("host: REA TXT00001\nhost: DEL\n"), std::string::npos) << commands;
    EXPECT_EQ(CountOf(commands, "host: 1\n"), 2u);
    EXPECT_EQ(CountOf(Record_(), "mail: deleted "), 3u);
    
    EXPECT_EQ(m_folder.Read("DOWNLOAD/DATA.BIN"), "data");
    EXPECT_FALSE(m_folder.Exists("DOWNLOAD/MIM00001.TMP"));
    EXPECT_EQ(ErrorLogText().find("メール"), std::string::npos) << ErrorLogText();
}

// Kinds the ID does not receive stay listed only; a mail the host cannot find is logged (10214)
// and dropped from the waiting mails; a failed transfer (10215) keeps the mail on the host.
TEST_F(MailReceiveAPTest, UnreadableMailsAndAFailedTransfer)
{
    Box("01.txt", Mail("key: TXT00001\nsender: QVX00002\nsubject: 消えた\nfaults: wrong-number\n", "x\n"));
    Box("02.txt", Mail("key: BIN00001\nkind: B\nsender: QVX00004\nsubject: A.BIN\nfile: a.bin\n"
                       "faults: failed-transfer\n",
                       ""));
    Box("03.txt", Mail("key: NAP00001\nkind: N\nsender: QVX00005\nsubject: 絵\nfile: a.bin\n", ""));
    Box("04.txt", Mail("key: TXT00002\nsender: QVX00002\nsubject: 通知つき\nfaults: binary-notice\n", "中身\n"));
    m_folder.Write("fixture/mail/QVX00001/a.bin", std::string(3000, 'a'));
    Record().m_wReceiveKinds = kReceiveText | kReceiveBinary;
    Record().m_nDeleteAfterReading = 1;
    StartHost();

    const auto results = Run("QVX00001", {Walk()}, 60000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << this->Record_();
    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(commands.find("NAP00001"), std::string::npos) << "NAPLPS is not received";
    EXPECT_EQ(HostBox().mails.size(), 3u) << "only the text mail after the notice is deleted";
    EXPECT_FALSE(Record().Contains("TXT00001"));
    EXPECT_TRUE(Record().Contains("BIN00001"));
    EXPECT_TRUE(Record().Contains("NAP00001"));
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("メールが読めません。"), std::string::npos) << log;
    EXPECT_NE(log.find("ダウンロードに失敗しました。"), std::string::npos) << log;
    const std::string capture = Capture();
    EXPECT_EQ(CountOf(capture, "/)$RMT("), 1u) << capture;
    EXPECT_NE(capture.find("通知つき                                TXT00002\n中身\n"), std::string::npos) << capture;
    EXPECT_EQ(CountOf(capture, "/)$RBM("), 0u);
}

// Congestion while a mail is shown ends the run (10210) and loses nothing: the mail stays.
TEST_F(MailReceiveAPTest, CongestionDuringReadingAbortsAndKeepsTheMail)
{
    Box("01.txt", Mail("key: TXT00001\nsender: QVX00002\nsubject: 混雑\n", "本文\n"));
    Record().m_nDeleteAfterReading = 1;
    CTavixOptions options;
    options.congestionAt = "REA";
    StartHost(options);

    const auto results = Run("QVX00001", {Walk()}, 30000);

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, kAborted})) << this->Record_();
    EXPECT_EQ(HostBox().mails.size(), 1u);
    EXPECT_TRUE(Record().Contains("TXT00001"));
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
}

// The line drops while a mail is shown: the run ends, the mail stays on the host and in the
// waiting mails, and what was captured stays in the capture.
TEST_F(MailReceiveAPTest, DroppedLineMidMailKeepsTheMail)
{
    Box("01.txt", Mail("key: TXT00001\nsender: QVX00002\nsubject: 途中\nfaults: drop-mid-mail\n", "一行目\n二行目\n"));
    Record().m_nDeleteAfterReading = 1;
    StartHost();

    const auto results = Run("QVX00001", {Walk()}, 20000);

    ASSERT_FALSE(results.empty());
    EXPECT_NE(results.back(), CSequenceAP::kDone) << Record_();
    EXPECT_EQ(HostBox().mails.size(), 1u);
    EXPECT_TRUE(Record().Contains("TXT00001"));
    EXPECT_EQ(CountOf(Record_(), "host: DEL"), 0u);
    EXPECT_NE(Capture().find("途中"), std::string::npos) << "the list's record";
}

// Congestion at the list, at the entry or at a download's request ends the run (10210) at once;
// the mail stays on the host.
class MailCongestionTest : public MailReceiveAPTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MailCongestionTest, OutsideAMailAbortsAtOnce)
{
    Box("01.txt", Mail("key: BIN00001\nkind: B\nsender: QVX00004\nsubject: A.BIN\nfile: a.bin\n", ""));
    m_folder.Write("fixture/mail/QVX00001/a.bin", "a");
    Record().m_wReceiveKinds = kReceiveBinary;
    Record().m_nDeleteAfterReading = 1;
    CTavixOptions options;
    options.congestionAt = GetParam();
    StartHost(options);
    const DWORD start = GetTickCount();

    const auto results = Run("QVX00001", {Walk()}, 20000);

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, kAborted})) << Record_();
    EXPECT_LT(GetTickCount() - start, 10000u) << "no waiting for a time-out";
    EXPECT_EQ(HostBox().mails.size(), 1u);
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Commands, MailCongestionTest, ::testing::Values("LIST", "MAIL", "DOWN"));
