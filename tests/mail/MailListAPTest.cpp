// The new-mail list on the host's bytes: the two-line form's entries of 77, 78 and 79 bytes, an
// odd last line, mails already read ("*"), a subject cut inside a character, the one-line form
// whose column line is no mail, and the host without mail.
#include "mail/MailListAP.h"
#include "tests/mail/MailStepsFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const char kCaption[] = "　　　＜　メール一覧　＞\r\n";
const char kColumns[] = "番号  送信元                名前                             種 フ 既  キー\r\n";

std::string Pad(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

// The two-line form's first line: 78 bytes, or as many more (or fewer) as adjust says.
std::string First(int number, const char* sender, const char* name, char kind, char read, const char* key,
                  int adjust = 0)
{
    std::string line = "   " + std::to_string(number) + "  " + Pad(sender, 21) + " " + Pad(name, 33) + kind + " - " +
                       "  " + read + "  " + key;
    if (adjust < 0)
        line.erase(64, size_t(-adjust));
    if (adjust > 0)
        line.insert(64, size_t(adjust), ' ');
    return line;
}

std::string Title(const char* sender, char kind, const std::string& subject, const char* key)
{
    return Pad(sender, 21) + "  " + kind + " " + Pad(subject, 40) + key;
}

class MailListAPTest : public MailStepsTest {
protected:
    // Runs the list against the host's answer to "LIST".
    void List(const std::string& answer)
    {
        Start(new CMailListAP(&m_entries));
        ASSERT_EQ(Host("MAIL>"), "LIST\r");
        EXPECT_EQ(Host("LIST\r\n" + answer + "MAIL>"), "");
        EXPECT_EQ(m_result, AP_DONE);
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const CMailListEntry& entry : m_entries)
            titles.push_back(entry.m_strTitle.GetString());
        return titles;
    }
    std::vector<std::string> Waiting()
    {
        std::vector<std::string> keys;
        for (POSITION pos = Record().m_WaitingMails.GetHeadPosition(); pos;)
            keys.push_back(Record().m_WaitingMails.GetNext(pos).GetString());
        return keys;
    }

    CMailEntryList m_entries;
};

} // namespace

// 77 and 79 bytes are a shifted list: 10028 (with 10032), the entry dropped, the others kept.
TEST_F(MailListAPTest, FirstLinesOfAnotherLengthAreDropped)
{
    Record().AddWaitingMail("OLD00001");
    const std::string l77 = First(1, "QVX00002", "花子", 'T', ' ', "KEY00001", -1);
    const std::string l78 = First(2, "QVX00003", "太郎", 'M', ' ', "KEY00002");
    const std::string l79 = First(3, "QVX00004", "次郎", 'T', ' ', "KEY00003", 1);
    ASSERT_EQ(l77.size(), 77u);
    ASSERT_EQ(l78.size(), 78u);
    ASSERT_EQ(l79.size(), 79u);
    List(std::string(kCaption) + kColumns + l77 + "\r\n      一\r\n" + l78 + "\r\n      二\r\n" + l79 +
         "\r\n      三\r\n");

    const std::string title = Title("QVX00003", 'M', "二", "KEY00002");
    EXPECT_EQ(Titles(), std::vector<std::string>{title});
    EXPECT_EQ(Waiting(), std::vector<std::string>{"KEY00002"}) << "the list is the host's whole list";
    EXPECT_EQ(Capture(), "/)$NEWTITLE(<stamp>\n" + title + "\n" + l78 + "\n      二\n");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << ErrorLogText();
    const std::string hint = "再アクセスしても同じエラーになる場合は、送信時に化けている可能性があります。"
                             "その場合Quilvexオートパイロット、ログ管理ではこのメールは扱えません。";
    EXPECT_EQ(errors[0], "メールリストが桁ずれを起こしているためこのメールの処理ができません。");
    const std::string log = WithoutCR(ErrorLogText());
    EXPECT_NE(log.find("\n  " + l77 + "\n  " + hint + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n  " + l79 + "\n  " + hint + "\n"), std::string::npos) << log;
}

// Read mails ("*") wait on the host but are not received; they are recorded only when the ID
// lists read mail. An odd last line is no entry.
TEST_F(MailListAPTest, ReadMailsAndAnOddLine)
{
    struct Row {
        int listWithoutUnread;
        size_t recorded;
    } rows[] = {{0, 1}, {1, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.listWithoutUnread);
        std::filesystem::remove(m_folder.Path("MAIL/QVX00001.NE$"));
        NewDoc();
        m_line = AttachLine();
        Record().m_nListWithoutUnread = row.listWithoutUnread;
        const std::string read = First(1, "QVX00002", "花子", 'T', '*', "KEY00001");
        const std::string unread = First(2, "QVX00003", "太郎", 'S', ' ', "KEY00002");
        List(std::string(kCaption) + kColumns + read + "\r\n      既読\r\n" + unread + "\r\n      未読\r\n" +
             "      ＊＊＊\r\n");
        EXPECT_EQ(Titles(), std::vector<std::string>{Title("QVX00003", 'S', "未読", "KEY00002")});
        EXPECT_EQ(Waiting(), (std::vector<std::string>{"KEY00001", "KEY00002"}));
        EXPECT_EQ(Occurrences(Capture(), "/)$NEWTITLE("), row.recorded) << Capture();
        EXPECT_EQ(ErrorLogText(), "");
    }
}

// A subject whose 40th byte begins a character loses that byte: the key stays at column 65.
TEST_F(MailListAPTest, SubjectCutInsideACharacter)
{
    const std::string subject = std::string(39, 'a') + "漢字";
    List(std::string(kCaption) + kColumns + First(1, "QVX00002", "花子", 'T', ' ', "KEY00001") + "\r\n      " +
         subject + "\r\n" + First(2, "QVX00002", "花子", 'T', ' ', "KEY00002") + "\r\n  \r\n");
    ASSERT_EQ(m_entries.size(), 1u) << "a second line under 6 bytes is no entry";
    EXPECT_EQ(Titles()[0], Title("QVX00002", ' ', std::string(39, 'a'), "KEY00001"));
    EXPECT_EQ(Titles()[0].size(), 73u);
    EXPECT_EQ(Errors().size(), 1u);
}

// The one-line form: its column line holds no "送信元" and is no mail; lines under 79 bytes of new
// mail are logged; the titles go into one "/)$TITLE(" record.
TEST_F(MailListAPTest, OneLineForm)
{
    const std::string fresh = " " + std::string("   1 ") + Title("QVX00002", ' ', "新しい", "KEY00001");
    const std::string old = "*" + std::string("   2 ") + Title("QVX00003", 'B', "REPORT.TXT", "KEY00002");
    const std::string cut = " " + std::string("   3 ") + Title("QVX00004", ' ', "短い", "KEY00003").substr(0, 72);
    ASSERT_EQ(fresh.size(), 79u);
    List(std::string(kCaption) + "  番号 差出人                フ種 題名\r\n" + fresh + "\r\n" + old + "\r\n" + cut + "\r\n");
    EXPECT_EQ(Titles(), std::vector<std::string>{fresh.substr(6)});
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"KEY00001", "KEY00002"}));
    EXPECT_EQ(Capture(), "/)$TITLE(<stamp>\n" + fresh.substr(6) + "\n");
    ASSERT_EQ(Errors().size(), 1u) << ErrorLogText();
    EXPECT_NE(WithoutCR(ErrorLogText()).find("\n  " + cut + "\n"), std::string::npos);
}

// No mail: the waiting list is emptied, nothing is recorded, the done item is still added.
TEST_F(MailListAPTest, NoMailEmptiesTheWaitingList)
{
    Record().AddWaitingMail("OLD00001");
    List("－あなた宛のメールはありません－\r\n");
    EXPECT_TRUE(m_entries.empty());
    EXPECT_TRUE(Waiting().empty());
    EXPECT_EQ(Capture(), "");
    EXPECT_NE(m_app.m_pSessionDoneList->Find(CDoneItem("MAIL", "QVX00001")), nullptr);
}
