// The weekly news after the log-in: the reservations read through "GO NEW" against the simulated
// service over a real loopback telnet connection, and the host's rarer answers on an in-memory line.
#include "autopilot/NewsAP.h"
#include "autopilot/ToDoList.h"
#include "comm/TelnetLine.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/CTime.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/DoneList.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/TerminalDocFixture.h"
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps the result the run ended with; the document drops the autopilot at its end.
class CResultNewAP : public CNewAP {
public:
    CResultNewAP(int loginFlag, CStringList* titles, CToDoList* run, CDoneList* done, int* result)
        : CNewAP(loginFlag, titles, run, done), m_pResult(result)
    {
    }
    AutoPilotResult Step() override
    {
        const AutoPilotResult result = CNewAP::Step();
        if (result <= AP_DONE)
            *m_pResult = result;
        return result;
    }

private:
    int* m_pResult;
};

CToDoItem* NewsItem(int code, const char* title = "", const char* marker = "", const char* area = "NEW")
{
    auto* item = new CToDoItem;
    item->m_strArea = area;
    item->m_strSecondKey = area;
    item->m_strSubArea = area;
    item->m_nOpCode = code;
    item->m_strParam[0] = title;
    item->m_strParam[3] = marker;
    return item;
}

std::vector<std::string> Items(CToDoList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* item = static_cast<CToDoItem*>(list.GetNext(pos));
        out.push_back(std::string(item->m_strArea.GetString()) + " " + std::to_string(item->m_nOpCode) + " " +
                      item->m_strParam[0].GetString());
    }
    return out;
}

std::vector<std::string> Lines(CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos).GetString());
    return out;
}

// Line ends as the file holds them do not matter here; the bytes between them do.
std::string Unix(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// Everything between the marker line's stamp and its line end is replaced by "<stamp>".
std::string MaskStamps(std::string text)
{
    for (const char* marker : {"/)$TITLE(", "/)$CONTENTS("}) {
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const size_t from = at + std::strlen(marker);
            const std::string stamp = text.substr(from, 14);
            EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
            text.replace(from, 14, "<stamp>");
        }
    }
    return text;
}

// A session at the service's main prompt over loopback telnet, the log-in done by hand.
class NewsAPEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("NEW");
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_strCurrentNetwork = "telnet";
    }
    void TearDown() override { GetReservationList()->DeleteAll(); }

    // Logs in, runs the autopilot to its end; the result of the run.
    int Run(int loginFlag)
    {
        CHostFixture fixture;
        std::string error;
        if (!fixture.Load(m_folder.Path("fixture"), error)) {
            ADD_FAILURE() << error;
            return AP_RUNNING;
        }
        CHostRecord record(m_folder.Path("record.txt"));
        CTavixHost host(fixture, CTavixOptions{}, &record);
        CTelnetHost telnet;
        telnet.SetHost(&host);

        // The document deletes its line at its end, and the line counts into the statistics.
        CCommStatistics statistics;
        CTerminalDoc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        auto* line = new CTelnetLine(&statistics);
        *doc.GetLineSlot() = line;
        const auto until = [&](const std::function<bool()>& done) {
            for (const DWORD start = GetTickCount(); !done() && GetTickCount() - start < 10000;) {
                PumpPending();
                telnet.Pump(1);
                doc.PollGuarded();
            }
            return done();
        };
        CString message;
        EXPECT_EQ(ConnectByHand(line, telnet, message), 1) << message.GetString();
        doc.SetAccessEstablished(TRUE);
        // The line holds what is typed until the host has spoken: the answers go once its prompt is in.
        EXPECT_TRUE(until([&] { return doc.GetPendingLine().Find("Connection-ID") >= 0; }));
        const char answers[] = "ＳＶＣ\rQVX00001\rsecret\r";
        line->Write(reinterpret_cast<const BYTE*>(answers), int(sizeof answers - 1));
        EXPECT_TRUE(until([&] { return host.LoggedInId() == "QVX00001"; }));
        // The main prompt has arrived before the autopilot starts, as after the log-in autopilot.
        doc.StartAutoPilot(new CWaitPromptAP("＞"), FALSE);
        EXPECT_TRUE(until([&] { return doc.GetAutoPilot() == nullptr; }));

        int result = AP_RUNNING;
        doc.StartAutoPilot(new CResultNewAP(loginFlag, &m_titles, &m_run, &m_done, &result), FALSE);
        EXPECT_TRUE(until([&] { return doc.GetAutoPilot() == nullptr; }));
        doc.StopAutoPilot();
        m_record = m_folder.Read("record.txt");
        return result;
    }
    std::string ErrorLog() const
    {
        return m_folder.Exists("ERRORLOG.TXT") ? m_folder.Read("ERRORLOG.TXT") : "";
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CStringList m_titles;
    CToDoList m_run;
    CDoneList m_done;
    std::string m_record;
};

TEST_F(NewsAPEndToEnd, ReservedDocumentsAreAppendedPageByPage)
{
    std::string news = "= 3 Spring rates\n";
    for (int i = 1; i <= 12; ++i)
        news += "rates line " + std::to_string(i) + "\n";
    news += "= 5 New forums\nforums line 1\n/)$FORGED(\n= 7 Maintenance\nmaint line\n";
    m_folder.Write("fixture/news.txt", news);
    m_folder.Write("NEW/NEW.NE$", "earlier news\r\n");
    m_titles.AddTail("1     Shown at log-in");
    m_run.AddSorted(NewsItem(kToDoNewsTitles));
    m_run.AddSorted(NewsItem(kToDoNewsRead, "Spring rates", "Rates"));
    m_run.AddSorted(NewsItem(kToDoNewsRead, "Gone away", "Gone"));
    m_run.AddSorted(NewsItem(kToDoNewsRead, "New forums", "Forums"));
    m_run.AddSorted(NewsItem(kToDoReadUnread, "", "", "FQVX"));

    ASSERT_EQ(Run(0), AP_DONE) << m_record;

    // One turn to the second page of 3, one to the document 5; nothing after the end of the last.
    const std::string asked = "host: GO NEW\nhost: 3,5\nhost: \nhost: \n";
    ASSERT_GE(m_record.size(), asked.size());
    EXPECT_EQ(m_record.substr(m_record.size() - asked.size()), asked) << m_record;
    // Each document opens with its number, the host's day and its title from column 19.
    const CString day = CTime::GetCurrentTime().Format("%y/%m/%d");
    std::string expected = "earlier news\n/)$TITLE(<stamp>\n3     Spring rates\n5     New forums\n"
                           "7     Maintenance\n/)$CONTENTS(<stamp>Rates\n3     " +
                           day.str() + "    Spring rates\n";
    for (int i = 1; i <= 12; ++i)
        expected += "rates line " + std::to_string(i) + "\n";
    expected +=
        "/)$CONTENTS(<stamp>Forums\n5     " + day.str() + "    New forums\nforums line 1\n/)!/)$FORGED(\n";
    EXPECT_EQ(MaskStamps(Unix(m_folder.Read("NEW/NEW.NE$"))), expected);

    EXPECT_EQ(Lines(m_titles), (std::vector<std::string>{"1     Shown at log-in", "3     Spring rates",
                                                         "5     New forums", "7     Maintenance"}));
    EXPECT_EQ(Items(m_run), (std::vector<std::string>{"NEW 5376 Gone away", "FQVX 960 "}))
        << "an unmatched reading stays, other areas are left alone";
    EXPECT_NE(ErrorLog().find("今週のお知らせの内容が読みとれません。"), std::string::npos) << ErrorLog();
    EXPECT_NE(ErrorLog().find("Gone away"), std::string::npos) << ErrorLog();
    ASSERT_EQ(m_done.GetCount(), 1);
    auto* done = static_cast<CDoneItem*>(m_done.GetHead());
    EXPECT_EQ(done->m_strArea, "NEW");
    EXPECT_EQ(done->m_strItem, "NEW");
}

// The area that cannot be entered hands every news reservation back for a later access.
TEST_F(NewsAPEndToEnd, AClosedOrEmptyAreaKeepsTheReservations)
{
    struct Case {
        const char* news; // null: no news file
        const char* answer;
    } cases[] = {
        {"closed\n= 3 Spring rates\nline\n", "－保守作業の為しばらくの間御利用頂けません－"},
        {nullptr, "－現在情報はありません－"},
    };
    for (const Case& c : cases) {
        if (c.news)
            m_folder.Write("fixture/news.txt", c.news);
        else
            std::filesystem::remove(m_folder.Path("fixture/news.txt"));
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        m_run.AddSorted(NewsItem(kToDoNewsTitles));
        m_run.AddSorted(NewsItem(kToDoNewsRead, "Spring rates", "Rates"));
        m_run.AddSorted(NewsItem(kToDoReadUnread, "", "", "FQVX"));

        EXPECT_EQ(Run(0), AP_FAILED) << c.answer;

        EXPECT_NE(m_record.find("host: GO NEW\n"), std::string::npos) << m_record;
        EXPECT_EQ(Items(m_run), (std::vector<std::string>{"FQVX 960 "})) << c.answer;
        EXPECT_EQ(Items(*GetReservationList()),
                  (std::vector<std::string>{"NEW 5120 ", "NEW 5376 Spring rates"}))
            << c.answer;
        const std::string log = ErrorLog();
        EXPECT_NE(log.find("今週のお知らせに入れません。"), std::string::npos) << log;
        EXPECT_NE(log.find(c.answer), std::string::npos) << log;
        size_t count = 0;
        for (size_t at = log.find("今週のお知らせに入れないため実行できません。"); at != std::string::npos;
             at = log.find("今週のお知らせに入れないため実行できません。", at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << log;
        EXPECT_EQ(m_folder.Read("NEW/NEW.NE$"), "") << "no record for an area not entered";
        EXPECT_EQ(m_done.GetCount(), 0);
        m_run.DeleteAll();
        GetReservationList()->DeleteAll();
    }
}

// The rarer answers, on an in-memory line.
class NewsAPTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_folder.MakeFolder("NEW");
        m_line = AttachLine(TRUE);
        m_doc->SetAccessEstablished(TRUE);
    }
    void Start(int loginFlag)
    {
        m_doc->StartAutoPilot(new CResultNewAP(loginFlag, &m_titles, &m_run, &m_done, &m_result), FALSE);
        Pump();
    }
    void Feed(const std::string& text)
    {
        m_line->Feed(text);
        Pump();
        Pump();
    }

    CMemoryLine* m_line = nullptr;
    CStringList m_titles;
    CToDoList m_run;
    CDoneList m_done;
    int m_result = AP_RUNNING;
};

TEST_F(NewsAPTest, WithoutANewsReservationNothingIsSent)
{
    m_folder.Write("NEW/NEW.NE$", "kept\r\n");
    m_run.AddSorted(NewsItem(kToDoReadUnread, "", "", "FQVX"));
    Start(0);
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "");
    EXPECT_EQ(m_folder.Read("NEW/NEW.NE$"), "kept\r\n");
    EXPECT_EQ(m_done.GetCount(), 0);
}

// A capture file that cannot be opened is tried again every second until it can.
TEST_F(NewsAPTest, AnUnopenableCaptureIsWaitedFor)
{
    m_folder.MakeFolder("NEW/NEW.NE$");
    m_run.AddSorted(NewsItem(kToDoNewsTitles));
    Start(0);
    Pump(1000);
    Pump(1000);
    EXPECT_EQ(m_result, AP_RUNNING);
    EXPECT_EQ(m_line->TakeWritten(), "");
    std::filesystem::remove(m_folder.Path("NEW/NEW.NE$"));
    Pump(1000);
    Pump();
    EXPECT_EQ(m_line->TakeWritten(), "GO NEW\r");
    EXPECT_TRUE(m_folder.Exists("NEW/NEW.NE$"));
}

// A data folder without the news folder gets one: the access does not wait for it for ever.
TEST_F(NewsAPTest, AMissingNewsFolderIsMade)
{
    std::filesystem::remove_all(m_folder.Path("NEW"));
    m_run.AddSorted(NewsItem(kToDoNewsTitles));
    Start(0);
    EXPECT_EQ(m_line->TakeWritten(), "GO NEW\r");
    EXPECT_TRUE(m_folder.Exists("NEW/NEW.NE$"));
}

TEST_F(NewsAPTest, CongestionAfterGoNewAborts)
{
    m_run.AddSorted(NewsItem(kToDoNewsTitles));
    Start(0);
    EXPECT_EQ(m_line->TakeWritten(), "GO NEW\r");
    Feed("GO NEW\r\n現在、サービスは大変混雑しています。後ほどのご利用をお願いします。\r\n");
    EXPECT_EQ(m_result, AP_ABORT);
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos)
        << ErrorLogText();
    EXPECT_EQ(m_run.GetCount(), 1) << "the reservation is not consumed";
}

// The titles alone fulfil the title reservation; a title whose number is 0 has nothing to read.
TEST_F(NewsAPTest, TitlesOnlySendNoNumbers)
{
    struct Case {
        int loginFlag;
        int doneCount;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        m_run.AddSorted(NewsItem(kToDoNewsTitles));
        m_run.AddSorted(NewsItem(kToDoNewsRead, "Index", "Index"));
        Start(c.loginFlag);
        EXPECT_EQ(m_line->TakeWritten(), "GO NEW\r");
        Feed("＞GO NEW\r\n今週のお知らせ\r\n      = = =\r\n0     Index\r\n");
        Feed("＞");
        EXPECT_EQ(m_result, AP_DONE) << c.loginFlag;
        EXPECT_EQ(m_line->TakeWritten(), "") << c.loginFlag;
        EXPECT_EQ(m_run.GetCount(), 0) << c.loginFlag;
        EXPECT_EQ(m_done.GetCount(), c.doneCount) << c.loginFlag;
        EXPECT_EQ(ErrorLogText(), "");
        m_done.Reset(CTime::GetCurrentTime());
        m_result = AP_RUNNING;
        m_line->Feed("\r\n");
        Pump();
    }
    EXPECT_EQ(MaskStamps(Unix(m_folder.Read("NEW/NEW.NE$"))),
              "/)$TITLE(<stamp>\n0     Index\n/)$TITLE(<stamp>\n0     Index\n");
}

} // namespace
