/*
 * Simulates a bulletin board as a state machine driven by typed lines. TakeBoardLine builds a
 * CHostBoard from fixture lines; Enter then keeps a pointer to that board, so messages registered
 * in the dialogue are added to the caller's own object. TakeLine dispatches on m_step, and the
 * handlers print their answer and set the step that interprets the next line. Composing gathers
 * m_draft through the text, key and period questions until Store, while listing and reading walk
 * m_listed and m_reads with a position kept between lines.
 */
#include "hostsim/BoardHost.h"

#include "hostsim/HostRecord.h"
#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"
#include "platform/base/FormatArgs.h"

#include <ctime>

namespace {

constexpr const char* kBoardPrompt = "BBS>";
constexpr const char* kQuestion = "：";
constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";
constexpr size_t kPageLines = 10;

// "YY/MM/DD" as "YYMMDD", years below 80 after 2000, so the two compare as text.
std::string SortableDate(const std::string& date)
{
    // "26/01/05" becomes "260105" and then "20260105", while "95/12/31" becomes "19951231", so the
    // century sorts correctly.
    const std::string digits = date.substr(0, 2) + date.substr(3, 2) + date.substr(6, 2);
    return (digits < "80" ? "20" : "19") + digits;
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    // tm_year counts from 1900, so 2026 is 126 and the remainder gives "26".
    return FormatToStdString("%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
}

// The value after "NAME:" among the words of a listing command; empty when not given.
std::string Option(const std::string& line, const std::string& name)
{
    // Only the option's name is matched without regard to case, and name must be given in upper
    // case. The value comes back as typed: "sca id:abc" yields "abc" for "ID:". The first matching
    // word wins.
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (AsciiUpper(word.substr(0, name.size())) == name)
            return word.substr(name.size());
    return std::string();
}

// A forum's board hands these back to its forum, which takes them as at "FORUM>".
bool IsForumCommand(const std::string& verb)
{
    for (const char* command : {"MES", "LIB", "ANN", "RX", "LX", "OPT", "BUL", "MRE"})
        if (verb == command)
            return true;
    return false;
}

bool IsNumberList(const std::string& line)
{
    // Only a leading comma is refused here. "3,,5" and "3," pass, and Read skips their empty
    // items.
    return !line.empty() && line.find_first_not_of("0123456789,") == std::string::npos && line[0] != ',';
}

} // namespace

bool TakeBoardLine(const std::string& keyword, std::istringstream& words, CHostBoard& board,
                   std::vector<std::string>*& text, std::string& problem)
{
    text = nullptr;
    if (keyword == "board") {
        board.bExists = true;
        for (std::string word; words >> word;) {
            if (word != "refuse-post") {
                problem = "\"board\" takes only \"refuse-post\"";
                return true;
            }
            board.bRefusePost = true;
        }
        return true;
    }
    if (keyword == "board-guide" || keyword == "board-keys") {
        text = keyword == "board-guide" ? &board.guide : &board.keyMenu;
        return true;
    }
    if (keyword != "posting")
        return false;
    CBoardPosting posting;
    std::string number;
    // The digit and length tests keep std::stoul below from throwing: the largest number it can
    // meet is 99999, which also fits the five columns of TitleLine.
    if (!(words >> number >> posting.id >> posting.date) || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 5 || !IsDate(posting.date)) {
        problem = "a posting is \"posting NUMBER ID YY/MM/DD [key=KEY] TITLE\"";
        return true;
    }
    posting.number = unsigned(std::stoul(number));
    // Highest() reads only the last posting, so numbers must rise strictly for it to be right and
    // for List to run newest first.
    if (posting.number == 0 || posting.number <= board.Highest()) {
        problem = "posting numbers rise from 1";
        return true;
    }
    posting.id = Utf8ToCp932(posting.id);
    posting.title = RestOfLine(words);
    // With "key=AB My title" the blank is at 6, so the key is the two bytes from 4 and the title
    // starts at 7. Without a blank everything after "key=" is the key and the title is empty. The
    // key must be taken before the title is overwritten.
    if (posting.title.compare(0, 4, "key=") == 0) {
        const size_t blank = posting.title.find(' ');
        posting.key = posting.title.substr(4, blank == std::string::npos ? std::string::npos : blank - 4);
        posting.title = blank == std::string::npos ? std::string() : posting.title.substr(blank + 1);
    }
    board.postings.push_back(posting);
    // Points into the stored copy, not the local posting. Adding another posting may move the
    // vector's elements, so the pointer is good only until the next "posting" line, which supplies
    // a new one.
    text = &board.postings.back().lines;
    return true;
}

std::string CBoardHost::TitleLine(const CBoardPosting& posting)
{
    // The ID is padded or cut to exactly eight bytes, which keeps the date, time and title in
    // their fixed columns whatever its length.
    return FormatToStdString("%5u %-8.8s  %s 10:00   ", posting.number, posting.id.c_str(),
                             posting.date.substr(3).c_str()) +
           posting.title;
}

void CBoardHost::Record(const std::string& text)
{
    if (m_session.Record())
        m_session.Record()->Write("board", m_name + " " + text);
}

// The board is held by pointer and written to by Store, so it must outlive the session in it.
void CBoardHost::Enter(CHostBoard& board, const std::string& name, bool forumBoard)
{
    m_bForumBoard = forumBoard;
    m_pBoard = &board;
    m_name = name;
    for (const std::string& line : board.guide)
        m_session.Line(line);
    Prompt();
}

void CBoardHost::Prompt()
{
    m_step = sBoard;
    m_session.Prompt("", kBoardPrompt);
}

bool CBoardHost::TakeLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    verb = AsciiUpper(verb);
    // These words leave the board from any step, dropping an unfinished draft, except while a
    // message is typed, where "GO" is ordinary text.
    if (m_step != sText && (verb == "GO" || verb == "BBS" || verb == "LOG" || verb == "BYE" || verb == "MYFORUM" ||
                            verb == "MAIL")) {
        m_step = sIdle;
        return false;
    }
    switch (m_step) {
    case sBoard:
        // Forum commands are handed back only at this prompt; at the later questions the same word
        // is taken as an answer.
        if (verb == "E" || (m_bForumBoard && IsForumCommand(verb))) {
            m_step = sIdle;
            return false;
        }
        Board(line);
        return true;
    case sText:
        TakeText(line);
        return true;
    case sFirst:
        First(line);
        return true;
    case sKey:
        Key(line);
        return true;
    case sOtherKey:
        m_draft.key = line;
        m_session.Line("掲示期間 (1:１週間  2:１ヶ月)");
        m_step = sPeriod;
        m_session.Prompt("", kQuestion);
        return true;
    // Any answer moves on to the last question; the period is not kept in the draft.
    case sPeriod:
        m_session.Line("登録 (1:する  2:しない)");
        m_step = sPublish;
        m_session.Prompt("", kQuestion);
        return true;
    // Here "1" registers and anything else cancels, the reverse of First, where "2" goes on.
    case sPublish:
    case sPlainLast:
        if (line == "1")
            Store();
        else {
            m_session.Line("登録を中止しました");
            Record("cancelled");
        }
        Prompt();
        return true;
    // Any line that does not leave the board turns the page.
    case sPage:
        ListPage();
        return true;
    case sNumber:
        if (verb == "E")
            Prompt();
        else if (!Read(line)) {
            m_session.Line(kBadCommand);
            m_session.Prompt("", "＞");
        }
        return true;
    case sNext:
        if (verb == "E") {
            m_step = sNumber;
            m_session.Prompt("", "＞");
        } else
            ShowNext();
        return true;
    default:
        return false;
    }
}

void CBoardHost::Board(const std::string& line)
{
    const std::string verb = AsciiUpper(line.substr(0, line.find(' ')));
    if (verb == "COM")
        Compose();
    else if (verb == "REA" && line.size() == 3)
        List("", "");
    else if (verb == "SCA")
        List(Option(line, "ID:"), Option(line, "DATE:"));
    else if (!Read(line)) {
        m_session.Line(kBadCommand);
        Prompt();
    }
}

void CBoardHost::Compose()
{
    if (m_pBoard->bRefusePost) {
        m_session.Line("◆この掲示板には登録できません◆");
        Prompt();
        return;
    }
    // A fresh draft keeps the title, lines and key of a cancelled message out of this one. Key
    // relies on it, since it takes an empty key to mean that no menu entry matched.
    m_draft = CBoardPosting();
    m_draft.id = m_session.LoggedInId();
    m_draft.date = Today();
    m_session.Line("メッセージを入力してください（/E:終了）");
    m_step = sText;
}

// The first line typed is the title.
void CBoardHost::TakeText(const std::string& line)
{
    if (AsciiUpper(line) != "/E") {
        // Empty lines typed first leave both fields empty, so the title is really the first
        // non-empty line. After it, empty lines are kept as text.
        if (m_draft.title.empty() && m_draft.lines.empty())
            m_draft.title = line;
        else
            m_draft.lines.push_back(line);
        return;
    }
    m_session.Line("1:中止  2:登録");
    m_step = sFirst;
    m_session.Prompt("", kQuestion);
}

void CBoardHost::First(const std::string& line)
{
    if (line != "2") {
        m_session.Line("登録を中止しました");
        Record("cancelled");
        Prompt();
        return;
    }
    // A board without a key menu skips both the key and the period question and goes to one final
    // confirmation.
    if (m_pBoard->keyMenu.empty()) {
        m_session.Line("登録します (1:登録  2:中止)");
        m_step = sPlainLast;
        m_session.Prompt("", kQuestion);
        return;
    }
    m_session.Line("検索キーの選択");
    for (const std::string& menuLine : m_pBoard->keyMenu)
        m_session.Line(menuLine);
    m_step = sKey;
    m_session.Prompt("", kQuestion);
}

// A key's number from the menu, or "0" and the key typed.
void CBoardHost::Key(const std::string& line)
{
    if (line == "0") {
        m_session.Line("検索キーを入力してください");
        m_step = sOtherKey;
        m_session.Prompt("", kQuestion);
        return;
    }
    // With the menu line "1:ABC  2:DEF", answer "1" matches at 0 and takes the text from 2 up to
    // the double blank at 5, "ABC". A match must start the line or follow a blank, so "1:" is not
    // found inside "11:". The search does not stop at a hit, so a later duplicate replaces an
    // earlier one.
    const std::string wanted = line + ":";
    for (const std::string& menuLine : m_pBoard->keyMenu) {
        for (size_t at = menuLine.find(wanted); at != std::string::npos; at = menuLine.find(wanted, at + 1)) {
            if (at > 0 && menuLine[at - 1] != ' ')
                continue;
            const size_t start = at + wanted.size();
            const size_t end = menuLine.find("  ", start);
            m_draft.key = menuLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
    }
    // Nothing matched: the step stays sKey and the question is put again.
    if (m_draft.key.empty()) {
        m_session.Line(kBadCommand);
        m_session.Prompt("", kQuestion);
        return;
    }
    m_session.Line("掲示期間 (1:１週間  2:１ヶ月)");
    m_step = sPeriod;
    m_session.Prompt("", kQuestion);
}

void CBoardHost::Store()
{
    // One above the highest keeps the postings ascending; an empty board starts at 1.
    m_draft.number = m_pBoard->Highest() + 1;
    // This may move the postings m_reads points to. Those pointers are followed only through
    // ShowNext, and after composing that is reached again only once Read has refilled the list.
    m_pBoard->postings.push_back(m_draft);
    m_session.Line(FormatToStdString("メッセージ番号 %u で登録しました", m_draft.number));
    // Each text line counts one extra byte for its line end, the title none: a title of 5 bytes
    // with lines of 3 and 4 gives 5 + 4 + 5 = 14.
    size_t bytes = m_draft.title.size();
    for (const std::string& text : m_draft.lines)
        bytes += text.size() + 1;
    Record(FormatToStdString("posted %u key=", m_draft.number) + m_draft.key + " title=" + m_draft.title +
           FormatToStdString(" lines %u bytes %u", unsigned(m_draft.lines.size()), unsigned(bytes)));
}

// Newest first; a date "yymmdd" keeps the postings of that day and later.
void CBoardHost::List(const std::string& filterId, const std::string& fromDate)
{
    m_listed.clear();
    // "260105" becomes "20260105", the form SortableDate returns. A value that is not six
    // characters long sets no date limit.
    const std::string from = fromDate.size() == 6 ? (fromDate < "80" ? "20" : "19") + fromDate : std::string();
    for (auto it = m_pBoard->postings.rbegin(); it != m_pBoard->postings.rend(); ++it) {
        if (!filterId.empty() && it->id != filterId)
            continue;
        if (!from.empty() && SortableDate(it->date) < from)
            continue;
        m_listed.push_back(TitleLine(*it));
    }
    if (m_listed.empty()) {
        m_session.Line("－該当するメッセージはありません－");
        Prompt();
        return;
    }
    m_session.Line("番号  ＩＤ        日付  時刻    タイトル");
    m_nNextListed = 0;
    ListPage();
}

void CBoardHost::ListPage()
{
    // Continues where the previous page stopped: 23 titles come as 10, 10 and 3. With exactly 10
    // the index has reached the end, so the number prompt follows at once without an empty page.
    for (size_t shown = 0; shown < kPageLines && m_nNextListed < m_listed.size(); ++shown)
        m_session.Line(m_listed[m_nNextListed++]);
    if (m_nNextListed < m_listed.size()) {
        m_step = sPage;
        m_session.Prompt("", kQuestion);
        return;
    }
    m_step = sNumber;
    m_session.Prompt("", "＞");
}

bool CBoardHost::Read(const std::string& line)
{
    // False means only that the line is no number list. Unknown numbers are answered here and
    // return true, so the caller adds no second message.
    if (!IsNumberList(line))
        return false;
    m_reads.clear();
    std::istringstream numbers(line);
    for (std::string item; std::getline(numbers, item, ',');) {
        // Skips the gaps of "3,,5" and anything over five digits, which keeps std::stoul in range.
        if (item.empty() || item.size() > 5)
            continue;
        const unsigned number = unsigned(std::stoul(item));
        // Messages are queued in the order typed, so "3,1,3" shows number 3 twice.
        for (const CBoardPosting& posting : m_pBoard->postings)
            if (posting.number == number)
                m_reads.push_back(&posting);
    }
    if (m_reads.empty()) {
        m_session.Line("◆指定されたメッセージはありません◆");
        m_step = sNumber;
        m_session.Prompt("", "＞");
        return true;
    }
    m_nNextRead = 0;
    ShowNext();
    return true;
}

void CBoardHost::ShowNext()
{
    // Needs an unread entry in m_reads. Read calls this only with a non-empty list, and sNext is
    // set only while another message remains.
    const CBoardPosting& posting = *m_reads[m_nNextRead++];
    m_session.Line(TitleLine(posting));
    for (const std::string& text : posting.lines)
        m_session.Line(text);
    Record(FormatToStdString("read %u", posting.number));
    const bool last = m_nNextRead >= m_reads.size();
    m_step = last ? sNumber : sNext;
    m_session.Prompt("", last ? "＞" : "next>");
}
