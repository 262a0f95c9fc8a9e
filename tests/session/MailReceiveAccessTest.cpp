// A whole automatic access that receives the ID's mail: tavixsim holds a mailbox of a text mail
// (with a marker-like line and a last line glued to "action:"), a read mail, MIME mails (a Japanese
// subject, a nested multipart, a hostile key), binary mails (REPORT.TXT free, then taken; a subject
// naming a subfolder) and a NAPLPS mail; quilvex /AQ receives them into MAIL\<ID>.NE$ and DOWNLOAD
// and deletes them on the host as the ID's option says. The test then reads what the access left.
#include "mail/MailDB.h"
#include "platform/base/CodePage.h"
#include "tests/session/SessionFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs one mail-receiving access from end to end: a mailbox is written as fixture files, the host
// is started, the ID's receive options are saved, and the access runs before anything is judged.
// What it left is then checked from four sides: the host's record, the DOWNLOAD folder, the
// capture and the stored mail list. Capture and Records turn the capture into pieces that can be
// compared, the first replacing the changing stamps and the second cutting the text at its marker
// lines.
class MailReceiveAccessTest : public SessionTest {
protected:
    MailReceiveAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
    }
    // Fixture texts in the program's code page, stored as UTF-8.
    void Box(const std::string& file, const std::string& text)
    {
        m_folder.Write("fixture/mail/QVX00001/" + file, Cp932ToUtf8(text));
    }
    std::string Capture() const
    {
        std::string text;
        for (char c : Data("MAIL/QVX00001.NE$"))
            if (c != '\r')
                text += c;
        // Each marker line's stamp.
        for (size_t at = 0; (at = text.find("/)$", at)) != std::string::npos; at += 3)
            if ((at == 0 || text[at - 1] == '\n') && text.find('(', at) + 15 <= text.size())
                text.replace(text.find('(', at) + 1, 14, "<stamp>");
        return text;
    }
    std::vector<std::string> Records(const std::string& capture) const
    {
        std::vector<std::string> records;
        for (size_t at = 0; at < capture.size();) {
            size_t next = capture.find("\n/)$", at);
            // The cut falls after the newline, so each record keeps its own line end and the next
            // one starts with "/)$". It also puts next past at on every pass, so the loop ends.
            next = next == std::string::npos ? capture.size() : next + 1;
            records.push_back(capture.substr(at, next - at));
            at = next;
        }
        return records;
    }
};

// The Japanese text sits two multipart levels down, with the outer boundary quoted and the inner
// one bare. Record 9 of the capture must show both the subject and the body line decoded.
const char kMime1[] = "From: taro@example.jp\n"
                      "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: multipart/mixed; boundary=\"outer\"\n"
                      "\n"
                      "--outer\n"
                      "Content-Type: multipart/alternative; boundary=inner\n"
                      "\n"
                      "--inner\n"
                      "Content-Type: text/plain; charset=ISO-2022-JP\n"
                      "\n"
                      "\x1b$B$\"$$$&\x1b(B first\n"
                      "--inner--\n"
                      "--outer--\n";

} // namespace

TEST_F(MailReceiveAccessTest, TheAccessReceivesEveryKindAndDeletesAfterReading)
{
    // The body's second line looks like a capture marker, and glued-action leaves the last line
    // without a break before the host's prompt. Record 8 expects the first escaped with "/)!" and
    // the second ending cleanly.
    Box("01.txt", "key: TXT00001\nsender: QVX00002\nname: 花子\nsubject: 会議\nfaults: glued-action\n\n"
                  "明日は十時から。\n/)$RMT(20260101000000\n最後の行\n");
    Box("02.txt", "key: TXT00002\nsender: QVX00003\nsubject: 既読\nread: yes\n\n読んだ\n");
    Box("03.txt", std::string("key: MIM00001\nkind: M\nsender: taro@example.jp\nsubject: テスト\n\n") + kMime1);
    Box("04.txt", "key: MIM00002\nkind: M\nsender: jiro@example.jp\nsubject: two\n\nFrom: jiro\n\nsecond body\n");
    Box("05.txt", "key: ..\\..\\xx\nkind: M\nsender: evil@example.jp\nsubject: evil\n\nFrom: evil\n\nthird body\n");
    Box("06.txt", "key: BIN00001\nkind: B\nsender: QVX00004\nname: 次郎\nsubject: REPORT.TXT 月報\nfile: a.bin\n\n");
    Box("07.txt", "key: BIN00002\nkind: B\nsender: QVX00004\nsubject: REPORT.TXT 再送\nfile: b.bin\n\n");
    Box("08.txt", "key: NAP00001\nkind: N\nsender: QVX00005\nsubject: 絵\nfile: c.nap\n\n");
    Box("09.txt", "key: BIN00003\nkind: B\nsender: QVX00006\nsubject: A\\EVIL.TXT\nfile: b.bin\n\n");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: 3 + 6 + 1 + 2 = 12 bytes.
    const std::string bytesA("\x00\x01\x02report\xff\r\n", 12);
    m_folder.Write("fixture/mail/QVX00001/a.bin", bytesA);
    m_folder.Write("fixture/mail/QVX00001/b.bin", "second");
    m_folder.Write("fixture/mail/QVX00001/c.nap", "naplps");
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port}));
    // The options have to be in the saved list before RunAccess, since the access takes them from
    // the data folder.
    InDataFolder([](CQuilvexApp&) {
        CMailList list;
        CMailData* record = list.Find("QVX00001");
        record->m_wReceiveKinds = kReceiveText | kReceiveBinary | kReceiveNaplps;
        record->m_nDeleteAfterReading = 1;
        EXPECT_TRUE(list.LoadSave(TRUE));
    });

    EXPECT_EQ(RunAccess(), 0) << m_output;

    // The host: paged once for the MIME mails, unpaged again before the binary ones; every mail
    // received deleted, the read one kept.
    const std::string record = Record();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = record.find(what); at != std::string::npos; at = record.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("host: SET LINE 9\n"), 1u) << record;
    EXPECT_EQ(count("host: SET PAGE ON\n"), 1u) << record;
    EXPECT_EQ(count("host: SET LINE 99\n"), 1u) << record;
    EXPECT_LT(record.find("host: SET LINE 99\n"), record.find("host: DOWN BIN00001")) << record;
    EXPECT_NE(record.find("host: REA ..\\..\\xx\n"), std::string::npos) << "the key goes as it is";
    for (const char* key : {"TXT00001", "MIM00001", "MIM00002", "..\\..\\xx", "BIN00001", "BIN00002", "NAP00001",
                            "BIN00003"})
        EXPECT_NE(record.find(std::string("mail: deleted ") + key + "\n"), std::string::npos) << key << "\n" << record;
    EXPECT_EQ(record.find("mail: deleted TXT00002"), std::string::npos);

    // DOWNLOAD: the files byte for byte under their names, no work file left, nothing elsewhere.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("data/DOWNLOAD")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Four files for the three binary mails and the NAPLPS one. This stops the test before names
    // is indexed; after sorting, the names that start with digits come ahead of REPORT.TXT.
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[3], "REPORT.TXT");
    // The prefix is taken from the first file found, so the checks cover the numbering 00, 01, 02
    // and not the clock.
    const std::string day = names[0].substr(0, 6);
    EXPECT_EQ(names[0], day + "00");
    EXPECT_EQ(names[1], day + "01");
    EXPECT_EQ(names[2], day + "02");
    EXPECT_EQ(Data("DOWNLOAD/REPORT.TXT"), bytesA);
    // BIN00002 found REPORT.TXT taken, the NAPLPS mail names no file, and BIN00003 asks for a
    // subfolder, so these three get numbered names in the order received.
    EXPECT_EQ(Data(("DOWNLOAD/" + names[0]).c_str()), "second");
    EXPECT_EQ(Data(("DOWNLOAD/" + names[1]).c_str()), "naplps");
    EXPECT_EQ(Data(("DOWNLOAD/" + names[2]).c_str()), "second");
    // Two steps up from data/DOWNLOAD is the test's root, where a work file named after the key
    // ..\..\xx would land.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("xx.TMP")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("data/xx.TMP")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("data/DOWNLOAD/A")));

    // The capture, record by record.
    const std::vector<std::string> records = Records(Capture());
    std::vector<std::string> markers;
    for (const std::string& r : records)
        markers.push_back(r.substr(0, r.find('(')));
    // Eight titles come first, one for each unread mail, then four RMT records for the text mail
    // and the three MIME mails, then four RBM records for the binary and NAPLPS mails.
    EXPECT_EQ(markers, (std::vector<std::string>{"/)$NEWTITLE", "/)$NEWTITLE", "/)$NEWTITLE", "/)$NEWTITLE",
                                                 "/)$NEWTITLE", "/)$NEWTITLE", "/)$NEWTITLE", "/)$NEWTITLE", "/)$RMT",
                                                 "/)$RMT", "/)$RMT", "/)$RMT", "/)$RBM", "/)$RBM", "/)$RBM", "/)$RBM"}))
        << Capture();
    // Fatal, because the checks below index records up to 14.
    ASSERT_EQ(records.size(), 16u);
    std::string title = "QVX00002";
    // The title line has fixed columns counted in bytes: sender from 0, subject from 25, key from
    // 65.
    title.resize(25, ' ');
    title += "会議";
    title.resize(65, ' ');
    EXPECT_EQ(records[8], "/)$RMT(<stamp>\n" + title + "TXT00001\n明日は十時から。\n/)!/)$RMT(20260101000000\n最後の行\n");
    EXPECT_NE(records[9].find("Subject: テスト\n"), std::string::npos) << records[9];
    EXPECT_NE(records[9].find("あいう first\n"), std::string::npos) << records[9];
    EXPECT_NE(records[10].find("second body\n"), std::string::npos);
    EXPECT_NE(records[11].find("third body\n"), std::string::npos);
    EXPECT_NE(records[12].find("送信元：次郎\nバイナリメールです。以下のファイル名で受信しました。\n"), std::string::npos)
        << records[12];
    EXPECT_NE(records[14].find("NAPLPS メールです。以下のファイル名で受信しました。\n"), std::string::npos);

    // MAILDB.DAT: only the read mail still waits.
    InDataFolder([](CQuilvexApp&) {
        CMailList list;
        ASSERT_TRUE(list.LoadSave(FALSE));
        const CMailData* record = list.Find("QVX00001");
        ASSERT_EQ(record->m_WaitingMails.GetCount(), 1);
        EXPECT_EQ(record->m_WaitingMails.GetHead(), CString("TXT00002"));
    });
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
}
