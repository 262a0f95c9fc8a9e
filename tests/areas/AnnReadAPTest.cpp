// The announcement read against the simulated service's board on an in-memory line and the manual
// clock: the request typed for the wanted numbers or dates, the numbers logged as missing, the
// records of ANN.NE$ with a text's last line glued to its prompt, and the empty, refused and
// congested boards.
#include "areas/AnnReadAP.h"
#include "core/Conversions.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"

#include <filesystem>

namespace {

class AnnReadAPTest : public HostLineSession {
protected:
    // The board of forum ANNF: one line an announcement, "N YY/MM/DD TITLE".
    void Board(const std::string& flags, const std::vector<std::string>& announcements)
    {
        std::string text = "member QVX00001 太郎\n" + flags + "screen\n|＜ＡＮＮＦ＞\n";
        for (const std::string& a : announcements)
            text += "announcement " + a + "\n|本文 " + a.substr(0, a.find(' ')) + "\n";
        Forum("ANNF", text);
    }
    // The lines typed after "ANN", each ended by its CR.
    std::vector<std::string> TypedLines() const
    {
        std::vector<std::string> lines;
        std::string rest = TypedText();
        for (size_t cr = rest.find('\r'); cr != std::string::npos; cr = rest.find('\r')) {
            lines.push_back(rest.substr(0, cr));
            rest.erase(0, cr + 1);
        }
        return lines;
    }
    std::vector<std::string> Logged() const { return ErrorLogMessages(ErrorLogText()); }
};

std::vector<std::string> Lines(std::initializer_list<const char*> items)
{
    return std::vector<std::string>(items.begin(), items.end());
}

} // namespace

// What is asked for: the wanted numbers as a range list in the board's order, a missing one logged
// (10232 with its number), the dated read from its date on; a dated read that selects nothing asks
// for nothing and is walked. A date that is no date selects all, a list date that is no date is
// never taken by date, and a number list ending at 65535 ends.
TEST_F(AnnReadAPTest, TheRequestHoldsTheWantedAnnouncements)
{
    struct Case {
        const char* name;
        std::vector<std::string> board;
        const char* numbers;
        const char* date;
        std::vector<std::string> typed;
        const char* missing; // the detail of 10232, or null
        bool walked;
    } cases[] = {
        {"3,5 of 3-5", {"3 26/01/04 三", "5 26/01/08 五"}, "3-5", "", Lines({"ANN", "3,5", "", "E"}), "4", false},
        {"runs", {"7 26/01/01 a", "8 26/01/01 b", "9 26/01/01 c", "12 26/01/01 d"}, "7-9,12", "",
         Lines({"ANN", "7-9,12", "", "", "", "E"}), nullptr, false},
        {"falling", {"9 26/01/01 c", "8 26/01/01 b", "7 26/01/01 a"}, "", "", Lines({"ANN", "9,8,7", "", "", "E"}), nullptr,
         true},
        {"by date", {"1 98/02/28 a", "2 98/03/01 b", "3 98/03/05 c", "4 97/12/31 d"}, "", "980301",
         Lines({"ANN", "2-3", "", "E"}), nullptr, true},
        {"none dated", {"1 98/02/28 a"}, "", "980301", Lines({"ANN", "E"}), nullptr, true},
        {"no date", {"1 98/02/28 a", "2 98/03/01 b"}, "", "981301", Lines({"ANN", "1-2", "", "E"}), nullptr, true},
        {"list date no date", {"1 98/13/01 a", "2 98/03/01 b", "3 98/02/30 c"}, "", "980101",
         Lines({"ANN", "2-3", "", "E"}), nullptr, true},
        {"to 65535", {"1 26/01/01 a"}, "65534-65535", "", Lines({"ANN", "E"}), "65534,65535", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_typed.clear();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        Board("", c.board);
        ASSERT_NO_FATAL_FAILURE(StartAt("ANNF"));

        EXPECT_EQ(RunAP(new CAnnReadAP("ANNF", c.numbers, c.date)), AP_DONE) << TypedText();

        EXPECT_EQ(TypedLines(), c.typed);
        const std::vector<std::string> logged = Logged();
        if (c.missing) {
            ASSERT_EQ(logged.size(), 1u) << ErrorLogText();
            EXPECT_EQ(logged[0], "アーティクルが読み取れません。");
            EXPECT_NE(ErrorLogText().find(c.missing), std::string::npos) << ErrorLogText();
        } else {
            EXPECT_TRUE(logged.empty()) << ErrorLogText();
        }
        EXPECT_EQ(Walked("ANNF", "ANN"), c.walked);
        NewDoc();
    }
}

// Each text its own "/)$ANN(" record: a text that ends at a plain "next>" is answered at once, one
// whose last line is glued to "next>" only once the prompt has stood past 3000 ms, with that line
// kept; the last ends at the board's "＞", also held. The forum is done and walked.
TEST_F(AnnReadAPTest, EachTextIsARecordAndAGluedLastLineIsKept)
{
    Forum("ANNF", "member QVX00001 太郎\nscreen\n|＜ＡＮＮＦ＞\n"
                  "announcement 3 26/01/04 はじめに\n|一行目\n|二行目\n"
                  "announcement 5 26/01/08 glued 変更\n|変更の本文\n|最後の行\n"
                  "announcement 6 26/01/09 glued 終わり\n|結び\n");
    ASSERT_NO_FATAL_FAILURE(StartAt("ANNF"));

    EXPECT_EQ(RunAP(new CAnnReadAP("ANNF", "", "")), AP_DONE) << TypedText();

    EXPECT_EQ(TypedText(), "ANN\r3,5-6\r\r\rE\r");
    const std::string capture = File("ANNF/ANN.NE$");
    const std::vector<size_t> records = [&] {
        std::vector<size_t> at;
        for (size_t p = capture.find("/)$ANN("); p != std::string::npos; p = capture.find("/)$ANN(", p + 1))
            at.push_back(p);
        return at;
    }();
    ASSERT_EQ(records.size(), 3u) << capture;
    EXPECT_EQ(capture.substr(records[0] + 21, 2), "\r\n") << "the marker and a 14-digit stamp";
    EXPECT_EQ(capture.substr(records[0] + 23, records[1] - records[0] - 23),
              "  3   26/01/04 はじめに\r\n一行目\r\n二行目\r\n");
    EXPECT_EQ(capture.substr(records[1] + 23, records[2] - records[1] - 23),
              "  5   26/01/08 変更\r\n変更の本文\r\n最後の行\r\n");
    EXPECT_EQ(capture.substr(records[2] + 23), "  6   26/01/09 終わり\r\n結び\r\n");
    EXPECT_TRUE(Done("ANNF", "ANN"));
    EXPECT_TRUE(Walked("ANNF", "ANN"));

    // The plain "next>" after text 3 is answered at the next turn; the glued ones wait.
    const DWORD plain = ShownAt("二行目\r\nnext>");
    ASSERT_NE(plain, 0u);
    EXPECT_LE(TypedAfter(plain) - plain, 3 * kTurnMs);
    const DWORD glued = ShownAt("最後の行next>");
    ASSERT_NE(glued, 0u);
    EXPECT_GT(TypedAfter(glued) - glued, CAnnReadAP::kHeldPromptMs);
    EXPECT_LE(TypedAfter(glued) - glued, CAnnReadAP::kHeldPromptMs + 3 * kTurnMs);
}

// A board with its menu first: "1" opens the list, "E" twice leaves. By number, nothing is walked.
TEST_F(AnnReadAPTest, TheBoardsMenuIsAnsweredAndLeft)
{
    Forum("ANNF", "member QVX00001 太郎\nannouncement-menu\nscreen\n|＜ＡＮＮＦ＞\n"
                  "announcement 2 26/01/04 二\n|二の本文\n");
    ASSERT_NO_FATAL_FAILURE(StartAt("ANNF"));

    EXPECT_EQ(RunAP(new CAnnReadAP("ANNF", "2", "")), AP_DONE) << TypedText();

    EXPECT_EQ(TypedText(), "ANN\r1\r2\rE\rE\r");
    EXPECT_NE(File("ANNF/ANN.NE$").find("二の本文\r\n"), std::string::npos);
    EXPECT_TRUE(Done("ANNF", "ANN"));
    EXPECT_FALSE(Walked("ANNF", "ANN"));
}

// The list runs over pages: "more>" is answered at once and the list goes on.
TEST_F(AnnReadAPTest, APagedListIsReadWhole)
{
    std::vector<std::string> board;
    for (int n = 1; n <= 23; ++n)
        board.push_back(std::to_string(n) + " 26/02/01 t");
    Board("", board);
    ASSERT_NO_FATAL_FAILURE(StartAt("ANNF"));

    EXPECT_EQ(RunAP(new CAnnReadAP("ANNF", "9-12,23", "")), AP_DONE) << TypedText();

    EXPECT_EQ(TypedLines(), Lines({"ANN", "", "", "9-12,23", "", "", "", "", "E"}));
    EXPECT_EQ(CountOf(File("ANNF/ANN.NE$"), "/)$ANN("), 5u);
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
}

// An empty board: -1 at "FORUM>", nothing logged. After the menu the same notice is a refusal
// (10233). Congestion as the first list line ends the run (10210).
TEST_F(AnnReadAPTest, EmptyRefusedAndCongestedBoards)
{
    struct Case {
        const char* name;
        const char* flags;
        const char* congestionAt;
        int result;
        std::vector<std::string> logged;
    } cases[] = {
        {"empty", "", "", AP_FAILED, {}},
        {"refused after the menu", "announcement-menu\n", "", AP_FAILED, {"お知らせに入れません。"}},
        {"congested", "", "ANN", kAborted, {"エラーのためオートパイロットを中断しました。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        Board(c.flags, {});
        CTavixOptions options;
        options.congestionAt = c.congestionAt;
        ASSERT_NO_FATAL_FAILURE(StartAt("ANNF", options));

        EXPECT_EQ(RunAP(new CAnnReadAP("ANNF", "", "")), c.result) << TypedText();

        std::vector<std::string> logged = Logged();
        // The congestion check logs the notice itself before the autopilot's entry.
        if (c.result == kAborted && !logged.empty())
            logged.erase(logged.begin(), logged.end() - 1);
        EXPECT_EQ(logged, c.logged) << ErrorLogText();
        EXPECT_FALSE(Walked("ANNF", "ANN"));
        EXPECT_FALSE(m_folder.Exists("ANNF/ANN.NE$"));
        m_typed.clear();
        NewDoc();
    }
}

TEST(AnnReadAPStepsTest, ListLines)
{
    struct Case {
        const char* line;
        UINT number;
        bool dated;
        const char* date;
    } cases[] = {
        {"  3   26/01/04 t", 3, true, "260104"},  {"999   79/12/31 t", 999, true, "791231"},
        {" 12   80/01/01", 12, true, "800101"},   {"  0   26/01/04 t", 0, true, "260104"},
        {"－現在情報はありません－", 0, false, ""}, {"  5   26-01-04 t", 5, false, ""},
        {"  5   26/13/04 t", 5, false, ""},        {"  5   26/01/0", 5, false, ""},
        {"1234  26/01/04", 123, true, "260104"},   {"", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CAnnReadAP::ListLineNumber(c.line), c.number);
        CTime date;
        EXPECT_EQ(CAnnReadAP::ListLineDate(c.line, date) != FALSE, c.dated);
        if (c.dated) {
            EXPECT_EQ(FormatDate6(date), CString(c.date));
        }
    }
}

TEST(AnnReadAPStepsTest, RangesAndRequests)
{
    struct Case {
        const char* list;
        size_t count;
        WORD last;
        std::vector<WORD> request;
        const char* text;
    } cases[] = {
        {"3-5", 3, 5, {3, 5}, "3,5"},
        {"7-9,12", 4, 12, {7, 8, 9, 12}, "7-9,12"},
        {"65535", 1, 65535, {9, 8, 7}, "9,8,7"},
        {"65530-65535", 6, 65535, {1, 2, 2, 3}, "1-2,2-3"},
        {"", 0, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CWordArray numbers;
        CAnnReadAP::ExpandRanges(c.list, numbers);
        EXPECT_EQ(size_t(numbers.GetSize()), c.count);
        if (c.count) {
            EXPECT_EQ(numbers[numbers.GetSize() - 1], c.last);
        }
        CWordArray request;
        for (WORD n : c.request)
            request.Add(n);
        EXPECT_EQ(CAnnReadAP::RequestText(request), CString(c.text));
    }
}
