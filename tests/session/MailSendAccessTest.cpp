// A whole automatic access that sends the ID's reserved mail: typed (nine counted lines), uploaded
// with B Plus, uuencoded, MIME whole and split into message/partial parts, binary, and one to a
// forum's sysop. tavixsim keeps
// what it took in its mail-out folder; the test checks those copies against the references:
// uudecode for the uuencoded file, Python's email package for the MIME structure and attachment, glibc
// iconv for the ISO-2022-JP text. A reference tool that is missing skips the test.
#include "mail/MailDB.h"
#include "platform/base/CodePage.h"
#include "tests/session/SessionFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The tool's path on PATH, or empty.
std::string OnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t at = 0; at <= folders.size();) {
        const size_t end = std::min(folders.find(':', at), folders.size());
        const std::string candidate = folders.substr(at, end - at) + "/" + tool;
        if (end > at && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return std::string();
}

// What follows the header block: after the first empty line (CR LF or LF).
std::string Body(const std::string& message)
{
    const size_t crlf = message.find("\r\n\r\n"), lf = message.find("\n\n");
    if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf))
        return message.substr(crlf + 4);
    return lf == std::string::npos ? std::string() : message.substr(lf + 2);
}

const char kSplitter[] = R"(import email, sys
from email import policy
message = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.compat32)
n = 0
print(message.get_content_type())
for part in message.walk():
    if part.is_multipart():
        continue
    n += 1
    open('%s/part%d.bin' % (sys.argv[2], n), 'wb').write(part.get_payload(decode=True) or b'')
    print(part.get_content_type())
)";

class MailSendAccessTest : public SessionTest {
protected:
    MailSendAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\nQVX00002 pw2 no-news\n");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
        m_folder.MakeFolder("fixture/mail/QVX00002");
        m_folder.MakeFolder("out");
        m_folder.MakeFolder("work");
    }
    CToDoItem* Send(int op, const char* reservation, const std::string& text, const std::string& spec = "")
    {
        auto* item = new CToDoItem;
        item->m_strUserID = "QVX00001";
        item->m_strArea = "MAIL";
        item->m_strSubArea = "QVX00001";
        item->m_nOpCode = op;
        item->m_strParam[0] = reservation;
        item->m_strParam[3] = spec.c_str();
        item->m_strParam[4] = text.c_str();
        return item;
    }
    // The mail-out files, in order.
    std::vector<std::string> Out() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("out")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> mails;
        for (const std::string& name : names)
            mails.push_back(m_folder.Read("out/" + name));
        return mails;
    }
    // Runs a reference tool; its exit code, its output in output.
    int Tool(const std::string& program, std::vector<std::string> arguments, std::string& output)
    {
        CChildProgram tool(program, std::move(arguments));
        const int code = tool.Wait(20000);
        output = tool.Output();
        return code;
    }
    // The MIME message split by Python's email package: the content types, the leaf parts' bytes.
    std::vector<std::string> Split(const std::string& message, std::vector<std::string>& parts)
    {
        const std::string folder = m_folder.Path("work/" + std::to_string(++m_nSplits));
        std::filesystem::create_directories(folder);
        m_folder.Write("work/split.py", kSplitter);
        m_folder.Write("work/message.eml", message);
        std::string output;
        EXPECT_EQ(Tool(m_python, {m_folder.Path("work/split.py"), m_folder.Path("work/message.eml"), folder}, output), 0)
            << output;
        std::vector<std::string> types;
        for (size_t at = 0; at < output.size();) {
            const size_t end = output.find('\n', at);
            types.push_back(output.substr(at, end - at));
            at = end == std::string::npos ? output.size() : end + 1;
        }
        for (size_t n = 1; n < types.size(); ++n)
            parts.push_back(m_folder.Read("work/" + std::to_string(m_nSplits) + "/part" + std::to_string(n) + ".bin"));
        return types;
    }
    // ISO-2022-JP text in the program's code page, through glibc's iconv.
    std::string FromJis(const std::string& text)
    {
        m_folder.Write("work/jis.txt", text);
        std::string output;
        EXPECT_EQ(Tool(m_iconv, {"-f", "ISO-2022-JP", "-t", "CP932", m_folder.Path("work/jis.txt")}, output), 0);
        return output;
    }

    std::string m_python = OnPath("python3");
    std::string m_iconv = OnPath("iconv");
    std::string m_uudecode = OnPath("uudecode");
    int m_nSplits = 0;
};

} // namespace

TEST_F(MailSendAccessTest, TheAccessSendsEveryKindAsTheReferencesReadIt)
{
    if (m_python.empty() || m_iconv.empty() || m_uudecode.empty())
        GTEST_SKIP() << "a reference tool is missing (python3, iconv or uudecode: scripts/setup installs them)";
    std::string attachment;
    for (int i = 0; i < 9000; ++i)
        attachment += char(i * 7 % 256);
    std::string typed = "TO: QVX00002\r\nSUB: 九行\r\n";
    for (int i = 0; i < 7; ++i)
        typed += "本文" + std::to_string(i) + "\r\n";
    std::string long10 = "TO: QVX00002\r\nSUB: 十行\r\n";
    for (int i = 0; i < 8; ++i)
        long10 += "本文" + std::to_string(i) + "\r\n";
    const std::string data = m_folder.Path("data");
    m_folder.MakeFolder("fixture/forums");
    m_folder.Write("fixture/forums/PCTALK.txt",
                   Cp932ToUtf8("member QVX00001 デモ太郎\nsysop QVX00002\nscreen\n|＜ＰＣＴＡＬＫ＞\n"));
    const std::string port = StartTelnetHost({"--mail-out", m_folder.Path("out")});
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port, "--forum", "PCTALK"}));
    m_folder.Write("data/att.bin", attachment);
    m_folder.Write("data/sysop.txt", "管理者様\r\nよろしく\r\n");
    m_folder.Write("data/typed.txt", typed);
    m_folder.Write("data/long.txt", long10);
    m_folder.Write("data/uu.txt", "TO: QVX00002\r\nSUB: uu\r\n添付します\r\n");
    m_folder.Write("data/mime.txt", "TO: QVX00002\r\nSUB:添付\r\n本文です\r\n");
    m_folder.Write("data/bin.dat", std::string("\x00\x01\xff binary\r\n\x1a", 13));
    const std::string quoted = "\"" + data + "/att.bin\"";
    CToDoItem* binary = Send(kToDoBinaryMailSend, "予約B", "");
    binary->m_strParam[1] = "QVX00002";
    binary->m_strParam[2] = "報告書";
    binary->m_strParam[3] = (data + "/bin.dat").c_str();
    CToDoItem* sysop = Send(kToDoSysopMail, "", data + "/sysop.txt");
    sysop->m_strArea = "PCTALK";
    sysop->m_strSubArea.Empty();
    Reserve({Send(kToDoTextMailSend, "予約1", data + "/typed.txt"), Send(kToDoTextMailSend, "予約2", data + "/long.txt"),
             Send(kToDoTextMailSend, "予約3", data + "/uu.txt", "uuencode " + quoted),
             Send(kToDoTextMailSend, "予約4", data + "/mime.txt", "MIME " + quoted),
             Send(kToDoTextMailSend, "予約5", data + "/mime.txt", "MIME/4 " + quoted), binary, sysop});
    InDataFolder([](CQuilvexApp&) {
        CMailList list;
        list.Find("QVX00001")->m_nUnconfirmedSent = 0;
        EXPECT_TRUE(list.LoadSave(TRUE));
    });

    EXPECT_EQ(RunAccess(), 0) << m_output;

    EXPECT_TRUE(Reservations().empty()) << ::testing::PrintToString(Reservations()) << Data("ERRORLOG.TXT");
    const std::string record = Record();
    EXPECT_NE(record.find("host: COM\n"), std::string::npos) << record;
    EXPECT_NE(record.find("host: UPL TYPE:TXT PROT:BPL\n"), std::string::npos) << record;
    std::vector<std::string> out = Out();
    // The sysop's copy as typed; then typed, B Plus, uuencoded, MIME whole, MIME in parts (three or
    // more), binary.
    const auto sysopCopy = std::find(out.begin(), out.end(), std::string("管理者様\nよろしく\n"));
    ASSERT_NE(sysopCopy, out.end()) << record;
    out.erase(sysopCopy);
    ASSERT_GE(out.size(), 8u) << record;
    std::string typedSeen = typed;
    typedSeen.erase(std::remove(typedSeen.begin(), typedSeen.end(), '\r'), typedSeen.end());
    EXPECT_EQ(out[0], typedSeen);
    EXPECT_EQ(out[1], long10);

    // uudecode gives the attachment back.
    const size_t begin = out[2].find("begin ");
    ASSERT_NE(begin, std::string::npos) << out[2];
    m_folder.Write("work/uu.txt", out[2].substr(begin));
    std::string output;
    EXPECT_EQ(Tool(m_uudecode, {"-o", m_folder.Path("work/uu.bin"), m_folder.Path("work/uu.txt")}, output), 0) << output;
    EXPECT_EQ(m_folder.Read("work/uu.bin"), attachment);

    // The whole MIME mail: a text part in ISO-2022-JP and the attachment.
    std::vector<std::string> parts;
    const std::vector<std::string> types = Split(out[3], parts);
    ASSERT_GE(types.size(), 3u) << out[3];
    EXPECT_EQ(types[0], "multipart/mixed");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(FromJis(parts[0]).find("本文です"), std::string::npos) << parts[0];
    EXPECT_EQ(parts[1], attachment);

    // The split one: message/partial parts in order, joined as RFC 2046 says, give the same mail.
    const size_t partials = out.size() - 5;
    std::string joined;
    for (size_t n = 0; n < partials; ++n) {
        const std::string& part = out[4 + n];
        const std::string number = "number=" + std::to_string(n + 1) + "; total=" + std::to_string(partials);
        EXPECT_NE(part.find("Content-Type: message/partial"), std::string::npos) << part;
        EXPECT_NE(part.find(number), std::string::npos) << part.substr(0, 400);
        joined += Body(part);
    }
    EXPECT_NE(record.find("host: 添付[1/" + std::to_string(partials) + "]\n"), std::string::npos) << record;
    std::vector<std::string> joinedParts;
    const std::vector<std::string> joinedTypes = Split(joined, joinedParts);
    ASSERT_EQ(joinedParts.size(), 2u) << joined.substr(0, 400);
    EXPECT_EQ(joinedTypes[0], "multipart/mixed");
    EXPECT_NE(FromJis(joinedParts[0]).find("本文です"), std::string::npos);
    EXPECT_EQ(joinedParts[1], attachment);

    // The binary mail byte for byte.
    EXPECT_EQ(out.back(), std::string("\x00\x01\xff binary\r\n\x1a", 13));

    // Every mail kept as a sent record; the ID now has sent mail to confirm.
    const std::string capture = Data("MAIL/QVX00001.NE$");
    for (const char* reservation : {"予約1", "予約2", "予約3", "予約4", "予約5", "予約B", "PCTALK SYSOP"})
        EXPECT_NE(capture.find(reservation), std::string::npos) << reservation;
    size_t sent = 0;
    for (size_t at = capture.find("/)$SM("); at != std::string::npos; at = capture.find("/)$SM(", at + 1))
        ++sent;
    EXPECT_EQ(sent, 7u) << capture;
    InDataFolder([](CQuilvexApp&) {
        CMailList list;
        ASSERT_TRUE(list.LoadSave(FALSE));
        EXPECT_EQ(list.Find("QVX00001")->m_nUnconfirmedSent, 1);
    });
}

// The line drops while a mail is typed, or the service is congested at the upload of a longer one:
// the access ends, the
// mail's reservation and its text stay for the next access, and the capture keeps what it held.
class MailSendBreakTest : public MailSendAccessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MailSendBreakTest, ABrokenSendKeepsTheReservationAndTheMail)
{
    const bool dropped = GetParam();
    if (dropped)
        m_folder.Write("fixture/mail/QVX00001/mailbox.txt", "drop-mid-compose");
    const std::string port =
        dropped ? StartTelnetHost({"--mail-out", m_folder.Path("out")})
                : StartTelnetHost({"--mail-out", m_folder.Path("out"), "--congestion-at", "UPL"});
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port}));
    std::string text = "TO: QVX00002\r\nSUB: 途中\r\n一行目\r\n二行目\r\n";
    for (int i = 0; !dropped && i < 10; ++i)
        text += "続き\r\n";
    const std::string earlier = "/)$SM(20260101000000予約0\r\nTO: QVX00002\r\n";
    m_folder.Write("data/typed.txt", text);
    std::filesystem::create_directories(m_folder.Path("data/MAIL"));
    m_folder.Write("data/MAIL/QVX00001.NE$", earlier);
    Reserve({Send(kToDoTextMailSend, "予約1", m_folder.Path("data") + "/typed.txt")});

    RunAccess();

    EXPECT_EQ(Reservations(), std::vector<std::string>{"MAIL 256 予約1"}) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Data("typed.txt"), text);
    EXPECT_EQ(Data("MAIL/QVX00001.NE$"), earlier);
    EXPECT_TRUE(Out().empty());
}

INSTANTIATE_TEST_SUITE_P(Line, MailSendBreakTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Dropped" : "Congested"); });
