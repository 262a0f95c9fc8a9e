/*
 * Plays a forum's announcement board as a state machine fed one line at a time. Command opens the
 * board, and from then on TakeLine passes each line to the code for the current m_step, which
 * writes through the session and leaves m_step saying what the next line will answer. m_texts
 * holds pointers into the forum's announcement list, so that list must not change while texts wait
 * to be shown.
 */
#include "hostsim/AnnouncementHost.h"

#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/FormatArgs.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";
constexpr size_t kPageLines = 10;

// At most three digits pass, so stoul can neither throw nor overflow. An empty text, a sign or a
// blank fails; "007" reads as 7.
bool ReadNumber(const std::string& text, unsigned& value)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = unsigned(std::stoul(text));
    return true;
}

// "3,5-7" as the numbers in order; FALSE on anything else.
bool ReadRanges(const std::string& text, std::vector<unsigned>& numbers)
{
    size_t at = 0;
    // The <= lets an empty item at the end be read and refused: "3," has size 2, at becomes 2
    // after the comma, and the item "" fails in ReadNumber. An empty line fails the same way.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t dash = item.find('-');
        unsigned first = 0, last = 0;
        // Without a dash the first substr is the whole item, and last is read from it too, so "3"
        // is the range 3 to 3. "7-5", "5-" and "1-2-3" fail.
        if (!ReadNumber(item.substr(0, dash), first) ||
            !ReadNumber(dash == std::string::npos ? item : item.substr(dash + 1), last) || last < first)
            return false;
        for (unsigned n = first; n <= last; ++n)
            numbers.push_back(n);
        at = comma + 1;
    }
    return true;
}

} // namespace

// The number in bytes 0-2, the date YY/MM/DD in 6-13, the title from 15.
std::string CAnnouncementHost::ListLine(const CForumAnnouncement& announcement)
{
    return FormatToStdString("%3u   %s ", announcement.number, announcement.date.c_str()) +
           announcement.title;
}

bool CAnnouncementHost::Command(CHostForum& forum, const std::string& line)
{
    if (AsciiUpper(line) != "ANN")
        return false;
    // Kept because TakeLine is given no forum; List, ListPage and Board read it through this
    // pointer.
    m_pForum = &forum;
    if (forum.bAnnouncementMenu) {
        m_session.Line("お知らせ (1:取出  E:終了)");
        m_step = sMenu;
        m_session.MainPrompt();
    } else
        List();
    return true;
}

void CAnnouncementHost::TakeLine(const std::string& line)
{
    switch (m_step) {
    case sMenu:
        if (line == "1")
            List();
        else if (AsciiUpper(line) == "E")
            Leave();
        else {
            m_session.Line(kBadCommand);
            m_session.MainPrompt();
        }
        break;
    case sMore:
        ListPage();
        break;
    case sBoard:
        Board(line);
        break;
    case sNext:
        if (AsciiUpper(line) == "E") {
            // Texts left in the queue would come first at the board's next choice, since Board
            // only appends.
            m_texts.clear();
            m_step = sBoard;
            m_session.MainPrompt();
        } else
            ShowNext();
        break;
    default:
        break;
    }
}

void CAnnouncementHost::List()
{
    if (m_pForum->announcements.empty()) {
        m_session.Line("－現在情報はありません－");
        m_step = sIdle;
        m_session.Prompt("forum", "FORUM>");
        return;
    }
    m_nNextLine = 0;
    ListPage();
}

void CAnnouncementHost::ListPage()
{
    const auto& all = m_pForum->announcements;
    for (size_t shown = 0; shown < kPageLines && m_nNextLine < all.size(); ++shown)
        m_session.Line(ListLine(all[m_nNextLine++]));
    // Exactly ten announcements go straight to the board, while eleven stop once at "more>".
    if (m_nNextLine < all.size()) {
        m_step = sMore;
        m_session.Prompt("", "more>");
        return;
    }
    m_step = sBoard;
    m_session.MainPrompt();
}

void CAnnouncementHost::Board(const std::string& line)
{
    if (AsciiUpper(line) == "E") {
        if (m_pForum->bAnnouncementMenu) {
            m_session.Line("お知らせ (1:取出  E:終了)");
            m_step = sMenu;
            m_session.MainPrompt();
        } else
            Leave();
        return;
    }
    std::vector<unsigned> numbers;
    if (!ReadRanges(line, numbers)) {
        m_session.Line(kBadCommand);
        m_session.MainPrompt();
        return;
    }
    // Texts queue in the order asked for, and "3,3" queues one twice. Numbers without an
    // announcement are passed over, and the refusal comes only when none matched.
    for (unsigned number : numbers)
        for (const CForumAnnouncement& announcement : m_pForum->announcements)
            if (announcement.number == number)
                m_texts.push_back(&announcement);
    if (m_texts.empty()) {
        m_session.Line("－指定されたお知らせはありません－");
        m_session.MainPrompt();
        return;
    }
    ShowNext();
}

// A text, then "next>" while more follow and the board's "＞" after the last; a glued text's last
// line stands before the prompt without a line end.
void CAnnouncementHost::ShowNext()
{
    // Needs a queued text: Board checks for one, and sNext is set only while more remain.
    const CForumAnnouncement& announcement = *m_texts.front();
    m_texts.pop_front();
    m_session.Line(ListLine(announcement));
    std::string glued;
    for (size_t i = 0; i < announcement.lines.size(); ++i) {
        if (announcement.bGlued && i + 1 == announcement.lines.size())
            glued = announcement.lines[i];
        else
            m_session.Line(announcement.lines[i]);
    }
    m_step = m_texts.empty() ? sBoard : sNext;
    m_session.Prompt("", glued + (m_texts.empty() ? "＞" : "next>"));
}

void CAnnouncementHost::Leave()
{
    m_step = sIdle;
    m_session.Prompt("forum", "FORUM>");
}
