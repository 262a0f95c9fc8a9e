// The library autopilots against the simulated service over a loopback telnet connection: the title
// search and scan with their dates, the descriptions and B Plus downloads (a failing and a
// hostile-named one among them), and the upload with its questions, history file and refusals. The
// host's record shows what was typed; the data folder what was kept.
#include "areas/EnterLibAP.h"
#include "areas/ForumDownLoadAP.h"
#include "areas/ForumScaAP.h"
#include "areas/ForumSeaAP.h"
#include "areas/ForumUpLoadAP.h"
#include "areas/LibListAP.h"
#include "areas/LibraryTitleLine.h"
#include "core/Conversions.h"
#include "store/DateList.h"
#include "tests/areas/ForumReadSession.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace forumread;

namespace {

// The length 17 is spelled out because the text holds a NUL and counts the literal's own
// terminating NUL too. With the 3000 x's that makes 3017 bytes, the size expected in the listings
// below. The control bytes check that a transfer passes such values unchanged.
const std::string kToolBytes = std::string("LZH\0\x01\x02\x10\x11\x13\x03\x05 tool", 17) + std::string(3000, 'x');
const std::string kReadme = "readme\r\n";

// Several tests depend on this data. Numbers 4 and 6 are absent, so 6 serves as the missing item;
// 7 is the only one dated before 1998; 9 is the highest, so the first upload becomes 10. The lines
// beginning with "|" under data 3 come back as its description. For 8 and 9 the host offers a file
// name other than the listed one, and upload-end belongs to library 3 alone.
const char kLibraryForum[] =
    "member QVX00001 デモ太郎\n"
    "screen\n|＜ＰＣＴＡＬＫ＞\n"
    "library 1 フリーソフト\n"
    "data 3 QVX00003 98/03/01 B files/tool.lzh count=4 TOOL.LZH\n"
    "|圧縮ツールです。\n"
    "|作者：テスト\n"
    "data 5 QVX00002 98/02/27 T files/readme.txt README.TXT\n"
    "|説明書\n"
    "data 7 QVX00002 97/12/31 T files/readme.txt fail-after=0 BROKEN.TXT\n"
    "data 8 QVX00002 98/01/02 T files/readme.txt name=../EVIL.TXT EVIL.TXT\n"
    "data 9 QVX00002 98/01/03 T files/readme.txt name=/tmp/QVXEVIL.TXT ABS.TXT\n"
    "library 2 full 満杯\n"
    "library 3 ログ\n"
    "upload-end －アップロード中止－\n";

MakeAP ListLibraries()
{
    return [] { return new CLibListAP("PCTALK"); };
}

MakeAP EnterLibrary(const char* library)
{
    // The lambda runs later than this function, so it keeps its own CString instead of the
    // caller's pointer.
    const CString key = library;
    return [key] { return new CEnterLibAP("PCTALK", key); };
}

// Tests describe a run as a list of autopilot factories. StartLibraries must come first, then
// RunIn plays the list, and Expected builds the result vector that a run with the same library
// argument should give.
class LibraryAPTest : public ForumReadSession {
protected:
    LibraryAPTest()
    {
        // The autopilots and StoredDate both reach the dates through this list, so it has to exist
        // before a run starts.
        m_app.m_pDateList = std::make_unique<CDateList>();
        m_folder.MakeFolder("DOWNLOAD");
        // UPLOAD receives the autopilot's history files, while the lower-case uploads below is
        // where the simulated host puts what it receives. They are separate folders.
        m_folder.MakeFolder("UPLOAD");
        m_folder.MakeFolder("uploads");
        m_folder.MakeFolder("fixture/forums/files");
        // The forum data names these as files/..., relative to fixture/forums.
        m_folder.Write("fixture/forums/files/tool.lzh", kToolBytes);
        m_folder.Write("fixture/forums/files/readme.txt", kReadme);
    }
    void StartLibraries(CTavixOptions options = {})
    {
        // Options are taken by value, so a test may set others, such as congestionAt, and only the
        // upload folder is replaced here.
        options.uploadFolder = m_folder.Path("uploads");
        StartForum(kLibraryForum, options);
    }
    // Logs in, enters the forum, lists its libraries and, unless library is null, enters it; then ap.
    std::vector<int> RunIn(const char* library, std::vector<MakeAP> aps)
    {
        // The login is not in this list but still yields the first result. With a library entered,
        // index 0 is the login, 1 the forum, 2 the list, 3 the library and 4 the first autopilot
        // of the test.
        std::vector<MakeAP> steps = {EnterForum("PCTALK"), ListLibraries()};
        if (library)
            steps.push_back(EnterLibrary(library));
        for (MakeAP& ap : aps)
            steps.push_back(std::move(ap));
        return Run(std::move(steps));
    }
    std::vector<int> Expected(const char* library, std::vector<int> results) const
    {
        // One AP_DONE each for the login, the forum entry and the library list. Then come the
        // library entry, if any, the results under test and the closing kDone.
        std::vector<int> all = {AP_DONE, AP_DONE, AP_DONE};
        if (library)
            all.push_back(AP_DONE);
        all.insert(all.end(), results.begin(), results.end());
        all.push_back(CSequenceAP::kDone);
        return all;
    }
    // The host's record from the first line that begins with command on.
    std::string CommandsFrom(const char* command) const
    {
        const std::string record = Record();
        const size_t at = record.find(std::string("host: ") + command);
        // The text runs to the end of the record, so comparing it whole also proves that nothing
        // more was typed afterwards. When the command is missing, the marker makes the failure
        // message say which one.
        return at == std::string::npos ? "<no " + std::string(command) + ">" : record.substr(at);
    }
    std::string Capture() const { return WithoutCR(File("PCTALK/L01.NE$")); }
    CTime StoredDate(const char* library) const
    {
        // The entry is reached by pointer, and the tests also set a starting date through it. A
        // library with no date set gives CRoomDateData::EarliestDate().
        return m_app.m_pDateList->GetRoomDate("PCTALK", library)->m_Date;
    }
    std::vector<std::string> UploadHistories() const
    {
        // The set hands the names over in sorted order, so expected lists must be written in that
        // order too.
        const std::set<std::string> names = m_folder.Names("UPLOAD");
        return std::vector<std::string>(names.begin(), names.end());
    }
    // The day is read at each call; a test that compares names needs the upload and this call to
    // fall on the same day.
    static std::string Today6() { return std::string(FormatDate6(CTime::GetCurrentTime())); }
};

// The record openings "/)$CONTENT(" + five digits + 14 digits + CR LF.
std::vector<std::string> ContentStarts(const std::string& text)
{
    std::vector<std::string> found;
    const std::string prefix = "/)$CONTENT(";
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const size_t digits = at + prefix.size();
        // The size check comes first so that the 21 characters (19 digits, CR, LF) are there to
        // compare. The first non-digit must sit exactly at offset 19, which rejects a shorter run
        // of digits. The match returned includes CR LF, so its end is where the record's body
        // begins.
        if (text.size() >= digits + 21 && text.compare(digits + 19, 2, "\r\n") == 0 &&
            text.find_first_not_of("0123456789", digits) == digits + 19)
            found.push_back(text.substr(at, prefix.size() + 21));
    }
    return found;
}

std::string ListLine(const char* number, const char* id, const char* date, const char* size, const char* count,
                     const char* type, const char* name)
{
    // Number, size and count are right-aligned; id and date are cut or padded to 8. For "3",
    // "QVX00003", "98/03/01" the number fills columns 0-3, the id 6-13 and the date 15-22, with
    // the size field following directly.
    char line[256];
    std::snprintf(line, sizeof line, "%4s  %-8.8s %-8.8s%8s%5s %s %s", number, id, date, size, count, type, name);
    return line;
}

} // namespace

// ---- the commands ----

TEST(LibraryCommandTest, SearchAsksForTheDayBeforeTheDateAndCutsTheNumberToTwoDigits)
{
    // "DATE:>" leaves out the day it names, so asking from 980305 on needs 980304. The other rows
    // cross a month end (980301 gives 980228), a century (000101 gives 991231) and the lower
    // limit: 870102 still gives a date, 870101 does not. The library digits are sent as they
    // stand, so L3 and L03 differ.
    const struct {
        const char* library;
        const char* date;
        const char* command;
    } cases[] = {
        {"L3", "980305", "SEA LIB:3 DATE:>980304\r"},
        {"L03", "980301", "SEA LIB:03 DATE:>980228\r"},
        {"L123", "000101", "SEA LIB:12 DATE:>991231\r"},
        {"L3", "870101", "SEA LIB:3\r"}, // the day before lies before the first library date
        {"L3", "870102", "SEA LIB:3 DATE:>870101\r"},
        {"L3", "", "SEA LIB:3\r"},
        {"L3", "981340", "SEA LIB:3\r"}, // no date: as empty
        {"L3", "98030", "SEA LIB:3\r"},
        {"L3", "98x305", "SEA LIB:3\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CForumSeaAP::BuildCommand(c.library, c.date)), c.command) << c.library << " " << c.date;
}

TEST(LibraryCommandTest, ScanNeverAsksBeforeTheFirstLibraryDate)
{
    // Unlike the search, the scan sends the date itself, and an empty or invalid one becomes
    // 870101 rather than dropping the DATE part. Two-digit years from 80 up count as 19xx, so
    // 800102 is raised to the limit, while 79 counts as 2079 and passes unchanged.
    const struct {
        const char* date;
        const char* command;
    } cases[] = {
        {"980305", "SCA DATE:980305\r"}, {"870101", "SCA DATE:870101\r"}, {"861231", "SCA DATE:870101\r"},
        {"800102", "SCA DATE:870101\r"}, {"", "SCA DATE:870101\r"},       {"980230x", "SCA DATE:870101\r"},
        {"980000", "SCA DATE:870101\r"}, {"791231", "SCA DATE:791231\r"}, // 2079
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CForumScaAP::BuildCommand(c.date)), c.command) << c.date;
}

TEST(LibraryCommandTest, UploadSendsJpegAsJpgAndTheOtherTypesAsTheyAre)
{
    // Only the word in the command is shortened; callers keep passing "JPEG" as the type.
    EXPECT_EQ(std::string(CForumUpLoadAP::BuildCommand("JPEG")), "UPL TYPE:JPG PROT:BPL\r");
    for (const char* type : {"TXT", "BIN", "NAP"})
        EXPECT_EQ(std::string(CForumUpLoadAP::BuildCommand(type)), std::string("UPL TYPE:") + type + " PROT:BPL\r");
}

TEST(LibraryCommandTest, TitleLinesAreDatedOnlyByAValidDate)
{
    // A title line and a dated line are separate questions: month 13, day 32 or dashes lose the
    // date but the line is still a title. Number 0 is no title at all. The cut line has 22
    // characters, one short of a full date field, and the last line has a date but no leading
    // number.
    const struct {
        std::string line;
        bool titled;
        bool dated;
        const char* date;
    } cases[] = {
        {ListLine("3", "QVX00003", "98/03/01", "10", "4", "B", "TOOL.LZH"), true, true, "980301"},
        {ListLine("3", "QVX00003", "98/13/01", "10", "4", "B", "TOOL.LZH"), true, false, ""},
        {ListLine("3", "QVX00003", "98/00/01", "10", "4", "B", "TOOL.LZH"), true, false, ""},
        {ListLine("3", "QVX00003", "98/03/32", "10", "4", "B", "TOOL.LZH"), true, false, ""},
        {ListLine("3", "QVX00003", "98-03-01", "10", "4", "B", "TOOL.LZH"), true, false, ""},
        {ListLine("0", "QVX00003", "98/03/01", "10", "4", "B", "TOOL.LZH"), false, false, ""},
        {"   3  QVX00003 98/03/0", false, false, ""},
        {"データ名：TOOL.LZH 98/03/01 ....", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(bool(IsLibraryTitleLine(c.line.c_str())), c.titled);
        CTime date;
        // ASSERT rather than EXPECT, because date is only worth formatting when the call reported
        // the expected outcome.
        ASSERT_EQ(bool(ReadTitleLineDate(c.line.c_str(), date)), c.dated);
        if (c.dated) {
            EXPECT_EQ(std::string(FormatDate6(date)), c.date);
        }
    }
}

TEST(LibraryCommandTest, TheStartDateFloorsAtTheFirstLibraryDateForAnyGap)
{
    // The gap is counted in days back from the newest date: 9 days before 10 March is 1 March.
    // From 5 January 1987 ten days back is 26 December 1986 and is raised to the limit; from 11
    // January it lands exactly on 870101.
    const CTime newest(1998, 3, 10, 0, 0, 0);
    EXPECT_EQ(std::string(FormatDate6(LibraryStartDate(newest, 0))), "980310");
    EXPECT_EQ(std::string(FormatDate6(LibraryStartDate(newest, 9))), "980301");
    EXPECT_EQ(std::string(FormatDate6(LibraryStartDate(CTime(1987, 1, 5, 0, 0, 0), 10))), "870101");
    EXPECT_EQ(std::string(FormatDate6(LibraryStartDate(CTime(1987, 1, 11, 0, 0, 0), 10))), "870101");
    // A gap past the range of a signed 32-bit day count wrapped into the future.
    for (UINT gap : {4000000000u, 0xFFFFFFFFu, 0x80000000u, 2000000000u}) {
        // 2000000000 still fits a signed 32-bit number and 0x80000000 is the first that does not,
        // so both sides of that edge must reach the floor.
        EXPECT_EQ(std::string(FormatDate6(LibraryStartDate(newest, gap))), "870101") << gap;
    }
}

// ---- search and scan ----

// Every line but the echo and the "LIB" line is captured; the newest dated title moves the date
// list, never an older one.
TEST_F(LibraryAPTest, SearchCapturesTheListAtTheNumberPromptAndKeepsTheNewestDate)
{
    StartLibraries();
    // The starting date lies between item 7 (97/12/31) and item 3 (98/03/01), so the stored date
    // has to move forward to item 3's.
    m_app.m_pDateList->GetRoomDate("PCTALK", "L01")->m_Date = CTime(1998, 1, 1, 0, 0, 0);

    // No library is entered: the search names the library in its command and runs from the forum.
    const auto results = RunIn(nullptr, {[] { return new CForumSeaAP("PCTALK", "L01", ""); }});

    ASSERT_EQ(results, Expected(nullptr, {AP_DONE})) << Record();
    EXPECT_EQ(CommandsFrom("SEA"), "host: SEA LIB:01\n");
    const std::string capture = Capture();
    ASSERT_EQ(RecordStarts(File("PCTALK/L01.NE$"), "/)$TITLE(").size(), 1u);
    // The text after the first newline is compared, which skips the record's opening line. Item 7
    // appears because no date was given to the search.
    EXPECT_EQ(capture.substr(capture.find('\n') + 1),
              ListLine("3", "QVX00003", "98/03/01", "3017", "4", "B", "TOOL.LZH") + "\n" +
                  ListLine("5", "QVX00002", "98/02/27", "8", "0", "T", "README.TXT") + "\n" +
                  ListLine("7", "QVX00002", "97/12/31", "8", "0", "T", "BROKEN.TXT") + "\n" +
                  ListLine("8", "QVX00002", "98/01/02", "8", "0", "T", "EVIL.TXT") + "\n" +
                  ListLine("9", "QVX00002", "98/01/03", "8", "0", "T", "ABS.TXT") + "\n");
    EXPECT_EQ(StoredDate("L01"), CTime(1998, 3, 1, 0, 0, 0));
    EXPECT_TRUE(Done("PCTALK", "L01"));
    EXPECT_TRUE(Walked("PCTALK", "L01"));
}

TEST_F(LibraryAPTest, SearchWithADateAsksForTheDayBeforeAndAnOlderTitleNeverLowersTheDate)
{
    StartLibraries();
    // This is later than every title in the library, so a hit must leave it alone.
    m_app.m_pDateList->GetRoomDate("PCTALK", "L01")->m_Date = CTime(1998, 6, 1, 0, 0, 0);

    const auto results = RunIn(nullptr, {[] { return new CForumSeaAP("PCTALK", "L01", "980301"); }});

    ASSERT_EQ(results, Expected(nullptr, {AP_DONE})) << Record();
    EXPECT_EQ(CommandsFrom("SEA"), "host: SEA LIB:01 DATE:>980228\n");
    EXPECT_NE(Capture().find("TOOL.LZH"), std::string::npos);
    // Item 5 is dated 98/02/27, before the day asked for, and so the host leaves it out.
    EXPECT_EQ(Capture().find("README.TXT"), std::string::npos);
    EXPECT_EQ(StoredDate("L01"), CTime(1998, 6, 1, 0, 0, 0));
}

// Nothing found still leaves an empty record, and neither a done item nor a date.
TEST_F(LibraryAPTest, SearchThatFindsNothingLeavesAnEmptyRecord)
{
    StartLibraries();

    const auto results = RunIn(nullptr, {[] { return new CForumSeaAP("PCTALK", "L03", ""); }});

    ASSERT_EQ(results, Expected(nullptr, {AP_DONE})) << Record();
    const std::string capture = WithoutCR(File("PCTALK/L03.NE$"));
    ASSERT_EQ(RecordStarts(File("PCTALK/L03.NE$"), "/)$TITLE(").size(), 1u);
    // The host's notice is captured as received: only "LIB" lines are passed over.
    EXPECT_EQ(capture.substr(capture.find('\n') + 1), "－該当するデータはありません－\n");
    // The notice itself counts as a captured line, which is enough for the done item. The scan
    // below differs: it captures title lines only, so finding nothing gives no done item there.
    EXPECT_TRUE(Done("PCTALK", "L03")) << "a line was written";
    // The notice is not a title line and carries no date, so the entry stays at its default.
    EXPECT_EQ(StoredDate("L03"), CRoomDateData::EarliestDate());
}

TEST_F(LibraryAPTest, ScanAnswersTheQuestionCapturesOnlyTitleLinesAndLeavesAtLibPrompt)
{
    StartLibraries();

    const auto results = RunIn("L01", {[] { return new CForumScaAP("PCTALK", "L01", "980101"); }});

    ASSERT_EQ(results, Expected("L01", {AP_DONE})) << Record();
    // The empty line answers the question after the command, and "E" leaves the list for "LIB>".
    // The date is sent unshifted and includes its own day; item 7, one day earlier, is missing
    // from the capture.
    EXPECT_EQ(CommandsFrom("SCA"), "host: SCA DATE:980101\nhost: \nhost: E\n");
    const std::string capture = Capture();
    EXPECT_EQ(capture.substr(capture.find('\n') + 1),
              ListLine("3", "QVX00003", "98/03/01", "3017", "4", "B", "TOOL.LZH") + "\n" +
                  ListLine("5", "QVX00002", "98/02/27", "8", "0", "T", "README.TXT") + "\n" +
                  ListLine("8", "QVX00002", "98/01/02", "8", "0", "T", "EVIL.TXT") + "\n" +
                  ListLine("9", "QVX00002", "98/01/03", "8", "0", "T", "ABS.TXT") + "\n");
    EXPECT_EQ(StoredDate("L01"), CTime(1998, 3, 1, 0, 0, 0));
    EXPECT_TRUE(Done("PCTALK", "L01"));
    EXPECT_TRUE(Walked("PCTALK", "L01"));
}

// "LIB>" before any "＞": nothing found, no done item.
TEST_F(LibraryAPTest, ScanThatMeetsLibPromptFirstRecordsNoDoneItem)
{
    StartLibraries();

    const auto results = RunIn("L03", {[] { return new CForumScaAP("PCTALK", "L03", ""); }});

    ASSERT_EQ(results, Expected("L03", {AP_DONE})) << Record();
    // No "E" follows, since the host is already back at "LIB>".
    EXPECT_EQ(CommandsFrom("SCA"), "host: SCA DATE:870101\nhost: \n");
    EXPECT_FALSE(Done("PCTALK", "L03"));
    // The library counts as walked even though nothing was found, and the record's opening line is
    // written as well.
    EXPECT_TRUE(Walked("PCTALK", "L03"));
    EXPECT_EQ(RecordStarts(File("PCTALK/L03.NE$"), "/)$TITLE(").size(), 1u);
}

TEST_F(LibraryAPTest, CongestionAfterTheScanAbortsWith10210)
{
    CTavixOptions options;
    options.congestionAt = "SCA";
    StartLibraries(options);

    const auto results = RunIn("L01", {[] { return new CForumScaAP("PCTALK", "L01", "980101"); }});

    // Index 4 is the scan, after login, forum, list and library entry; the size check guards that
    // access.
    ASSERT_GE(results.size(), 5u) << Record();
    // The congestion hangs up: the run may end with the scan's failure or before it.
    EXPECT_TRUE(results[4] == AP_FAILED || results[4] == kAborted) << results[4];
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
    EXPECT_FALSE(Done("PCTALK", "L01"));
}

// ---- descriptions and downloads ----

// 3,5-7 with 6 missing: four "DOW" commands, each after the "LIB>" of the one before, every one
// answered "E"; the missing one logged with 10232.
TEST_F(LibraryAPTest, DescriptionsOfARangeListAreReadOneByOne)
{
    StartLibraries();

    const auto results = RunIn("L01", {[] { return new CForumDownLoadAP("PCTALK", "L01", "3,5-7"); }});

    ASSERT_EQ(results, Expected("L01", {AP_DONE})) << Record();
    // Without a file path the question after a description is answered "E", which declines the
    // file. Number 6 has no description and so no question, and the next command follows at once.
    EXPECT_EQ(CommandsFrom("DOW"), "host: DOW 3 PROT:BPL\nhost: E\nhost: DOW 5 PROT:BPL\nhost: E\n"
                                   "host: DOW 6 PROT:BPL\nhost: DOW 7 PROT:BPL\nhost: E\n");
    const std::string file = File("PCTALK/L01.NE$");
    const auto starts = ContentStarts(file);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].substr(0, 16), "/)$CONTENT(00003");
    EXPECT_EQ(starts[1].substr(0, 16), "/)$CONTENT(00005");
    EXPECT_EQ(starts[2].substr(0, 16), "/)$CONTENT(00007");
    // The opening found by ContentStarts includes its line end, so the slice up to the next
    // opening is exactly one body. It holds the header fields and description but not the question
    // line.
    const size_t first = file.find(starts[0]) + starts[0].size();
    EXPECT_EQ(file.substr(first, file.find(starts[1]) - first),
              "データ名：TOOL.LZH\r\n　　　ID：QVX00003\r\n登録日付：98/03/01\r\n　　属性：バイナリ\r\n"
              "　バイト：3017\r\n　　参照：4\r\n圧縮ツールです。\r\n作者：テスト\r\n");
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("アーティクルが読み取れません。"), std::string::npos) << log;
    EXPECT_NE(log.find("－該当するデータはありません－"), std::string::npos) << log;
    EXPECT_EQ(CountOf(log, "アーティクルが読み取れません。"), 1u);
    // A missing number is logged but fails neither the run nor the done item.
    EXPECT_TRUE(Done("PCTALK", "L01"));
}

TEST_F(LibraryAPTest, DownloadArrivesByteForByteUnderTheNameTyped)
{
    StartLibraries();
    const CString path = m_folder.Path("DOWNLOAD/TOOL.LZH").c_str();

    const auto results = RunIn("L01", {[path] { return new CForumDownLoadAP("PCTALK", "L01", "3", path); }});

    ASSERT_EQ(results, Expected("L01", {AP_DONE})) << Record();
    // With a path the question is answered "1" and the path is then typed as the file name, where
    // the test above answers "E".
    EXPECT_EQ(CommandsFrom("DOW"), "host: DOW 3 PROT:BPL\nhost: 1\nhost: " + std::string(path) + "\n");
    ASSERT_TRUE(m_folder.Exists("DOWNLOAD/TOOL.LZH"));
    // Compared inside EXPECT_TRUE, so a mismatch does not print 3017 bytes of binary data.
    EXPECT_TRUE(m_folder.Read("DOWNLOAD/TOOL.LZH") == kToolBytes);
    EXPECT_EQ(ContentStarts(File("PCTALK/L01.NE$")).size(), 1u);
    EXPECT_EQ(CountOf(ErrorLogText(), "ダウンロードに失敗しました。"), 0u);
}

// A failed transfer logs 10215 and ends with -1, and the later numbers are still fetched; host
// names with a path never reach the disk outside DOWNLOAD.
TEST_F(LibraryAPTest, FailedAndHostileNamedDownloadsFailAndWriteNothingOutsideDownload)
{
    StartLibraries();
    // All four numbers share this path, and the good one comes last, so the file's content shows
    // that the failures before it did not stop the list.
    const CString path = m_folder.Path("DOWNLOAD/GOT.TXT").c_str();

    const auto results = RunIn("L01", {[path] { return new CForumDownLoadAP("PCTALK", "L01", "7-9,5", path); }});

    ASSERT_EQ(results, Expected("L01", {AP_FAILED})) << Record();
    EXPECT_EQ(CountOf(CommandsFrom("DOW"), "PROT:BPL"), 4u);
    EXPECT_NE(CommandsFrom("DOW").find("host: DOW 5 PROT:BPL\nhost: 1\n"), std::string::npos);
    // 7 breaks off at its first byte, 8 offers a name with "../" and 9 an absolute one.
    EXPECT_EQ(CountOf(ErrorLogText(), "ダウンロードに失敗しました。"), 3u) << ErrorLogText();
    // The last one, 5, went through under the name typed.
    EXPECT_EQ(File("DOWNLOAD/GOT.TXT"), kReadme);
    // From DOWNLOAD, "../EVIL.TXT" would land here; from the data folder's root it would land one
    // level higher, which the next check covers.
    EXPECT_FALSE(m_folder.Exists("EVIL.TXT"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_folder.Root()).parent_path() / "EVIL.TXT"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/QVXEVIL.TXT"));
    // The exact set also rules out partial files left behind by the failed transfers.
    EXPECT_EQ(m_folder.Names("DOWNLOAD"), std::set<std::string>{"GOT.TXT"});
}

// A range that ends at the last 16-bit number ends after it instead of wrapping to 0.
TEST_F(LibraryAPTest, RangeEndingAtTheLastSixteenBitNumberEnds)
{
    StartLibraries();

    const auto results =
        RunIn("L01", {[] { return new CForumDownLoadAP("PCTALK", "L01", "65534-65535"); }});

    ASSERT_EQ(results, Expected("L01", {AP_DONE})) << Record();
    // Both numbers are missing from the library, so no "E" is typed. A counter that wrapped would
    // show up as a further "DOW 0".
    EXPECT_EQ(CommandsFrom("DOW"), "host: DOW 65534 PROT:BPL\nhost: DOW 65535 PROT:BPL\n");
}

// ---- uploads ----

class LibraryUploadTest : public LibraryAPTest {
protected:
    LibraryUploadTest()
    {
        m_folder.Write("send.bin", kToolBytes);
        // Two lines, matching the "2行" in the host's summary and the two description lines typed
        // before "/POST".
        m_folder.Write("desc.txt", "一行目の説明\r\n二行目\r\n");
    }
    MakeAP Upload(const char* library, const char* type, const CString& keywords)
    {
        const CString file = m_folder.Path("send.bin").c_str(), description = m_folder.Path("desc.txt").c_str();
        const CString key = library;
        // Everything is captured by copy, but type is copied only as a pointer, so callers must
        // pass text that outlives the run, such as a literal.
        return [=] { return new CForumUpLoadAP("PCTALK", key, "MYDATA.BIN", file, type, keywords, description); };
    }
    std::string RunInLibrary(const char* library, std::vector<MakeAP> aps)
    {
        const auto results = RunIn(library, std::move(aps));
        std::string text;
        for (int r : results)
            text += std::to_string(r) + " ";
        // The results become one string, for example "0 0 0 0 0 77 ": login, forum, list, library,
        // one upload, then kDone. A failure shows as -1.
        return text;
    }
};

// With 1, 3 and 5 keywords: each keyword confirmed with "1", an empty answer after fewer than five.
TEST_F(LibraryUploadTest, KeywordsAreAnsweredAndConfirmedThenTheDescriptionAndTheFile)
{
    const struct {
        CString keywords;
        const char* answers;
    } cases[] = {
        {FormatCsvFields5("ツール", "", "", "", ""), "host: ツール\nhost: 1\nhost: \n"},
        {FormatCsvFields5("a", "b", "c", "", ""), "host: a\nhost: 1\nhost: b\nhost: 1\nhost: c\nhost: 1\nhost: \n"},
        {FormatCsvFields5("a", "b", "c", "d", "e"),
         "host: a\nhost: 1\nhost: b\nhost: 1\nhost: c\nhost: 1\nhost: d\nhost: 1\nhost: e\nhost: 1\n"},
    };
    StartLibraries();
    std::vector<MakeAP> aps;
    for (const auto& c : cases)
        aps.push_back(Upload("L01", "JPEG", c.keywords));

    ASSERT_EQ(RunInLibrary("L01", std::move(aps)), "0 0 0 0 0 0 0 77 ") << Record();

    std::string record;
    // Drops the host's "upload: " lines so that only typed lines remain. The step forward relies
    // on every record line ending in a newline.
    for (size_t at = 0, end; at < CommandsFrom("UPL").size(); at = end + 1) {
        const std::string all = CommandsFrom("UPL");
        end = all.find('\n', at);
        if (all.compare(at, 8, "upload: ") != 0)
            record += all.substr(at, end - at + 1);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        const std::string expected = std::string("host: UPL TYPE:JPG PROT:BPL\nhost: MYDATA.BIN\nhost: 1\n") +
                                     c.answers + "host: 一行目の説明\nhost: 二行目\nhost: /POST\nhost: 1\nhost: " +
                                     m_folder.Path("send.bin") + "\n";
        // Each upload's part is cut off the front before the next is compared. ASSERT stops at the
        // first mismatch, because everything after it would be out of step.
        ASSERT_EQ(record.substr(0, expected.size()), expected);
        record = record.substr(expected.size());
    }
    EXPECT_EQ(m_folder.Read("uploads/MYDATA.BIN"), kToolBytes);
    // Three uploads of a day: 00, 01, 02.
    const std::string day = Today6();
    EXPECT_EQ(UploadHistories(), (std::vector<std::string>{day + "00.LUP", day + "01.LUP", day + "02.LUP"}));
    const std::string history = m_folder.Read("UPLOAD/" + day + "00.LUP");
    // The history starts at the summary shown after "/POST", not at the earlier questions, and
    // ends with the line that gives the new number.
    EXPECT_EQ(history, "データ名：MYDATA.BIN\r\n　　属性：JPEG\r\nキーワード：ツール\r\n　　説明：2行\r\n"
                       "項目 (1:OK  2:NG  E:終了)\r\n登録を受け付けました\r\nファイル名を入力してください\r\n：" +
                           m_folder.Path("send.bin") +
                           "\r\nファイルを受信しました\r\n－アップロード終了－\r\nデータ番号 10 で登録しました\r\n");
}

TEST_F(LibraryUploadTest, ASecondUploadOfTheDayTakesTheNextHistoryName)
{
    const std::string day = Today6();
    m_folder.Write("UPLOAD/" + day + "00.LUP", "earlier\r\n");
    // Another day's 01 must not count as taken: today's upload still gets 01.
    m_folder.Write("UPLOAD/870101" "01.LUP", "another day\r\n");
    StartLibraries();

    ASSERT_EQ(RunInLibrary("L01", {Upload("L01", "BIN", FormatCsvFields5("k", "", "", "", ""))}), "0 0 0 0 0 77 ")
        << Record();

    // The 28 characters are exactly the command line with its newline.
    EXPECT_EQ(CommandsFrom("UPL").substr(0, 28), "host: UPL TYPE:BIN PROT:BPL\n");
    // The sorted order expected here needs today's two-digit year to be below 87.
    EXPECT_EQ(UploadHistories(), (std::vector<std::string>{day + "00.LUP", day + "01.LUP", "87010101.LUP"}));
    EXPECT_EQ(m_folder.Read("UPLOAD/" + day + "00.LUP"), "earlier\r\n");
}

// A full library and a transfer ending with another line: 10216 with the line, -1 after "LIB>",
// the history file gone.
TEST_F(LibraryUploadTest, FullLibraryAndWrongEndLineFailAndDeleteTheHistory)
{
    StartLibraries();

    // A failed upload does not end the sequence: after the first -1 the next library is entered
    // (0) and its upload runs and fails in turn.
    ASSERT_EQ(RunInLibrary("L02", {Upload("L02", "TXT", FormatCsvFields5("k", "", "", "", "")),
                                    EnterLibrary("L03"), Upload("L03", "NAP", FormatCsvFields5("k", "", "", "", ""))}),
              "0 0 0 0 -1 0 -1 77 ")
        << Record();

    // The full library is left at once: the next line typed is the next library's entry.
    EXPECT_EQ(CommandsFrom("UPL TYPE:TXT").substr(0, 40), "host: UPL TYPE:TXT PROT:BPL\nhost: LX 03\n");
    const std::string log = ErrorLogText();
    EXPECT_EQ(CountOf(log, "アップロードに失敗しました。"), 2u) << log;
    EXPECT_NE(log.find("◆データ件数が最大のためアップロード出来ません◆"), std::string::npos) << log;
    EXPECT_NE(log.find("－アップロード中止－"), std::string::npos) << log;
    EXPECT_TRUE(UploadHistories().empty());
}

TEST_F(LibraryUploadTest, CongestionBeforeTheFirstQuestionAbortsAndLeavesTheHistory)
{
    CTavixOptions options;
    options.congestionAt = "UPL";
    StartLibraries(options);

    const std::string results = RunInLibrary("L01", {Upload("L01", "BIN", FormatCsvFields5("k", "", "", "", ""))});

    // The fifth result is either the upload's own -1 or 98, the value for an aborted run,
    // depending on when the hang-up is noticed.
    EXPECT_TRUE(results.substr(0, 10) == "0 0 0 0 -1" || results.substr(0, 10) == "0 0 0 0 98") << Record();
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
    // The history file is created before the command is sent, so it already exists when the
    // congestion strikes. An abort leaves it, whereas the failures in the test above delete it.
    EXPECT_EQ(UploadHistories(), std::vector<std::string>{Today6() + "00.LUP"});
}
