// The receiving autopilots on the host's bytes, on the manual clock: prompts glued to the last line
// just under and over their waits, a hostile key, the name for a binary mail, and a capture that
// cannot be written, which keeps the mail on the host.
#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "mail/BinaryMailPath.h"
#include "mail/MimeCleanupAP.h"
#include "mail/ReceiveBinaryMailAP.h"
#include "mail/ReceiveMailAP.h"
#include "mail/ReceiveMimeMailAP.h"
#include "mail/ReceiveTextMailAP.h"
#include "tests/mail/MailStepsFixture.h"
#include "tests/support/DiskFaults.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::string Title(char kind, const char* subject, const char* key)
{
    std::string sender = "QVX00002", padded = subject;
    sender.resize(21, ' ');
    padded.resize(40, ' ');
    return sender + "  " + kind + " " + padded + key;
}

class ReceiveMailStepsTest : public MailStepsTest {
protected:
    std::string DataPath(const char* name) const { return MakePath(m_app.m_strDataFolder, CString(name)).GetString(); }
    // The host shows a text mail up to its last line.
    void ShowTextMail(const std::string& title, const std::string& lines)
    {
        Start(new CReceiveTextMailAP(title.c_str(), ""));
        ASSERT_EQ(Host("MAIL>"), "REA " + title.substr(65) + "\r");
        EXPECT_EQ(Host("REA " + title.substr(65) + "\r\n" + lines), "");
    }
    // A MIME mail's head up to the point where the host stops.
    void ShowMimeHead(const std::string& title, const std::string& head)
    {
        Start(new CReceiveMimeMailAP(title.c_str()));
        ASSERT_EQ(Host("MAIL>"), "SET LINE 9\r");
        ASSERT_EQ(Host("SET LINE 9\r\nMAIL>"), "SET PAGE ON\r");
        ASSERT_EQ(Host("SET PAGE ON\r\nMAIL>"), "REA " + title.substr(65) + "\r");
        EXPECT_EQ(Host("REA " + title.substr(65) + "\r\n" + head), "");
    }
    std::string Stamp() const { return FormatTimeStamp14(CTime::GetCurrentTime()).GetString(); }
};

} // namespace

// "action:" glued to the last line counts after more than 3000 ms; the text before it is the last
// line. A complete line that ends with "action:" is a line of the mail.
TEST_F(ReceiveMailStepsTest, TextMailGluedActionWaitsThreeSeconds)
{
    const std::string title = Title(' ', "テスト", "KEY00001");
    ShowTextMail(title, "一行目\r\n/)$MESDLM(偽物\r\n本文action:\r\n");
    EXPECT_EQ(Host("最後の行action:"), "");
    EXPECT_EQ(Idle(2900), "") << "2940 ms: not yet";
    EXPECT_EQ(Idle(100), "SAV\r") << "3040 ms";
    EXPECT_EQ(Host("SAV\r\nMAIL>"), "");
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_EQ(Capture(), "/)$RMT(<stamp>\n" + title + "\n一行目\n/)!/)$MESDLM(偽物\n本文action:\n最後の行\n");
}

// A MIME mail's head stops at "action:" or "more>"; glued to a line, each counts after more
// than 2000 ms, and the text it is glued to is not collected.
TEST_F(ReceiveMailStepsTest, MimeHeadGluedPromptsWaitTwoSeconds)
{
    struct Row {
        const char* prompt;
        const char* answer;
    } rows[] = {{"action:", "SAV\r"}, {"more>", "E\r"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prompt);
        NewDoc();
        m_line = AttachLine();
        m_app.m_nMimeHostSettings = 0;
        const std::string title = Title('M', "MIME", "KEY00002");
        ShowMimeHead(title, "From: a@example.com\r\n");
        EXPECT_EQ(Host(std::string("Subject: x") + row.prompt), "");
        EXPECT_EQ(Idle(1900), "") << "1940 ms: not yet";
        EXPECT_EQ(Idle(100), row.answer) << "2040 ms";
        EXPECT_EQ(Host(std::string(row.answer) + "\nMAIL>"), "DOW KEY00002 PROT:BPL\r");
        EXPECT_EQ(m_app.m_nMimeHostSettings, 1);
        EXPECT_EQ(m_app.m_nHostLineCount, 9);
    }
}

// The key of a MIME mail goes to the host as it is, but its work file in DOWNLOAD is a safe name.
TEST_F(ReceiveMailStepsTest, HostileKeyNamesNoPathOutsideDownload)
{
    m_app.m_nMimeHostSettings = 1;
    m_app.m_nHostLineCount = 9;
    const std::string key = "..\\..\\xx";
    const std::string title = Title('M', "MIME", key.c_str());
    Start(new CReceiveMimeMailAP(title.c_str()));
    ASSERT_EQ(Host("MAIL>"), "REA " + key + "\r");
    EXPECT_EQ(Host("REA " + key + "\r\nFrom: a\r\naction:"), "SAV\r");
    EXPECT_EQ(Host("SAV\r\nMAIL>"), "DOW " + key + " PROT:BPL\r");
    const std::string typed = Host("DOW " + key + " PROT:BPL\r\nファイル名を入力してください\r\n：");
    const std::string folder = DataPath("DOWNLOAD\\");
    ASSERT_EQ(typed.compare(0, folder.size(), folder), 0) << typed;
    const std::string name = typed.substr(folder.size());
    EXPECT_EQ(name.find_first_of("\\/"), std::string::npos) << name;
    EXPECT_NE(name[0], '.');
    EXPECT_EQ(name.substr(name.size() - 5), ".TMP\r");
    Host(typed.substr(0, typed.size() - 1) + "\r\n◆ダウンロードに失敗しました◆\r\nMAIL>");
    Host("MAIL>");
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_EQ(Errors(), std::vector<std::string>{"ダウンロードに失敗しました。"});
}

// A binary mail's name: the subject's 8.3 name while it is free, else <YYMMDD> and two digits; a
// backslash makes no subfolder; empty once all 1296 are taken.
TEST_F(ReceiveMailStepsTest, BinaryMailPath)
{
    const std::string day = Stamp().substr(2, 6);
    EXPECT_EQ(MakeBinaryMailPath("REPORT.TXT 月報", Stamp().c_str()).GetString(), DataPath("DOWNLOAD\\REPORT.TXT"));
    m_folder.Write("DOWNLOAD/REPORT.TXT", "x");
    EXPECT_EQ(MakeBinaryMailPath("REPORT.TXT", Stamp().c_str()).GetString(), DataPath(("DOWNLOAD\\" + day + "00").c_str()));
    m_folder.Write("DOWNLOAD/" + day + "00", "x");
    EXPECT_EQ(MakeBinaryMailPath("REPORT.TXT", Stamp().c_str()).GetString(), DataPath(("DOWNLOAD\\" + day + "01").c_str()));
    EXPECT_EQ(MakeBinaryMailPath("A\\B.TXT", Stamp().c_str()).GetString(), DataPath(("DOWNLOAD\\" + day + "01").c_str()));
    EXPECT_EQ(MakeBinaryMailPath("..\\..\\X.TXT", Stamp().c_str()).GetString(), DataPath(("DOWNLOAD\\" + day + "01").c_str()));
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 36 * 36; ++i)
        m_folder.Write("DOWNLOAD/" + day + digits[i / 36] + digits[i % 36], "");
    EXPECT_EQ(MakeBinaryMailPath("REPORT.TXT", Stamp().c_str()).GetString(), std::string());
}

// No free name: nothing is typed as the path; the download is refused with "E", 10215, and the
// mail stays on the host and in the waiting mails.
TEST_F(ReceiveMailStepsTest, BinaryMailWithoutAFreeNameStaysOnTheHost)
{
    const std::string day = Stamp().substr(2, 6);
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 36 * 36; ++i)
        m_folder.Write("DOWNLOAD/" + day + digits[i / 36] + digits[i % 36], "");
    Record().m_nDeleteAfterReading = 1;
    Record().AddWaitingMail("KEY00003");
    Start(new CReceiveBinaryMailAP(Title('B', "DATA", "KEY00003").c_str(), "", "花子"));
    ASSERT_EQ(Host("MAIL>"), "DOWN KEY00003 PROT:BPL\r");
    EXPECT_EQ(Host("DOWN KEY00003 PROT:BPL\r\nファイル名を入力してください\r\n："), "E\r");
    Host("E\r\n－ダウンロードを中止しました－\r\nMAIL>");
    Host("MAIL>");
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_EQ(Errors(), std::vector<std::string>{"ダウンロードに失敗しました。"});
    EXPECT_EQ(Capture(), "");
    EXPECT_TRUE(Record().Contains("KEY00003"));
}

// A capture that cannot take the mail's record: the mail is kept on the host ("SAV" for a text
// mail, "2" after a binary download) although the ID deletes after reading; 10325 says why.
TEST_F(ReceiveMailStepsTest, CaptureWriteErrorKeepsTheMailOnTheHost)
{
    const CDiskFault fault{"the capture's flush", 1, TRUE, FALSE};
    Record().m_nDeleteAfterReading = 1;
    Record().AddWaitingMail("KEY00001");
    Record().AddWaitingMail("KEY00003");

    ShowTextMail(Title(' ', "TEXT", "KEY00001"), "一行目\r\n");
    {
        CDiskFaultScope failing(fault);
        EXPECT_EQ(Host("action:"), "SAV\r");
    }
    Host("SAV\r\nMAIL>");
    Host("MAIL>");
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_TRUE(Record().Contains("KEY00001"));

    NewDoc();
    m_line = AttachLine();
    Start(new CReceiveBinaryMailAP(Title('B', "DATA.BIN", "KEY00003").c_str(), "", ""));
    ASSERT_EQ(Host("MAIL>"), "DOWN KEY00003 PROT:BPL\r");
    const std::string typed = Host("DOWN KEY00003 PROT:BPL\r\nファイル名を入力してください\r\n：");
    EXPECT_EQ(typed, DataPath("DOWNLOAD\\DATA.BIN") + "\r");
    Host(typed + "\n－ダウンロード終了－\r\n1:削除  2:保存\r\n");
    {
        CDiskFaultScope failing(fault);
        EXPECT_EQ(Host("："), "2\r");
    }
    Host("2\r\nMAIL>");
    Host("MAIL>");
    EXPECT_TRUE(Record().Contains("KEY00003"));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << ErrorLogText();
    EXPECT_EQ(errors[0], "ファイルに書き込めません。ディスクに空きがあるか確認してください。");
}

// The same dialogues with a sound disk delete the mails ("DEL", "1").
TEST_F(ReceiveMailStepsTest, SoundCaptureLetsTheMailGo)
{
    Record().m_nDeleteAfterReading = 1;
    Record().AddWaitingMail("KEY00001");
    ShowTextMail(Title(' ', "TEXT", "KEY00001"), "一行目\r\n");
    EXPECT_EQ(Host("action:"), "DEL\r");
    Host("DEL\r\nMAIL>");
    Host("MAIL>");
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_FALSE(Record().Contains("KEY00001"));
    EXPECT_EQ(ErrorLogText(), "");
}

// An address-book mail: every "：" after the action is answered "1"; the host's overflow notice
// is logged (10264), answered "2", and the receive fails (-1).
TEST_F(ReceiveMailStepsTest, AddressBookMailQuestionsAndOverflow)
{
    struct Row {
        bool overflow;
        int result;
    } rows[] = {{false, AP_DONE}, {true, AP_FAILED}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.overflow);
        NewDoc();
        m_line = AttachLine();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        const std::string title = Title('A', "ADDRESS", "ADR00001");
        Start(new CReceiveTextMailAP(title.c_str(), "APP"));
        ASSERT_EQ(Host("MAIL>"), "REA ADR00001\r");
        EXPECT_EQ(Host("REA ADR00001\r\nQVX00002,花子\r\naction:"), "APP\r");
        EXPECT_EQ(Host("APP\r\n追加します\r\n："), "1\r");
        if (row.overflow) {
            EXPECT_EQ(Host("1\r\n最大登録数を越えているため、登録できない情報があります。\r\n"), "");
            EXPECT_EQ(Host("："), "2\r");
            Host("2\r\n");
        } else {
            Host("1\r\n");
        }
        Host("MAIL>");
        Host("MAIL>");
        EXPECT_EQ(m_result, row.result);
        EXPECT_EQ(Errors().size(), row.overflow ? 1u : 0u) << ErrorLogText();
    }
}

// The receiver chosen by the kind: an unknown kind or a title without one fails without a
// command; a reserved text mail's action is not passed on (the ID's option decides); the clean-up
// sends nothing while the host is unpaged.
TEST_F(ReceiveMailStepsTest, KindsActionsAndTheCleanUpWithNothingToUndo)
{
    struct Row {
        const char* what;
        std::function<CAutoPilot*()> make;
        const char* typed;
        int result;
    } rows[] = {
        {"unknown kind", [] { return new CReceiveMailAP(Title('X', "x", "KEY00009").c_str(), "", ""); }, "", AP_FAILED},
        {"no kind", [] { return new CReceiveMailAP("QVX00002", "", ""); }, "", AP_FAILED},
        {"text mail with an action", [] { return new CReceiveMailAP(Title(' ', "x", "KEY00001").c_str(), "DEL", ""); },
         "REA KEY00001\r", AP_RUNNING},
        {"clean-up unpaged", [] { return new CMimeCleanupAP; }, "", AP_DONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NewDoc();
        m_line = AttachLine();
        m_app.m_nMimeHostSettings = 0;
        Start(row.make());
        EXPECT_EQ(Host("MAIL>"), row.typed);
        if (row.result == AP_RUNNING) {
            EXPECT_EQ(Host("REA KEY00001\r\n本文\r\naction:"), "SAV\r") << "kept as the ID keeps its mail";
            Host("SAV\r\nMAIL>");
            Host("MAIL>");
            EXPECT_EQ(m_result, AP_DONE);
        } else {
            EXPECT_EQ(m_result, row.result);
        }
    }
}

// The downloaded MIME file cannot be read: 10215, the mail kept on the host ("2") although the ID
// deletes after reading, the record holding the title and the head only, the result -1.
TEST_F(ReceiveMailStepsTest, UnreadableDownloadKeepsTheMimeMail)
{
    m_app.m_nMimeHostSettings = 1;
    m_app.m_nHostLineCount = 9;
    Record().m_nDeleteAfterReading = 1;
    Record().AddWaitingMail("MIM00001");
    const std::string title = Title('M', "MIME", "MIM00001");
    Start(new CReceiveMimeMailAP(title.c_str()));
    ASSERT_EQ(Host("MAIL>"), "REA MIM00001\r");
    EXPECT_EQ(Host("REA MIM00001\r\nFrom: a\r\n\r\nSubject: s\r\n\r\nbody\r\naction:"), "SAV\r");
    EXPECT_EQ(Host("SAV\r\nMAIL>"), "DOW MIM00001 PROT:BPL\r");
    const std::string typed = Host("DOW MIM00001 PROT:BPL\r\nファイル名を入力してください\r\n：");
    ASSERT_EQ(typed, DataPath("DOWNLOAD\\MIM00001.TMP") + "\r");
    Host(typed + "\n－ダウンロード終了－\r\n1:削除  2:保存\r\n");
    EXPECT_EQ(Host("："), "2\r");
    Host("2\r\nMAIL>");
    Host("MAIL>");
    EXPECT_EQ(m_result, AP_FAILED);
    EXPECT_TRUE(Record().Contains("MIM00001"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"ダウンロードに失敗しました。"});
    EXPECT_EQ(Capture(), "/)$RMT(<stamp>\n" + title + "\nFrom: a\n\nSubject: s\n\n") << "the head ends at its first empty line from the third on";
}
