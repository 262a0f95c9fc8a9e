// The service's mail on the simulated host, driven byte for byte in memory: the log-in's notices
// that follow the mailbox, both list forms with their caption and column lines and the list's
// faults, reading paged by SET LINE and SET PAGE with "action:", deletion, the new mail system
// refused, the menu-mode mail menu, and fixture files that are refused.
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// There is no connection here: Say hands a line to the host and takes its output in the same call.
// LogIn loads the mail files, so a test writes them first and logs in again after changing them.
class MailHostTest : public ::testing::Test {
protected:
    MailHostTest()
    {
        m_folder.MakeFolder("fixture");
        m_folder.Write("fixture/users.txt", "QVX00001 pw1 no-news\nQVX00002 pw2 no-news unread-mail\n");
        m_folder.MakeFolder("fixture/mail");
        // QVX00001 has a mailbox folder, empty until a test fills it, while QVX00002 starts with
        // none; the log-in notice treats the two differently.
        m_folder.MakeFolder("fixture/mail/QVX00001");
    }
    // Fixture texts are given in CP932 and stored as UTF-8.
    void Box(const std::string& file, const std::string& text)
    {
        m_folder.Write("fixture/mail/QVX00001/" + file, Cp932ToUtf8(text));
    }
    // Logs id in; the notices and the main prompt.
    std::string LogIn(const char* id = "QVX00001", const char* password = "pw1")
    {
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_host = std::make_unique<CTavixHost>(m_fixture, CTavixOptions{}, &m_record);
        // The connection prompt is thrown away, so that later replies start with the echo.
        m_host->TakeOutput();
        Say("SVC");
        Say(id);
        return Say(password);
    }
    // A line typed; everything the host answers, its echo included.
    std::string Say(const std::string& line)
    {
        m_host->Receive(line + "\r");
        return m_host->TakeOutput();
    }

    CTestFolder m_folder;
    CHostFixture m_fixture;
    CHostRecord m_record;
    std::unique_ptr<CTavixHost> m_host;
};

// A blank line ends the headers. Without "kind", "flag" and "read" the mail counts as text,
// unflagged and unread; the two-line list shows "T", "-" and a blank.
const char kMail1[] = "key: TXT00001\nsender: QVX00002\nname: 花子\nsubject: 会議\n\n一\n二\n三\n四\n五\n";
const char kMail2[] = "key: MIM00001\nkind: M\nflag: x\nsender: taro@example.jp\nsubject: mime\nread: yes\n\nFrom: taro\n";

} // namespace

// An existing mailbox decides the notice: one unread mail is enough for the second text, read mail
// alone gives the first, and an empty box gives none. For an ID without a mailbox, "unread-mail"
// in users.txt decides.
TEST_F(MailHostTest, LoginNoticeFollowsTheMailbox)
{
    Box("1.txt", kMail2);
    EXPECT_EQ(LogIn(), "\r\n－メールボックスにメールがあります－\r\n＞") << "only read mail";
    Box("2.txt", kMail1);
    EXPECT_EQ(LogIn(), "\r\n－－メールが届いています－－\r\n＞");
    EXPECT_EQ(LogIn("QVX00002", "pw2"), "\r\n－－メールが届いています－－\r\n＞") << "no mailbox: the user's flag";
    std::filesystem::remove(m_folder.Path("fixture/mail/QVX00001/1.txt"));
    std::filesystem::remove(m_folder.Path("fixture/mail/QVX00001/2.txt"));
    EXPECT_EQ(LogIn(), "\r\n＞") << "an empty mailbox";
}

TEST_F(MailHostTest, ListsInTwoLinesOrOne)
{
    Box("1.txt", kMail1);
    Box("2.txt", kMail2);
    LogIn();
    EXPECT_EQ(Say("MAIL"), "MAIL\r\nMAIL>");
    const std::string list = Say("LIST");
    const std::string first1 = "   1  QVX00002              花子                             T -      TXT00001";
    const std::string first2 = "   2  taro@example.jp                                        M x   *  MIM00001";
    // These are byte lengths in CP932, where a double-byte character counts two; they guard the
    // literals against a miscounted blank.
    ASSERT_EQ(first1.size(), 78u);
    ASSERT_EQ(first2.size(), 78u);
    EXPECT_EQ(list, "LIST\r\n　　　＜　メール一覧　＞\r\n"
                    "番号  送信元                名前                             種 フ 既  キー\r\n" +
                        first1 + "\r\n      会議\r\n" + first2 + "\r\n      mime\r\nMAIL>");

    m_folder.Write("fixture/mail/QVX00001/mailbox.txt", "one-line-list odd-list\n");
    // The list form is read when the fixture is loaded, so a new log-in is needed. The one-line
    // form puts the subject into the line, moves the read mark "*" to the front and leaves kind
    // and flag blank for an unflagged text mail.
    LogIn();
    Say("MAIL");
    const std::string line1 = "    1 QVX00002                 会議                                    TXT00001";
    const std::string line2 = "*   2 taro@example.jp       xM mime                                    MIM00001";
    ASSERT_EQ(line1.size(), 79u);
    EXPECT_EQ(Say("LIST"), "LIST\r\n　　　＜　メール一覧　＞\r\n"
                           "  番号 差出人                フ種 題名                                    キー\r\n" +
                               line1 + "\r\n" + line2 + "\r\n      ＊＊＊\r\nMAIL>");
}

TEST_F(MailHostTest, ListLinesOfTheWrongLength)
{
    Box("1.txt", "key: TXT00001\nsender: A\nsubject: s\nfaults: short-line\n\nx\n");
    Box("2.txt", "key: TXT00002\nsender: B\nsubject: s\nfaults: long-line\n\nx\n");
    LogIn();
    Say("MAIL");
    std::string list = Say("LIST");
    std::vector<size_t> lengths;
    // Pieces ended by CR LF are measured, so the closing "MAIL>" is not counted. The faults turn
    // the usual 78 bytes into 77 and 79; each 7 is a subject line, six blanks and "s".
    for (size_t at = 0, end; (end = list.find("\r\n", at)) != std::string::npos; at = end + 2)
        lengths.push_back(end - at);
    EXPECT_EQ(lengths, (std::vector<size_t>{4, 24, 75, 77, 7, 79, 7})) << "the echo, caption, columns, 77, 79";
    Say("LOG");
}

TEST_F(MailHostTest, ReadsPagedUpToActionAndDeletes)
{
    Box("1.txt", kMail1);
    Box("2.txt", "key: TXT00002\nsender: B\nsubject: s\nfaults: glued-action binary-notice\n\n上\n下\n");
    LogIn();
    Say("MAIL");
    EXPECT_EQ(Say("REA TXT00001"), "REA TXT00001\r\n一\r\n二\r\n三\r\n四\r\n五\r\naction:") << "no paging yet";
    EXPECT_EQ(Say("SAV"), "SAV\r\nMAIL>");
    EXPECT_EQ(Say("SET LINE 3"), "SET LINE 3\r\nMAIL>");
    EXPECT_EQ(Say("SET PAGE ON"), "SET PAGE ON\r\nMAIL>");
    EXPECT_EQ(Say("REA TXT00001"), "REA TXT00001\r\n一\r\n二\r\n三\r\nmore>");
    EXPECT_EQ(Say(""), "\r\n四\r\n五\r\naction:");
    EXPECT_EQ(Say("DEL"), "DEL\r\nMAIL>");
    EXPECT_EQ(Say("REA TXT00001"), "REA TXT00001\r\n◆番号の選択に誤りがあります◆\r\nMAIL>");
    EXPECT_EQ(Say("REA TXT00002"), "REA TXT00002\r\n◆番号TXT00002はバイナリーのため、表示出来ません◆\r\n上\r\n下action:");
    EXPECT_EQ(Say("SAV"), "SAV\r\nMAIL>");
    EXPECT_EQ(Say("DEL TXT00002"), "DEL TXT00002\r\nTXT00002を削除します（1:はい　2:いいえ）\r\n：");
    EXPECT_EQ(Say("1"), "1\r\n－メールを削除しました－\r\nMAIL>");
    EXPECT_EQ(Say("LIST"), "LIST\r\n－あなた宛のメールはありません－\r\nMAIL>");
    EXPECT_EQ(m_record.Text().find("mail: deleted TXT00001\n") != std::string::npos, true);
    EXPECT_TRUE(m_fixture.FindMailbox("QVX00001")->mails.empty()) << "the next session sees the deletions";
    EXPECT_EQ(Say("GO PCTALK"), "GO PCTALK\r\nそのサービスはありません\r\n＞") << "GO leaves mail";
}

TEST_F(MailHostTest, NewMailSystemRefusedAndTheMenuMode)
{
    m_folder.Write("fixture/mail/QVX00001/mailbox.txt", "newmail-refused\n");
    LogIn();
    EXPECT_EQ(Say("GO NEWMAIL"), "GO NEWMAIL\r\n◆新メールシステムはご利用できません◆\r\n＞");
    EXPECT_EQ(Say("MAIL"), "MAIL\r\nMAIL>");
    // Overwriting mailbox.txt drops the earlier setting, so this log-in has the menu alone.
    m_folder.Write("fixture/mail/QVX00001/mailbox.txt", "menu-mode\n");
    LogIn();
    EXPECT_EQ(Say("MAIL"), "MAIL\r\n電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）\r\n＞");
    EXPECT_EQ(Say("E"), "E\r\n＞");
}

// "DOW" and "DOWN" are different commands: the binary mail is refused by the first and taken by
// the second.
TEST_F(MailHostTest, DownloadAsksForTheNameAndRefusesOtherKinds)
{
    Box("1.txt", kMail1);
    Box("2.txt", "key: BIN00001\nkind: B\nsender: B\nsubject: s\nfile: b.bin\n\n");
    m_folder.Write("fixture/mail/QVX00001/b.bin", "bytes");
    LogIn();
    Say("MAIL");
    EXPECT_EQ(Say("DOW TXT00001 PROT:BPL"), "DOW TXT00001 PROT:BPL\r\n◆番号の選択に誤りがあります◆\r\nMAIL>");
    EXPECT_EQ(Say("DOW BIN00001 PROT:BPL"), "DOW BIN00001 PROT:BPL\r\n◆番号の選択に誤りがあります◆\r\nMAIL>");
    EXPECT_EQ(Say("DOWN BIN00001 PROT:BPL"), "DOWN BIN00001 PROT:BPL\r\nファイル名を入力してください\r\n：");
    EXPECT_EQ(Say("E"), "E\r\n－ダウンロードを中止しました－\r\nMAIL>");
    Say("DOWN BIN00001 PROT:BPL");
    std::string started = Say("C:\\DATA\\DOWNLOAD\\S");
    // Nothing else drives the host in memory, so the test polls it itself. The output of both
    // steps is joined, and the ENQ may come in either.
    m_host->Poll();
    started += m_host->TakeOutput();
    EXPECT_NE(started.find('\x05'), std::string::npos) << "B Plus opens with ENQ";
}

TEST_F(MailHostTest, MalformedMailFilesAreRefused)
{
    const char* const files[] = {"key: SHORT\n\nx\n", "key: TXT00001\nkind: Q\n\nx\n", "key: TXT00001\ncolour: red\n\nx\n",
                                 "key: TXT00001\nfile: missing.bin\n\n"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Box("1.txt", file);
        std::string error;
        EXPECT_FALSE(m_fixture.Load(m_folder.Path("fixture"), error));
        EXPECT_NE(error.find("1.txt"), std::string::npos) << error;
        // A refused load leaves nothing half read: users.txt is well formed, yet no user remains.
        EXPECT_TRUE(m_fixture.users.empty());
    }
}

// "SMCHK" at "MAIL>" and at the main prompt: the other ID's counts from byte 11 and inside "(", or
// "◆" for an unknown ID and for a mailbox that refuses it.
TEST_F(MailHostTest, SmchkTellsTheOtherIdsCounts)
{
    m_folder.MakeFolder("fixture/mail/QVX00002");
    m_folder.Write("fixture/mail/QVX00002/1.txt", Cp932ToUtf8(kMail1));
    m_folder.Write("fixture/mail/QVX00002/2.txt", Cp932ToUtf8(kMail2));
    LogIn();
    EXPECT_EQ(Say("SMCHK QVX00002"), "SMCHK QVX00002\r\nQVX00002   2通 (1通未読)\r\n＞");
    Say("MAIL");
    EXPECT_EQ(Say("SMCHK QVX00009"), "SMCHK QVX00009\r\n◆指定されたＩＤのメールは確認できません◆\r\nMAIL>");
    // The refusal is set in the mailbox of the ID that asks, QVX00001, and not in that of the ID
    // asked about.
    Box("mailbox.txt", "smchk-refused");
    LogIn();
    EXPECT_EQ(Say("SMCHK QVX00002"), "SMCHK QVX00002\r\n◆指定されたＩＤのメールは確認できません◆\r\n＞");
}

// "ADD": the menu, an ID added to a new group, the listing with the column line, a line a member
// and the group named on its first line, "E" back at "MAIL>".
TEST_F(MailHostTest, TheAddressBookListsWhatWasAdded)
{
    Box("address.txt", "友人 QVX00002 花子\n");
    LogIn();
    Say("MAIL");
    EXPECT_EQ(Say("ADD"), "ADD\r\nアドレスブック（1:追加　2:変更　3:削除　4:一覧　E:終了）\r\n＞");
    Say("1");
    Say("家族");
    Say("1");
    EXPECT_EQ(Say("QVX00001"), "QVX00001\r\nQVX00001 を登録します（1:はい　2:いいえ）\r\n：");
    Say("1");
    Say("");
    Say("");
    Say("4");
    // The first two columns are 18 bytes wide each: "友人" is 4 bytes and 14 blanks, "QVX00002" is 8
    // and 10. The member added above has no name, so its line ends with the ID.
    EXPECT_EQ(Say("1"), "1\r\n同報グループ名    ID                名前\r\n"
                        "友人              QVX00002          花子\r\n家族              QVX00001\r\n"
                        " (1:一覧表示　E:終了)\r\n＞");
    EXPECT_EQ(Say("E"), "E\r\nMAIL>");
}
