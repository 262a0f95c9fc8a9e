// The log-in against the simulated service on a real loopback telnet connection: the dialled
// log-in from the connection prompt, the re-log-in of another ID on the open connection, the
// notices before the main prompt, the weekly news, the host preparation and every refused log-in.
#include "autopilot/LoginAP.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/CommLine.h"
#include "comm/SendDataTrace.h"
#include "comm/TelnetLine.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "mail/MailDB.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/DoneList.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/MemoryLine.h"
#include "tests/support/TerminalDocFixture.h"
#include "tests/support/TestFolder.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two passwords differ from each other and from all other text used here, so finding one in a
// trace, log or record can only mean that it leaked there.
const char kPassword1[] = "Pw1secret";
const char kPassword2[] = "Pw2hidden";

// Drops the carriage returns, so that file contents can be compared with literals that use a bare
// "\n".
std::string Unix(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Joins a real document to the simulated host over loopback. A test calls Users, then StartHost,
// which loads what Users wrote, then LogInByHand if a connection must already be open, and then
// Run. A test that loops over rows must also renew the document, the host and the access lists
// after each row, because StartHost adds a new access every time.
class LoginAPTest : public ::testing::Test {
protected:
    LoginAPTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.TraceSendData = TRUE;
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.TelnetReconnectRetryCount = 1;
        m_app.SocketConnectTimeout = 0;
        m_app.CUGtoTAVIX = "GO QVX";
        m_app.TavixID = "QVX00001";
        m_app.TavixPassword = kPassword1;
        m_app.TavixID2 = "QVX00002";
        m_app.TavixPassword2 = kPassword2;
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("NEW");
        m_doc.reset(); // the old document goes before the new one opens
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    // Members are destroyed in reverse order of declaration, so m_newsLines and m_newsFlag would
    // go before the document. Resetting it here ends a log-in that may still point to them while
    // they exist.
    ~LoginAPTest() override { m_doc.reset(); }

    // Writes one line per user. The first user always carries "no-news", so only the second can be
    // shown a notice: Users("", "cug") gives "QVX00002 Pw2hidden cug". It must run before
    // StartHost, which reads the file.
    void Users(const std::string& flags1, const std::string& flags2 = "")
    {
        m_folder.Write("fixture/users.txt", std::string("QVX00001 ") + kPassword1 + " no-news " + flags1 +
                                                "\nQVX00002 " + kPassword2 + " " + flags2 + "\n");
    }
    // Starts the host; group 0 dials it through a telnet method.
    void StartHost(const CTavixOptions& options = {})
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without a host.
        std::string error;
        ASSERT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_record = std::make_unique<CHostRecord>(m_folder.Path("record.txt"));
        m_options = options;
        m_host = std::make_unique<CTavixHost>(m_fixture, options, m_record.get());
        m_telnet = std::make_unique<CTelnetHost>();
        m_telnet->SetHost(m_host.get());
        // The port is known only once the telnet host exists, so the access is added last.
        AddTelnetAccess(m_app, m_telnet->Port(), 3);
    }
    // Nothing else drives the client or the host while a test waits: each pass handles window
    // messages, the host's socket, the change of sessions and the document's poll. The condition
    // is tested before the first pass and once more at the end, so it must be repeatable. The
    // unsigned subtraction stays right when the tick count wraps.
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 20000)
    {
        for (const DWORD start = GetTickCount(); !done() && GetTickCount() - start < ms;) {
            PumpPending();
            m_telnet->Pump(1);
            ServeNextSession();
            m_doc->PollGuarded();
        }
        return done();
    }
    // As tavixsim does: the port listens again once a session runs, and the next session is
    // served by a fresh service when the running one has ended.
    void ServeNextSession()
    {
        // m_bAccepted tells a host that has not been dialled yet from one whose session is over,
        // since IsAccepted is false for both. The successor listens on the same port, so the
        // access settings stay valid, and writes to the same record, so the log runs on across
        // sessions.
        if (m_telnet->IsAccepted()) {
            m_bAccepted = true;
            if (!m_nextTelnet) {
                m_nextHost = std::make_unique<CTavixHost>(m_fixture, m_options, m_record.get());
                m_nextTelnet = std::make_unique<CTelnetHost>(m_telnet->Port());
                m_nextTelnet->SetHost(m_nextHost.get());
            }
        } else if (m_bAccepted && m_nextTelnet) {
            // The old telnet host points to the old service, so it is replaced first and the
            // service after it.
            m_telnet = std::move(m_nextTelnet);
            m_host = std::move(m_nextHost);
            m_bAccepted = false;
        }
    }
    // Runs one log-in to its end: AP_DONE, AP_FAILED, or kAborted.
    int Run(CLoginAP* login)
    {
        // This start value stays until the child's result is reported, which is how a run without
        // a result is recognised.
        int result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildAP(login, result), FALSE);
        // The wait also ends when the document has no autopilot left, because an aborted run
        // disappears without reporting.
        PumpUntil([&] { return result != kStillRunning || !m_doc->GetAutoPilot(); });
        // A reported result is returned as it is, and a vanished autopilot without one gives
        // kAborted. If the 20 seconds run out with the autopilot still there, kStillRunning comes
        // back, which fails the callers' comparisons.
        return result == kStillRunning && !m_doc->GetAutoPilot() ? kAborted : result;
    }
    // QVX00001 logged in by hand on a connection of its own, as a call leaves it.
    void LogInByHand()
    {
        auto* line = new CTelnetLine(&m_statistics);
        *m_doc->GetLineSlot() = line;
        CString message;
        ASSERT_EQ(ConnectByHand(line, *m_telnet, message), 1) << message.GetString();
        m_doc->SetAccessEstablished(TRUE);
        // The line holds what is typed until the host has spoken: the answers go once its prompt is in.
        ASSERT_TRUE(PumpUntil([&] { return m_doc->GetPendingLine().Find("Connection-ID") >= 0; }));
        // All three answers go in one write, each ended by a carriage return: the service name,
        // the ID and the password.
        const std::string answers = std::string("ＳＶＣ\rQVX00001\r") + kPassword1 + "\r";
        line->Write(reinterpret_cast<const BYTE*>(answers.data()), int(answers.size()));
        ASSERT_TRUE(PumpUntil([&] { return m_host->LoggedInId() == "QVX00001"; }));
        // The host knows the ID before its main prompt has reached the document. Waiting for the
        // prompt here keeps the log-in under test from starting in the middle of that output.
        m_doc->StartAutoPilot(new CWaitPromptAP("＞"), FALSE);
        ASSERT_TRUE(PumpUntil([&] { return m_doc->GetAutoPilot() == nullptr; }));
        // No CLoginAP ran, so its bookkeeping is set by hand. m_bLineUp decides how the next ID
        // gets in: TRUE leads to "LOG" on the open connection, FALSE to "BYE" and a new dial.
        m_app.m_strCurrentID = "QVX00001";
        m_app.m_strCurrentNetwork = "telnet";
        m_app.m_bLineUp = TRUE;
    }
    // Each telnet host goes before the service it points to, and the services go before the record
    // they write to. m_bAccepted is cleared so that the next StartHost's undialled host is not
    // taken for an ended session.
    void ResetHost()
    {
        m_nextTelnet.reset();
        m_nextHost.reset();
        m_telnet.reset();
        m_host.reset();
        m_record.reset();
        m_bAccepted = false;
    }
    bool LineConnected()
    {
        CCommLine* line = *m_doc->GetLineSlot();
        return line && line->IsConnected();
    }
    // A missing file reads as empty text, so a test can check for "nothing logged" whether or not
    // the file was created.
    std::string Record() const { return m_folder.Exists("record.txt") ? m_folder.Read("record.txt") : ""; }
    std::string ErrorLogText() const
    {
        return m_folder.Exists("ERRORLOG.TXT") ? m_folder.Read("ERRORLOG.TXT") : "";
    }
    std::string SentTrace() const
    {
        return m_folder.Exists("SENDDATA.TR") ? m_folder.Read("SENDDATA.TR") : "";
    }
    // The texts appear in the log in this order.
    static testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts)
    {
        // The search goes on behind each match, so a text listed twice must also occur twice in
        // the log.
        size_t at = 0;
        for (const std::string& text : texts) {
            const size_t found = log.find(text, at);
            if (found == std::string::npos)
                return testing::AssertionFailure() << "missing or out of order: " << text << "\n" << log;
            at = found + text.size();
        }
        return testing::AssertionSuccess();
    }
    std::string CommandsAfterPassword() const
    {
        // The last password line counts, which cuts off the log-in made by LogInByHand. The result
        // is empty both when no password was recorded and when nothing followed it, so callers
        // check the run's result as well.
        const std::string record = Record();
        const size_t at = record.rfind("host: (password)\n");
        return at == std::string::npos ? "" : record.substr(at + std::strlen("host: (password)\n"));
    }

    // The order of these members matters: the folder outlives all the others, and each telnet host
    // is declared after its service and the services after the record, so they are destroyed in
    // the opposite order.
    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    std::unique_ptr<CHostRecord> m_record;
    std::unique_ptr<CTavixHost> m_host;
    std::unique_ptr<CTelnetHost> m_telnet;
    CTavixOptions m_options;
    bool m_bAccepted = false;
    std::unique_ptr<CTavixHost> m_nextHost;
    std::unique_ptr<CTelnetHost> m_nextTelnet;
    std::unique_ptr<CTerminalDoc> m_doc;
    CStringList m_newsLines;
    // Starts at neither 0 (no notice) nor 1 (notice read), so a test can see that the log-in set
    // it.
    int m_newsFlag = -1;
};

// The dialled log-in answers the connection prompt, sends the ID and the password, keeps the
// bookkeeping and prepares the host; the password reaches neither the trace nor the host's record.
TEST_F(LoginAPTest, DialledLogInPreparesTheHost)
{
    Users("");
    StartHost();
    // The state from here on is set to the opposite of what the log-in must leave: a mark to
    // clear, two flags to drop and a line count to reset.
    m_app.m_pDoneList->InsertSorted(CDoneItem("FQVX", "ROOM01"));
    m_app.m_bNewMail = TRUE;
    m_app.m_bMexpSent = TRUE;
    m_app.m_nHostLineCount = 9;
    CMailData* mail = m_app.m_pMailList->Find("QVX00001");
    ASSERT_EQ(mail->m_nAbsenceNotice, kAbsenceUnknown);
    // CTime counts whole seconds, so the list time may equal this value, and the check below is
    // "not earlier" rather than "later".
    const CTime before = CTime::GetCurrentTime();

    // After the ID and the group come two switches, prepare the host and clear the marks, and then
    // the places for the news lines and the news flag.
    ASSERT_EQ(Run(new CLoginAP("QVX00001", 0, TRUE, TRUE, &m_newsLines, &m_newsFlag)), AP_DONE) << Record();

    EXPECT_EQ(m_host->LoggedInId(), "QVX00001");
    EXPECT_EQ(m_app.m_strCurrentID, CString("QVX00001"));
    EXPECT_EQ(m_app.m_nCurrentGroup, 0);
    EXPECT_FALSE(m_app.m_bNewMail);
    EXPECT_FALSE(m_app.m_bMexpSent);
    EXPECT_EQ(m_app.m_nHostLineCount, 0);
    EXPECT_EQ(mail->m_nAbsenceNotice, kAbsenceNotRegistered);
    EXPECT_EQ(m_app.m_pDoneList->GetCount(), 0) << "the marks were cleared";
    EXPECT_GE(m_app.m_pDoneList->m_ListTime, before);
    EXPECT_EQ(m_newsFlag, 0) << "a no-news user gets no notice";
    EXPECT_TRUE(m_newsLines.IsEmpty());
    EXPECT_FALSE(m_folder.Exists("NEW/NEW.NE$"));

    // The whole record is compared, so an extra, missing or misplaced command fails the test.
    EXPECT_EQ(Unix(Record()), "host: ＳＶＣ\nhost: QVX00001\nhost: (password)\nhost: SET DLM ON\n"
                              "host: SET MENU OFF\nhost: SET PAGE OFF\n");
    EXPECT_EQ(SentTrace().find(kPassword1), std::string::npos);
    EXPECT_EQ(ErrorLogText().find(kPassword1), std::string::npos);
    EXPECT_EQ(Record().find(kPassword1), std::string::npos);
}

// Another ID on the open connection: "LOG", no dialling, and the marks stay.
TEST_F(LoginAPTest, ReloginOnTheOpenConnectionSendsLog)
{
    Users("");
    StartHost();
    LogInByHand();
    m_app.m_pDoneList->InsertSorted(CDoneItem("FQVX", "ROOM01"));
    // The previous ID's MIME receiving left the host paged: the new log-in starts unpaged.
    m_app.m_nMimeHostSettings = 1;
    m_app.m_nHostLineCount = 9;

    // Group -1 stays with the current connection or group instead of naming one. The fourth
    // argument is FALSE, so the mark set above must survive, and the news places may be null.
    ASSERT_EQ(Run(new CLoginAP("QVX00002", -1, TRUE, FALSE, nullptr, nullptr)), AP_DONE) << Record();

    EXPECT_EQ(m_app.m_nMimeHostSettings, 0);
    EXPECT_EQ(m_app.m_nHostLineCount, 0);
    EXPECT_EQ(m_host->LoggedInId(), "QVX00002");
    EXPECT_EQ(m_app.m_strCurrentID, CString("QVX00002"));
    EXPECT_EQ(m_app.m_pDoneList->GetCount(), 1);
    EXPECT_EQ(Unix(Record()), "host: ＳＶＣ\nhost: QVX00001\nhost: (password)\nhost: LOG\nhost: QVX00002\n"
                              "host: (password)\nhost: SET DLM ON\nhost: SET MENU OFF\nhost: SET PAGE OFF\n");
    // Only the second password is looked for, because LogInByHand writes the first one straight to
    // the line and not through CLoginAP.
    EXPECT_EQ(SentTrace().find(kPassword2), std::string::npos) << SentTrace();
}

// A connection bound to the previous ID is left with "BYE" and the current group dialled again.
TEST_F(LoginAPTest, ABoundConnectionIsLeftAndDialledAgain)
{
    Users("");
    StartHost();
    LogInByHand();
    // With the line flag off, the open connection cannot be used for another ID. Group 0 is the
    // one StartHost gave a telnet access, and it is what -1 refers to when dialling again.
    m_app.m_bLineUp = FALSE;
    m_app.m_nCurrentGroup = 0;

    ASSERT_EQ(Run(new CLoginAP("QVX00002", -1, FALSE, FALSE, nullptr, nullptr)), AP_DONE)
        << Record() << ErrorLogText();

    EXPECT_EQ(m_host->LoggedInId(), "QVX00002");
    // The second service name shows the new dial. It is answered by the successor from
    // ServeNextSession, in the same record.
    EXPECT_EQ(Unix(Record()), "host: ＳＶＣ\nhost: QVX00001\nhost: (password)\nhost: BYE\nhost: ＳＶＣ\n"
                              "host: QVX00002\nhost: (password)\n");
}

// Every refused log-in ends the run with its entries, the line hung up, and the ID not taken.
TEST_F(LoginAPTest, RefusedLogInsAreLoggedAndHungUp)
{
    const std::string refused = LoadStringResource(IDS_10457);
    struct Case {
        const char* name;
        const char* id; // the configured user 1
        const char* password;
        const char* flags;
        bool doubleLogin;
        bool congestion;
        const char* currentId; // after the run: the ID is current once its password was sent
        std::vector<std::string> logged;
    } cases[] = {
        {"wrong user",
         "QVX09999",
         kPassword1,
         "",
         false,
         false,
         "previous",
         {refused, "QVX09999", "[ｵﾌﾟｼｮﾝ]-[ﾕｰｻﾞ情報]のIDが正しくありません。", LoadStringResource(IDS_10210)}},
        {"wrong password",
         "QVX00001",
         "wrong",
         "",
         false,
         false,
         "QVX00001",
         {refused, "QVX00001", "[ｵﾌﾟｼｮﾝ]-[ﾕｰｻﾞ情報]のIDまたはﾊﾟｽﾜｰﾄﾞが正しくありません。",
          LoadStringResource(IDS_10210)}},
        {"double login",
         "QVX00001",
         kPassword1,
         "",
         true,
         false,
         "QVX00001",
         {refused, "QVX00001", "◆二重ログインです◆", LoadStringResource(IDS_10210)}},
        {"congestion",
         "QVX00001",
         kPassword1,
         "",
         false,
         true,
         "previous",
         {LoadStringResource(IDS_10248), LoadStringResource(IDS_10210)}},
        {"page control",
         "QVX00001",
         kPassword1,
         "page-control",
         false,
         false,
         "QVX00001",
         {LoadStringResource(IDS_10328), "QVX00001", LoadStringResource(IDS_10329),
          LoadStringResource(IDS_10210)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Users(c.flags);
        CTavixOptions options;
        options.bDoubleLogin = c.doubleLogin;
        options.bCongestion = c.congestion;
        StartHost(options);
        // The ID and password go into the client's settings, while the fixture keeps kPassword1
        // for QVX00001. That is why "QVX09999" is unknown to the host and "wrong" does not match.
        m_app.TavixID = c.id;
        m_app.TavixPassword = c.password;
        // This marker shows how far the run came: it is still there after an unknown user or
        // congestion, which end before the password, and is replaced by the row's ID in the other
        // three cases.
        m_app.m_strCurrentID = "previous";

        EXPECT_EQ(Run(new CLoginAP(c.id, 0, TRUE, FALSE, nullptr, nullptr)), kAborted) << Record();

        EXPECT_TRUE(InOrder(ErrorLogText(), c.logged));
        // The line may still be closing when the autopilot has gone, so the hang-up gets up to
        // five seconds more.
        EXPECT_TRUE(PumpUntil([&] { return !LineConnected(); }, 5000));
        EXPECT_EQ(m_app.m_strCurrentID, CString(c.currentId));
        EXPECT_EQ(ErrorLogText().find(c.password), std::string::npos);
        EXPECT_EQ(SentTrace().find(c.password), std::string::npos);

        // A fresh document, host and configuration for the next row.
        m_doc.reset(); // the old document goes before the new one opens
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        ResetHost();
        // The next StartHost adds an access for its own port, and with the old lists the access to
        // the closed port would still be there.
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        // Entries left from this row could satisfy InOrder in the next one. Removing a file that
        // does not exist is no error here.
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        std::filesystem::remove(m_folder.Path("SENDDATA.TR"));
    }
}

TEST_F(LoginAPTest, WithoutAPasswordNothingIsSent)
{
    Users("");
    StartHost();
    m_app.TavixPassword = "";
    EXPECT_EQ(Run(new CLoginAP("QVX00001", 0, TRUE, FALSE, nullptr, nullptr)), kAborted);
    EXPECT_TRUE(
        InOrder(ErrorLogText(), {LoadStringResource(IDS_10212), "QVX00001", LoadStringResource(IDS_10210)}));
    // StartHost has already created the record, so an empty one means that the host received
    // nothing: the log-in gave up before dialling.
    EXPECT_EQ(Record(), "");
    EXPECT_FALSE(LineConnected());
}

// The notices before the main prompt set the mail flag and the absence state.
TEST_F(LoginAPTest, NoticesSetTheMailState)
{
    // The second field decides whether mail already read counts as new: "read-mail" gives FALSE
    // with 0 and TRUE with 1. With no mail at all, even 1 gives FALSE.
    struct Case {
        const char* flags;
        int listWithoutUnread;
        BOOL newMail;
        int absence;
    } cases[] = {
        {"unread-mail absence", 0, TRUE, kAbsenceRegistered},
        {"read-mail", 0, FALSE, kAbsenceNotRegistered},
        {"read-mail", 1, TRUE, kAbsenceNotRegistered},
        {"", 1, FALSE, kAbsenceNotRegistered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Users("", c.flags);
        StartHost();
        LogInByHand();
        CMailData* mail = m_app.m_pMailList->Find("QVX00002");
        mail->m_nListWithoutUnread = c.listWithoutUnread;
        // Set back to unknown after the log-in by hand, so that the state checked below can only
        // come from the run.
        mail->m_nAbsenceNotice = kAbsenceUnknown;
        m_app.m_bNewMail = FALSE;

        EXPECT_EQ(Run(new CLoginAP("QVX00002", -1, FALSE, FALSE, nullptr, nullptr)), AP_DONE) << Record();

        EXPECT_EQ(m_app.m_bNewMail, c.newMail);
        EXPECT_EQ(mail->m_nAbsenceNotice, c.absence);
        EXPECT_EQ(CommandsAfterPassword(), "") << "prepare-host off sends nothing more";

        m_doc.reset(); // the old document goes before the new one opens
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        ResetHost();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        // Empties the list so that no mail state is carried into the next row. Find on an emptied
        // list still yields an entry, but the pointer taken in this row must not be used again.
        m_app.m_pMailList->DeleteAll();
    }
}

// A notice of two pages is read through the page prompt and appended under one title line.
TEST_F(LoginAPTest, TwoPageNewsIsAppendedUnderOneTitle)
{
    Users("", "");
    std::string news;
    // Twelve titles are enough to fill more than one page, so the log-in has to answer the page
    // prompt.
    for (int i = 1; i <= 12; ++i)
        news += "= " + std::to_string(i) + " Title " + std::to_string(i) + "\ntext\n";
    m_folder.Write("fixture/news.txt", news);
    // A notice from an earlier call is still waiting here, so the log-in must append and not
    // overwrite.
    m_folder.Write("NEW/NEW.NE$", "/)$TITLE(20261220120000\nnot yet imported\n");
    StartHost();
    LogInByHand();

    ASSERT_EQ(Run(new CLoginAP("QVX00002", -1, TRUE, FALSE, &m_newsLines, &m_newsFlag)), AP_DONE) << Record();

    EXPECT_EQ(m_newsFlag, 1);
    ASSERT_EQ(m_newsLines.GetCount(), 12);
    // The leading "= " of the fixture's line is not part of the collected title, which starts with
    // its number.
    EXPECT_EQ(CString(m_newsLines.GetHead()).Left(1), CString("1"));
    const std::string file = Unix(m_folder.Read("NEW/NEW.NE$"));
    // Searching backwards from position 0 can match only at the start, so this checks that the old
    // text is intact and the new title line follows it directly.
    EXPECT_EQ(file.rfind("/)$TITLE(20261220120000\nnot yet imported\n/)$TITLE(", 0), 0u) << file;
    // One title is the old notice's and one the new notice's. A third would mean that the second
    // page got a title of its own.
    EXPECT_EQ(Count(file, "/)$TITLE("), 2u) << file;
    std::string lines;
    for (POSITION pos = m_newsLines.GetHeadPosition(); pos;)
        lines += std::string(m_newsLines.GetNext(pos).GetString()) + "\n";
    // The search starts at 1 to pass the old title at offset 0. The result points to the 14 digits
    // of the new time stamp, after which only the collected lines may follow.
    const size_t stamp = file.find("/)$TITLE(", 1) + std::strlen("/)$TITLE(");
    EXPECT_EQ(file.substr(stamp + 14), "\n" + lines);
    EXPECT_EQ(file.substr(stamp, 14).find_first_not_of("0123456789"), std::string::npos);
    // The empty command at the front is the answer to the page prompt, sent before the preparation
    // begins.
    EXPECT_EQ(CommandsAfterPassword(), "host: \nhost: SET DLM ON\nhost: SET MENU OFF\nhost: SET PAGE OFF\n");
    ASSERT_EQ(m_app.m_pSessionDoneList->GetCount(), 1);
    auto* done = static_cast<CDoneItem*>(m_app.m_pSessionDoneList->GetHead());
    EXPECT_EQ(done->m_strArea, "NEW");
    EXPECT_EQ(done->m_strItem, "NEW");
}

// A CUG user goes on to the service first; a walk-optimised ID is prepared with "SET DLM ON" only.
TEST_F(LoginAPTest, CugAndWalkOptimizedIdsChangeThePreparation)
{
    struct Case {
        const char* flags;
        BOOL cug;
        bool optimized;
        const char* commands;
    } cases[] = {
        {"cug", TRUE, false,
         "host: GO QVX\nhost: 1\nhost: SET DLM ON\nhost: SET MENU OFF\nhost: SET PAGE OFF\n"},
        {"", FALSE, true, "host: SET DLM ON\n"},
        {"cug", TRUE, true, "host: GO QVX\nhost: 1\nhost: SET DLM ON\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        Users("", c.flags);
        StartHost();
        LogInByHand();
        // The client's setting has to agree with the user's "cug" flag on the host. Its command,
        // "GO QVX", comes from CUGtoTAVIX in the constructor.
        m_app.CUG2 = c.cug;
        m_app.WalkOptimizedIDs.RemoveAll();
        if (c.optimized) {
            // Another ID is put first, so the log-in has to look past the head of the list to find
            // its own.
            m_app.WalkOptimizedIDs.AddTail("QVX00009");
            m_app.WalkOptimizedIDs.AddTail("QVX00002");
        }

        EXPECT_EQ(Run(new CLoginAP("QVX00002", -1, TRUE, FALSE, nullptr, nullptr)), AP_DONE) << Record();
        EXPECT_EQ(CommandsAfterPassword(), c.commands);

        m_doc.reset(); // the old document goes before the new one opens
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        ResetHost();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
    }
}

// A line that writes the sent-data trace as the serial lines do: the password is only counted.
class CTracingLine : public CMemoryLine {
public:
    int WriteRaw(const BYTE* buf, int n) override
    {
        // Goes through the shared trace function, so a suspension set by the log-in takes effect
        // here, while the base class still receives every byte for TakeWritten.
        TraceSentData(buf, n);
        return CMemoryLine::WriteRaw(buf, n);
    }
};

// Works without a simulated host: the test feeds the host's side of the talk itself.
class LoginAPTraceTest : public TerminalDocFixture {};

TEST_F(LoginAPTraceTest, ThePasswordIsSentWithTheTraceSuspended)
{
    m_app.TraceSendData = TRUE;
    m_app.TavixID = "QVX00001";
    m_app.TavixPassword = kPassword1;
    // With the line up and group -1, the log-in takes the way over "LOG", so nothing is dialled.
    m_app.m_bLineUp = TRUE;
    auto* line = new CTracingLine;
    *m_doc->GetLineSlot() = line;
    m_doc->SetAccessEstablished(TRUE);
    int result = kStillRunning;
    m_doc->StartAutoPilot(
        new CRunChildAP(new CLoginAP("QVX00001", -1, FALSE, FALSE, nullptr, nullptr), result), FALSE);
    // Each text is what the host would say next, with the echo of the previous answer before the
    // new prompt. The password has no echo, so the last text holds only the main prompt.
    for (const char* text :
         {"＞", "LOG\r\n Enter User-ID  --->", "QVX00001\r\n Enter Password --->", "\r\n＞"}) {
        line->Feed(text);
        // The log-in gets several rounds to answer one prompt before the next text arrives.
        for (int i = 0; i < 4; ++i)
            Pump();
    }
    EXPECT_EQ(result, AP_DONE);
    // Proves that the password really went out, so its absence from the trace below is not because
    // it was never sent.
    EXPECT_EQ(line->TakeWritten(), std::string("LOG\rQVX00001\r") + kPassword1 + "\r");
    const std::string trace = m_folder.Read("SENDDATA.TR");
    // The ID's entry shows that tracing was on during this log-in. Without it, the missing
    // password would prove nothing.
    EXPECT_NE(trace.find("CLoginAP-> QVX00001\\x0D"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(kPassword1), std::string::npos) << trace;
    // A suspension that outlived the password would silence the trace for everything sent later.
    EXPECT_FALSE(IsSendTraceSuspended());
}

} // namespace
