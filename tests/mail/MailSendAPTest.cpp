// Sending text mail against the simulated service on a loopback telnet connection: typed after
// "COM" or uploaded with B Plus by the line count, "MEXP" once a login before long mail, the host's
// absence notices kept as records after the sent one, a refused destination and header lines the
// host does not see; and the counting and the notice rows as tables.
#include "autopilot/ErrorLog.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/DeleteMailAP.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"
#include "mail/MailOptionAP.h"
#include "mail/MailSDLAP.h"
#include "mail/SendBinaryMailAP.h"
#include "mail/SendMEXPAP.h"
#include "mail/SendMimeMailAP.h"
#include "mail/SendTextMailAP.h"
#include "mail/SentMailCapture.h"
#include "tests/support/TavixSession.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class MailSendAPTest : public TavixSessionTest {
protected:
    MailSendAPTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("UPLOAD");
        m_folder.MakeFolder("out");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00002");
        m_folder.Write("fixture/users.txt", std::string(kUsers) + "QVX00004 pw4 no-news\n");
        m_app.m_pMailList->Find("QVX00001");
        ErrorLogStart();
    }
    void StartMailHost()
    {
        CTavixOptions options;
        options.mailOutFolder = m_folder.Path("out");
        StartHost(options);
    }
    // The mail text as the editor writes it, with CR LF line ends.
    void MailText(const std::string& name, const std::string& text) { m_folder.Write(name, text); }
    MakeAP Send(const std::string& name, const char* spec = "", const char* reservation = "予約1") const
    {
        const CString path = Path(name);
        const CString attachment = spec, text = reservation;
        return [path, attachment, text] { return new CSendTextMailAP(path, attachment, text); };
    }
    CString Path(const std::string& name) const
    {
        return MakePath(m_app.m_strDataFolder, CString(name.c_str()));
    }
    std::string Out(int n) const { return File("out/" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".mail"); }
    std::string Capture() const
    {
        std::string text = WithoutCR(File("MAIL/QVX00001.NE$"));
        for (size_t at = text.find("/)$"); at != std::string::npos; at = text.find("/)$", at + 1)) {
            const size_t open = text.find('(', at);
            if ((at == 0 || text[at - 1] == '\n') && open != std::string::npos && open + 15 <= text.size())
                text.replace(open + 1, 14, "<stamp>");
        }
        return text;
    }
    static std::string Lines(int count, const std::string& line)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line + std::to_string(i) + "\r\n";
        return text;
    }
};

MakeAP Enter()
{
    return [] { return new CEnterMailAP; };
}

} // namespace

// With the default of 10, a mail of 9 counted lines is typed; one of 10 goes up with B Plus, and
// the host gets it byte for byte with CR LF ends; no upload file is left.
TEST_F(MailSendAPTest, TypesShortMailAndUploadsLongerOne)
{
    const std::string typed = "TO: QVX00002\r\nSUB: 九行\r\n" + Lines(7, "本文");
    const std::string uploaded = "TO: QVX00002\r\nSUB: 十行\r\n" + Lines(8, "本文");
    MailText("typed.txt", typed);
    MailText("uploaded.txt", uploaded);
    m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent = 0;
    StartMailHost();

    const auto results = Run("QVX00001", {Enter(), Send("typed.txt"), Send("uploaded.txt", "", "予約2")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    const std::string commands = CommandsAfterLogin();
    EXPECT_NE(commands.find("host: COM\n"), std::string::npos);
    EXPECT_NE(commands.find("host: /POST\n"), std::string::npos);
    EXPECT_NE(commands.find("host: UPL TYPE:TXT PROT:BPL\nhost: " + std::string(Path("UPLOAD/$$MAIL$$.TMP")) +
                            "\nhost: 2\nhost: 1\n"),
              std::string::npos)
        << commands;
    EXPECT_EQ(CountOf(commands, "host: COM\n"), 1u);
    EXPECT_EQ(commands.find("MEXP"), std::string::npos);
    EXPECT_EQ(Out(1), WithoutCR(typed)) << Record();
    EXPECT_EQ(Out(2), uploaded);
    EXPECT_FALSE(m_folder.Exists("UPLOAD/$$MAIL$$.TMP"));
    EXPECT_EQ(Capture(), "/)$SM(<stamp>予約1\n" + WithoutCR(typed) + "/)$SM(<stamp>予約2\n" + WithoutCR(uploaded));
    EXPECT_EQ(m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent, 1);
    EXPECT_TRUE(m_app.m_bMailSentThisLogin);
    EXPECT_EQ(ErrorLogText().find("MAIL"), std::string::npos) << ErrorLogText();
}

// Two long mails in a login: "MEXP" goes before the first only; both go up with B Plus.
TEST_F(MailSendAPTest, SendsMexpOnceALogin)
{
    MailText("long.txt", "TO: QVX00002\r\nSUB: 長い\r\n" + Lines(300, "x"));
    StartMailHost();

    const auto results = Run("QVX00001", {Enter(), Send("long.txt"), Send("long.txt")}, 60000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "host: MEXP\n"), 1u);
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "host: UPL TYPE:TXT PROT:BPL\n"), 2u);
    EXPECT_TRUE(m_app.m_bMexpSent);
}

// The host reports absence notices of two destinations, wrapped into 80-byte rows: the sent record
// first, then one notice record each, the second starting where the first one's rows end.
TEST_F(MailSendAPTest, KeepsAbsenceNoticesAfterTheSentRecord)
{
    m_folder.MakeFolder("fixture/mail/QVX00004");
    Fixture("mail/QVX00002/absence.txt", "出張中です。\n十日に戻ります。\n");
    Fixture("mail/QVX00004/absence.txt", "休暇中\n");
    const std::string text = "TO: QVX00002,QVX00004\r\nSUB: 連絡\r\n本文\r\n";
    MailText("mail.txt", text);
    StartMailHost();

    const auto results = Run("QVX00001", {Enter(), Send("mail.txt"), Send("mail.txt", "", "予約2")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    auto row = [](const std::string& line) { return line + std::string(80 - line.size(), ' '); };
    const std::string notices = "/)$NPM(<stamp>\nQVX00002不在通知：\n" + row("出張中です。") + row("十日に戻ります。") +
                                "\n/)$NPM(<stamp>\nQVX00004不在通知：\n" + row("休暇中") + "\n";
    // The typed and the uploaded sender alike.
    EXPECT_EQ(Capture(), "/)$SM(<stamp>予約1\n" + WithoutCR(text) + notices + "/)$SM(<stamp>予約2\n" +
                             WithoutCR(text) + notices);
}

struct RefusalCase {
    const char* name;
    const char* text;
    const char* flags; // the sender's mailbox flags
    int threshold;     // SendTextMailInBPlus
    int result;
    const char* log;
};

class MailSendRefusalTest : public MailSendAPTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused destination is answered with empty input and fails the item; header lines the host does
// not see end the run with the line hung up; a failed upload fails the item. No mail is recorded.
TEST_P(MailSendRefusalTest, EndsAsTheHostAnswers)
{
    const RefusalCase& c = GetParam();
    m_folder.MakeFolder("fixture/mail/QVX00001");
    Fixture("mail/QVX00001/mailbox.txt", c.flags);
    if (c.text)
        MailText("mail.txt", c.text);
    m_app.SendTextMailInBPlus = UINT(c.threshold);
    StartMailHost();

    const auto results = Run("QVX00001", {Enter(), Send("mail.txt")});

    ASSERT_GE(results.size(), 3u) << Record();
    // A run ended whole leaves the sequence without a result of its own.
    EXPECT_EQ(results[2], c.result == AP_ABORT ? kAborted : c.result) << Record();
    EXPECT_NE(ErrorLogText().find(c.log), std::string::npos) << ErrorLogText();
    EXPECT_EQ(Out(1), "<none>");
    EXPECT_EQ(File("MAIL/QVX00001.NE$").find("/)$SM("), std::string::npos);
    EXPECT_FALSE(m_folder.Exists("UPLOAD/$$MAIL$$.TMP"));
    if (c.result == AP_ABORT) {
        EXPECT_EQ(results.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailSendRefusalTest,
    ::testing::Values(RefusalCase{"TypedRefused", "TO: QVX00002,QVX00009\r\nSUB: x\r\nbody\r\n", "", 10, AP_FAILED,
                                  "送り先ＩＤが不正です。"},
                      RefusalCase{"UploadedRefused", "TO: QVX00009\r\nSUB: x\r\nbody\r\n", "", 0, AP_FAILED,
                                  "送り先ＩＤが不正です。"},
                      RefusalCase{"TypedNoHeader", "SUB: x\r\nbody\r\n", "", 10, AP_ABORT,
                                  "オートパイロットを継続できません。"},
                      RefusalCase{"UploadedNoHeader", "TO: QVX00002\r\nbody\r\n", "", 0, AP_ABORT,
                                  "エラーのためオートパイロットを中断しました。"},
                      RefusalCase{"UploadFailed", "TO: QVX00002\r\nSUB: x\r\nbody\r\n", "upload-refused", 0,
                                  AP_FAILED, "アップロードに失敗しました。"},
                      RefusalCase{"NoFile", nullptr, "", 10, AP_FAILED, "アップロード用のテキストファイルが読めません。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The host's lines a text takes: a line of L bytes takes L / 79 + 1; the file form counts each
// line's "\n".
TEST(SendMEXPCount, CountsAsTheHost)
{
    struct Case {
        int lines;
        int bytes;
        int count;
    } cases[] = {{299, 78, 299}, {300, 78, 300}, {1, 23700, 301}, {1, 0, 1}, {2, 79, 4}, {1, 157, 2}, {1, 158, 3}};
    for (const Case& c : cases) {
        CStringArray lines;
        for (int i = 0; i < c.lines; ++i)
            lines.Add(CString(std::string(size_t(c.bytes), 'a').c_str()));
        int count = -1;
        CSendMEXPAP counter("MAIL>", lines, &count);
        EXPECT_EQ(count, c.count) << c.lines << " x " << c.bytes;
    }
}

TEST(SendMEXPCount, FileFormCountsTheLineEndAndRewinds)
{
    CTestFolder folder;
    folder.Write("t.txt", std::string(78, 'a') + "\n" + std::string(77, 'b') + "\n");
    CTextFile file;
    ASSERT_TRUE(file.Open(folder.Path("t.txt").c_str(), CFile::modeRead));
    int count = 0;
    CSendMEXPAP counter("MAIL>", file, &count);
    EXPECT_EQ(count, 3);
    CString line;
    ASSERT_TRUE(file.ReadLine(line, 32000));
    EXPECT_EQ(line.GetLength(), 79);
}

TEST(AbsenceNotice, RecognisesTheLastRow)
{
    const std::string row80(80, 'x');
    struct Case {
        std::string line;
        int result;
    } cases[] = {
        {"QVX00002不在通知：", 18},
        {"a.b-c_D9不在通知：", 18},
        {"不在通知：", 10},
        {row80 + "QVX00002不在通知：", 18},
        {"QVX0000２不在通知：", 0},   // a double-byte character in the ID
        {"QVX 0002不在通知：", 0},    // a blank
        {"QVX00002不在通知", 0},      // no colon
        {std::string(70, 'A') + "不在通知：", 0}, // a whole row of 80 bytes
        {row80 + "不在通知：", 10},
        {std::string(78, 'A') + "不在通知：", 0}, // the last row is too short to hold the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandleAbsenceNotice(CString(c.line.c_str())), c.result) << c.line;
}

// A MIME mail goes up whole without a split size: the subject as typed, the sent record in the
// local form; with a split size it goes up in message/partial parts, each subject with "[n/N]",
// and no work or part file is left.
TEST_F(MailSendAPTest, SendsMimeMailWholeAndInParts)
{
    std::string attachment;
    for (int i = 0; i < 9000; ++i)
        attachment += char(i * 7 % 256);
    m_folder.Write("data.bin", attachment);
    MailText("mime.txt", "TO: QVX00002\r\nSUB:添付\r\n本文です\r\n");
    const std::string spec = "MIME \"" + std::string(Path("data.bin")) + "\"";
    const std::string split = "MIME/4 \"" + std::string(Path("data.bin")) + "\"";
    StartMailHost();

    const auto results = Run("QVX00001", {Enter(), Send("mime.txt", spec.c_str()), Send("mime.txt", split.c_str(), "予約2")},
                             60000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    const std::string record = Record();
    EXPECT_NE(record.find("host: UPL TYPE:MIM PROT:BPL\nhost: " + std::string(Path("UPLOAD/$$MAIL$$.TMP")) +
                          "\nhost: 添付\nhost: 1\nhost: 1\nmail: sent to QVX00002 subject 添付 bytes"),
              std::string::npos)
        << record;
    const size_t parts = CountOf(record, "host: UPL TYPE:MIM PROT:BPL\n") - 1;
    EXPECT_GE(parts, 3u);
    for (size_t n = 1; n <= parts; ++n)
        EXPECT_NE(record.find("host: 添付[" + std::to_string(n) + "/" + std::to_string(parts) + "]\n"),
                  std::string::npos)
            << n;
    EXPECT_NE(Out(1).find("Content-Type: multipart/mixed"), std::string::npos) << Out(1);
    EXPECT_NE(Out(2).find("Content-Type: message/partial; number=1; total=" + std::to_string(parts)), std::string::npos)
        << Out(2);
    EXPECT_EQ(CountOf(Capture(), "/)$SM(<stamp>"), 2u);
    EXPECT_NE(Capture().find("/)$SM(<stamp>予約2\nTO: QVX00002\nSUB:添付\n"), std::string::npos) << Capture();
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path("UPLOAD")));
}

// The split size in KB times 1024 stays within 32 bits instead of wrapping to a small size.
TEST(SendMimeMail, PartBytesDoNotOverflow)
{
    EXPECT_EQ(CSendMimeMailAP::PartBytes(60), 61440u);
    EXPECT_EQ(CSendMimeMailAP::PartBytes(4194303), 4294966272u);
    EXPECT_EQ(CSendMimeMailAP::PartBytes(4194304), 0xFFFFFFFFu);
    EXPECT_EQ(CSendMimeMailAP::PartBytes(INT_MAX), 0xFFFFFFFFu);
}

// A file as binary mail to three IDs, one refused, one with an absence notice, the list holding an
// empty item and ending with a comma: the host gets the file byte for byte for the two it took.
TEST_F(MailSendAPTest, SendsBinaryMailToTheIdsTheHostTakes)
{
    m_folder.MakeFolder("fixture/mail/QVX00004");
    Fixture("mail/QVX00002/absence.txt", "出張中です。\n");
    const std::string content("\x00\x01\xff binary \r\n\x1a", 14);
    m_folder.Write("file.bin", content);
    const CString path = Path("file.bin");
    StartMailHost();

    const auto results = Run("QVX00001", {Enter(), [path] {
                                              return new CSendBinaryMailAP(path, "予約B", "QVX00002,,QVX00009,QVX00004,",
                                                                           "報告書");
                                          }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_NE(CommandsAfterLogin().find("host: UPL TYPE:BIN PROT:BPL\nhost: " + std::string(path) +
                                        "\nhost: 報告書\nhost: 1\nhost: QVX00002\nhost: 1\nhost: QVX00009\n"
                                        "mail: refused QVX00009\nhost: QVX00004\nhost: 1\nhost: \nhost: 1\n"
                                        "mail: sent to QVX00002,QVX00004 subject 報告書 bytes 14\n"),
              std::string::npos)
        << CommandsAfterLogin();
    EXPECT_EQ(Out(1), content);
    EXPECT_EQ(Capture(), "/)$SM(<stamp>予約B\nTO:QVX00002,,QVX00009,QVX00004,\nSUB:報告書\n"
                         "以下のファイルをバイナリメールで送信しました。\n" + std::string(path) +
                             "\n/)$NPM(<stamp>\nQVX00002不在通知：\n" + "出張中です。" + std::string(68, ' ') + "\n");
    EXPECT_NE(ErrorLogText().find("QVX00009"), std::string::npos);
}

// No destination taken: the list is closed with an empty answer and the item fails, its record kept.
TEST_F(MailSendAPTest, BinaryMailWithoutADestinationTakenFails)
{
    m_folder.Write("file.bin", "x");
    const CString path = Path("file.bin");
    StartMailHost();

    const auto results =
        Run("QVX00001", {Enter(), [path] { return new CSendBinaryMailAP(path, "予約B", "QVX00009", "s"); }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_FAILED, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(Out(1), "<none>");
    EXPECT_NE(Capture().find("/)$SM(<stamp>予約B\n"), std::string::npos);
}

TEST(SendBinaryMail, DestinationsAreCutWithoutEmptyItems)
{
    struct Case {
        const char* list;
        std::vector<std::string> ids;
    } cases[] = {{"A,B", {"A", "B"}},       {"A,B,", {"A", "B"}}, {",A,,B", {"A", "B"}},
                 {"A ,B ", {"A ", "B "}}, {"", {}},              {",,", {}}};
    for (const Case& c : cases) {
        CString remaining = c.list, id;
        std::vector<std::string> ids;
        while (CSendBinaryMailAP::TakeDestination(remaining, id))
            ids.push_back(id.GetString());
        EXPECT_EQ(ids, c.ids) << c.list;
    }
}

TEST(SendBinaryMail, RecognisesTheConfirmationRow)
{
    const std::string rows(160, 'x');
    struct Case {
        std::string line;
        bool confirmation;
    } cases[] = {{"確認 QVX00002 (1:OK  2:NG) ", true},
                 {" (1:OK  2:NG)", true},
                 {rows + "確認 QVX00002 (1:OK  2:NG) ", true},
                 {"確認 QVX00002 (1:OK  2:NG)", false},
                 {"x" + rows + "確認 (1:OK  2:NG) ", false},
                 {"確認", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CSendBinaryMailAP::IsConfirmation(CString(c.line.c_str())) != FALSE, c.confirmation) << c.line;
}

struct OptionCase {
    const char* name;
    const char* flags;
    int op; // 145 register, 144 cancel, 146 MIME
    int result;
    const char* commands;
    const char* hostRecord;
};

class MailOptionAPTest : public MailSendAPTest, public ::testing::WithParamInterface<OptionCase> {};

// The option menu's dialogues as the host answers them; a menu without its title changes nothing.
TEST_P(MailOptionAPTest, ChangesTheHostsOptions)
{
    const OptionCase& c = GetParam();
    m_folder.MakeFolder("fixture/mail/QVX00001");
    Fixture("mail/QVX00001/mailbox.txt", c.flags);
    // The second line ends the host's text input: it is neither sent nor copied.
    MailText("notice.txt", "不在です。\r\n/POST\r\n十日に戻ります。\r\n");
    const CString path = Path("notice.txt");
    StartMailHost();
    const int op = c.op;
    MakeAP option = [op, path]() -> CAutoPilot* {
        if (op == 146)
            return new CSetMimeOptionAP;
        return new CRegisterNPMessageAP(op == 145 ? path : CString());
    };

    const auto results = Run("QVX00001", {Enter(), option});

    ASSERT_EQ(results.size(), 4u) << Record();
    EXPECT_EQ(results[2], c.result) << Record() << ErrorLogText();
    EXPECT_EQ(CommandsAfterLogin(), std::string("host: MAIL\n") + c.commands) << c.name;
    EXPECT_NE(Record().find(c.hostRecord), std::string::npos) << c.name;
    // The log-in knows the notice as not registered; only a registration changes that.
    const int state = m_app.m_pMailList->Find("QVX00001")->m_nAbsenceNotice;
    EXPECT_EQ(state, c.op == 145 && c.result == AP_DONE ? kAbsenceRegistered : kAbsenceNotRegistered);
    if (c.op == 145 && c.result == AP_DONE) {
        EXPECT_EQ(WithoutCR(File("MAIL/QVX00001.OUT")), "不在です。\n十日に戻ります。\n");
    } else {
        EXPECT_EQ(File("MAIL/QVX00001.OUT"), c.op == 145 ? "" : "<none>");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailOptionAPTest,
    ::testing::Values(
        OptionCase{"Register", "", 145, AP_DONE,
                   "host: OPT\nhost: 1\nhost: 1\nhost: 不在です。\nhost: 十日に戻ります。\nhost: /POST\nhost: 1\n"
                   "mail: absence registered 28\nhost: E\n",
                   "absence registered"},
        OptionCase{"RegisterAfterAQuestion", "notice-question", 145, AP_DONE,
                   "host: OPT\nhost: 1\nhost: 1\nhost: 不在です。\nhost: 十日に戻ります。\nhost: /POST\nhost: 2\n"
                   "host: 1\nmail: absence registered 28\nhost: E\n",
                   "absence registered"},
        OptionCase{"Cancel", "", 144, AP_DONE, "host: OPT\nhost: 1\nhost: 3\nhost: 1\nmail: absence cancelled\nhost: E\n",
                   "absence cancelled"},
        OptionCase{"Mime", "", 146, AP_DONE, "host: OPT\nhost: 4\nhost: 2\nmail: mime option on\nhost: E\n",
                   "mime option on"},
        OptionCase{"UntitledMenu", "untitled-options", 144, AP_FAILED, "host: OPT\n", "host: OPT"},
        OptionCase{"UntitledMenuMime", "untitled-options", 146, AP_FAILED, "host: OPT\n", "host: OPT"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeleteCase {
    const char* name;
    const char* key;  // of the title; empty: a title too short to carry one
    const char* flags;
    int result;
    const char* commands;
};

class DeleteMailAPTest : public MailSendAPTest, public ::testing::WithParamInterface<DeleteCase> {};

// "DEL" confirmed deletes the mail; a refusal is logged; either way the key leaves the waiting mails.
TEST_P(DeleteMailAPTest, DeletesOnTheHost)
{
    const DeleteCase& c = GetParam();
    m_folder.MakeFolder("fixture/mail/QVX00001");
    Fixture("mail/QVX00001/mailbox.txt", c.flags);
    Fixture("mail/QVX00001/1.txt", "key: TXT00001\nsender: QVX00002\nsubject: s\n\nbody\n");
    std::string title = std::string("QVX00002") + std::string(13, ' ') + "  T " + std::string(40, ' ') + c.key;
    if (!*c.key)
        title.resize(60);
    m_app.m_pMailList->Find("QVX00001")->AddWaitingMail(c.key);
    StartMailHost();
    const CString text = title.c_str();

    const auto results = Run("QVX00001", {Enter(), [text] { return new CDeleteMailAP(text); }});

    ASSERT_EQ(results.size(), 4u) << Record();
    EXPECT_EQ(results[2], c.result) << Record();
    EXPECT_EQ(CommandsAfterLogin(), std::string("host: MAIL\n") + c.commands);
    EXPECT_EQ(ErrorLogText().find("受信メールをホストから削除できません。") != std::string::npos, c.result == AP_FAILED);
    if (*c.key) {
        EXPECT_FALSE(m_app.m_pMailList->Find("QVX00001")->Contains(c.key));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteMailAPTest,
    ::testing::Values(DeleteCase{"Deleted", "TXT00001", "", AP_DONE, "host: DEL TXT00001\nhost: 1\nmail: deleted TXT00001\n"},
                      DeleteCase{"Unknown", "TXT00009", "", AP_FAILED, "host: DEL TXT00009\n"},
                      DeleteCase{"Refused", "TXT00001", "delete-refused", AP_FAILED, "host: DEL TXT00001\n"},
                      DeleteCase{"ShortTitle", "", "", AP_DONE, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SentBookCase {
    const char* name;
    const char* book; // sdl.txt; null: none
    int compress;
    bool sentThisLogin;
    const char* commands;
    int unconfirmedAfter;
};

class MailSDLAPTest : public MailSendAPTest, public ::testing::WithParamInterface<SentBookCase> {};

// The book fetched as a record; "CON SDL" only for confirmed entries and the ID's wish; the flag
// cleared once nothing is unconfirmed and no mail went out in this login.
TEST_P(MailSDLAPTest, FetchesTheSentMailBook)
{
    const SentBookCase& c = GetParam();
    m_folder.MakeFolder("fixture/mail/QVX00001");
    if (c.book)
        Fixture("mail/QVX00001/sdl.txt", c.book);
    CMailData& record = *m_app.m_pMailList->Find("QVX00001");
    record.m_nUnconfirmedSent = 1;
    record.m_nCompressSentBook = c.compress;
    StartMailHost();
    const bool sent = c.sentThisLogin;
    MakeAP mark = [this, sent]() -> CAutoPilot* {
        m_app.m_bMailSentThisLogin = sent;
        return new CMailSDLAP;
    };

    const auto results = Run("QVX00001", {Enter(), mark});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin(), std::string("host: MAIL\n") + c.commands) << c.name;
    EXPECT_EQ(record.m_nUnconfirmedSent, c.unconfirmedAfter) << c.name;
    if (c.book) {
        EXPECT_NE(Capture().find("/)$SDL(<stamp>\n送信簿("), std::string::npos) << Capture();
        EXPECT_NE(Capture().find(std::string(")\n") + c.book), std::string::npos) << Capture();
    } else {
        EXPECT_EQ(Capture().find("/)$SDL("), std::string::npos);
    }
}

// 36 bytes: date, 11 bytes of the confirmation column, the rest.
#define ENTRY(confirmation) "26/12/01" confirmation "QVX00002  題名です\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, MailSDLAPTest,
    ::testing::Values(
        SentBookCase{"ConfirmedCompressed", "送信日   確認       宛先\n" ENTRY("12/02 10:00"), 1, false,
                 "host: SDL\nhost: CON SDL\nhost: 1\nhost: 1\nmail: sent-mail book compressed\n", 0},
        SentBookCase{"ConfirmedKept", "送信日   確認       宛先\n" ENTRY("12/02 10:00"), 0, false, "host: SDL\n", 0},
        SentBookCase{"Unconfirmed", "送信日   確認       宛先\n" ENTRY("           "), 1, false, "host: SDL\n", 1},
        SentBookCase{"SentThisLogin", "送信日   確認       宛先\n" ENTRY("12/02 10:00"), 0, true, "host: SDL\n", 1},
        SentBookCase{"NoBook", nullptr, 1, false, "host: SDL\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailSDL, EntryLines)
{
    BOOL unconfirmed = FALSE;
    EXPECT_TRUE(CMailSDLAP::IsEntry(ENTRY("           "), unconfirmed));
    EXPECT_TRUE(unconfirmed);
    EXPECT_TRUE(CMailSDLAP::IsEntry("26/12/0112/02 10:00QVX00002  題名です", unconfirmed));
    EXPECT_FALSE(unconfirmed);
    EXPECT_TRUE(CMailSDLAP::IsEntry(std::string("26/12/01" + std::string(28, ' ')).c_str(), unconfirmed));
    EXPECT_FALSE(CMailSDLAP::IsEntry(std::string("26/12/01" + std::string(27, ' ')).c_str(), unconfirmed));
    EXPECT_FALSE(CMailSDLAP::IsEntry(std::string("2612/01 " + std::string(28, ' ')).c_str(), unconfirmed));
}
