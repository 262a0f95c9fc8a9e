/*
 * Plays a user's dialogue with the forums, one typed line at a time. TakeLine gives a line first
 * to a helper that is busy (library, announcements, sysop mail, board), else to the handler for
 * m_place; the handler prints through the session, moves m_place on and prompts again. Go leads
 * over the opening screen and the join questions to FORUM>, and from there ForumCommand and
 * RoomCommand do the work. Messages to read wait in m_shown, so a pause can interrupt them. New
 * members, handles, pointers and posts are written straight into the CHostForum objects.
 */
#include "hostsim/ForumHost.h"

#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/FormatArgs.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <sstream>

namespace {

constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";
constexpr const char* kNoFunction = "◆この機能は本フォーラムではご利用できません◆";
constexpr const char* kNoUnread = "◆現在未読の発言はありません◆";
constexpr const char* kNoMessages = "◆発言が登録されていません◆";
constexpr size_t kPageLines = 10;
// The room and library lists put the title at byte 28; readers drop the line's last byte.
constexpr size_t kListTitleColumn = 28;
// Terminal option answers, then the forum options' questions in the order "GO FORUMOPT" asks them.
constexpr int kTerminalOptions = 5;
// m_nOption counts from 1, so question n is element n-1. ForumOption takes the end from the
// array's size, and an added question is asked without further change.
const char* const kForumOptions[] = {
    "発言の表示形式 (1:通常 2:簡易)",     "タイトルの表示順 (1:新しい順 2:古い順)",
    "未読管理 (1:する 2:しない)",         "入室時のメッセージ (1:表示 2:省略)",
    "コメントの表示 (1:ツリー 2:番号順)", "ハンドルの表示 (1:する 2:しない)"};

bool IsLeadByte(unsigned char c)
{
    // The two lead-byte ranges of CP932. The bytes between them are not lead bytes; the half-width
    // katakana lie there, one byte each.
    return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

// Cut to at most the bytes without splitting a double-byte character, then fill with blanks.
std::string Pad(const std::string& text, size_t bytes)
{
    // Two double-byte characters cut to 3 bytes: end stops at 2, since the second character would
    // reach 4, and resize adds one blank. The result has exactly the asked number of bytes, which
    // the column layouts below rely on.
    size_t end = 0;
    while (end < text.size()) {
        const size_t width = IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > bytes)
            break;
        end += width;
    }
    std::string padded = text.substr(0, end);
    padded.resize(bytes, ' ');
    return padded;
}

bool IsNumber(const std::string& word)
{
    return !word.empty() && word.size() <= 6 && word.find_first_not_of("0123456789") == std::string::npos;
}

// "3-7,9" as ranges; FALSE on anything else.
bool ParseRanges(const std::string& text, std::vector<std::pair<unsigned, unsigned>>& ranges)
{
    // Blanks are dropped first, so "3 - 7, 9" reads like "3-7,9" and gives the pairs 3,7 and 9,9.
    // A reversed range such as "7-3" is accepted and simply matches nothing.
    std::string list;
    for (char c : text)
        if (c != ' ')
            list += c;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const size_t dash = item.find('-');
        const std::string first = item.substr(0, dash);
        const std::string last = dash == std::string::npos ? first : item.substr(dash + 1);
        if (!IsNumber(first) || !IsNumber(last))
            return false;
        ranges.emplace_back(unsigned(std::stoul(first)), unsigned(std::stoul(last)));
    }
    // getline gives no empty item after a final comma, so "3," is caught here; back is read only
    // when there is a range, and so at least one character.
    return !ranges.empty() && list.back() != ',';
}

// Splits a line into its first word, in upper case, and the rest with its case kept. verb has to
// come in empty: on a blank line the read fails before touching it.
std::string Words(const std::string& line, std::string& verb)
{
    std::istringstream words(line);
    words >> verb;
    verb = AsciiUpper(verb);
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

unsigned UnreadCount(const CForumRoom& room, unsigned pointer)
{
    return unsigned(std::count_if(room.messages.begin(), room.messages.end(),
                                  [pointer](const CForumMessage& m) { return m.number > pointer; }));
}

// The second line of a message: its date, and at byte 23 the number it answers.
std::string DateLine(const CForumRoom& room, const CForumMessage& message)
{
    std::string line = "  " + message.date + " " + message.time;
    // The text so far has 16 bytes, so Pad adds 7 blanks to bring the number to byte 23.
    if (message.replyTo)
        line = Pad(line, 23) + FormatToStdString(room.bThreeDigit ? "%03u" : "%05u", message.replyTo);
    return line;
}

// The titles' columns: number, ID, month/day, hour:minute, the number answered, the line count.
std::string TitleLine(const CForumRoom& room, const CForumMessage& m)
{
    // Cut by position from "YY/MM/DD" and "hh:mm": "26/01/05" gives month "01" and day "05". An
    // empty date or time would make substr throw, so whatever adds a message has to keep these
    // forms.
    const std::string month = m.date.substr(3, 2), day = m.date.substr(6, 2);
    const std::string hour = m.time.substr(0, 2), minute = m.time.substr(3, 2);
    const unsigned lines = unsigned(m.lines.size() + 1);
    if (room.bThreeDigit) {
        const std::string replyTo = m.replyTo ? FormatToStdString("%03u", m.replyTo) : "   ";
        return FormatToStdString(" %03u %s %s/%s %s:%s %s %3u %s", m.number, Pad(m.id, 8).c_str(),
                                 month.c_str(), day.c_str(), hour.c_str(), minute.c_str(), replyTo.c_str(),
                                 std::min(lines, 99u), m.title.c_str());
    }
    const std::string replyTo = m.replyTo ? FormatToStdString("%05u", m.replyTo) : "     ";
    return FormatToStdString(" %05u %s %s/%s %s:%s %s %3u %s", m.number, Pad(m.id, 8).c_str(), month.c_str(),
                             day.c_str(), hour.c_str(), minute.c_str(), replyTo.c_str(),
                             std::min(lines, 999u), m.title.c_str());
}

void Now(CForumMessage& message)
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    // tm_year counts from 1900 and tm_mon from 0: a tm_year of 126 gives "26", and January, 0,
    // gives "01".
    message.date = FormatToStdString("%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
    message.time = FormatToStdString("%02d:%02d", local.tm_hour, local.tm_min);
}

} // namespace

CForumHost::CForumHost(const CHostFixture& fixture, CTavixHost& session)
    : m_fixture(fixture), m_session(session), m_library(session), m_announcements(session), m_board(session),
      m_sysopMail(fixture, session)
{
}

void CForumHost::Line(const std::string& text)
{
    m_session.Line(text);
}

void CForumHost::Prompt(const char* name, const std::string& text)
{
    m_session.Prompt(name, text);
}

// The prompt of where the session stands, after a command that leaves it there.
void CForumHost::Reprompt()
{
    // Places without a case, such as the menus, fall to the session's main prompt; a new place
    // with a prompt of its own needs a case here.
    switch (m_place) {
    case pForum:
        Prompt("forum", "FORUM>");
        break;
    case pNumber:
    case pTitles:
        Prompt("number", "＞");
        break;
    case pRoom:
        Prompt("room", RoomPrompt());
        break;
    case pLibrary:
        Prompt("", "LIB>");
        break;
    case pJoinHandle:
    case pJoinConfirm:
    case pJoinAgree:
    case pOptionHandle:
    case pOptionConfirm:
    case pForumOption:
        Prompt("", "：");
        break;
    case pTerminalItem:
        Prompt("", ":");
        break;
    case pNext:
        Prompt("", "next>");
        break;
    default:
        m_session.MainPrompt();
        break;
    }
}

// Out of the forum: a sub-forum goes back to its split forum's menu, anything else to the service.
void CForumHost::Leave()
{
    m_pRoom = nullptr;
    m_shown.clear();
    // m_pSplit equal to m_pForum means the user stands in the split menu itself, and then "E"
    // leaves to the service.
    if (m_pSplit && m_pForum != m_pSplit) {
        m_pForum = m_pSplit;
        m_place = pSplitMenu;
        m_session.MainPrompt();
        return;
    }
    m_pForum = m_pSplit = nullptr;
    m_place = pOutside;
    m_session.MainPrompt();
}

std::string CForumHost::Handle(const std::string& id) const
{
    // find rather than operator[], which would add the sender to members and so make a member of
    // them. An unknown sender gets an empty handle.
    const auto found = m_pForum->members.find(id);
    return found == m_pForum->members.end() ? std::string() : found->second;
}

std::string CForumHost::RoomPrompt() const
{
    // One character between the parentheses, as the client's room pattern expects: the mode letter
    // of a parent-link room, else the room number's last digit.
    if (m_groupLeave)
        return FormatToStdString("KIOSA(%d)>", m_pRoom->number % 10);
    return m_pRoom->bParentLink ? "CCS(P)>" : FormatToStdString("CCS(%d)>", m_pRoom->number % 10);
}

// Opens room 1 of a forum outside the normal entry, without screen or join questions. The forum
// must have a room 1, since its title is read at once. A non-empty leave also marks this mode: it
// changes the room prompt and makes "E" call leave instead of going to FORUM>.
void CForumHost::EnterGroupRoom(CHostForum& forum, std::function<void()> leave)
{
    m_pForum = &forum;
    m_pSplit = nullptr;
    m_pRoom = forum.FindRoom(1);
    m_groupLeave = std::move(leave);
    m_shown.clear();
    m_place = pRoom;
    Line(m_pRoom->title);
    Reprompt();
}

void CForumHost::DropGroupRoom()
{
    m_groupLeave = nullptr;
    m_pForum = nullptr;
    m_pRoom = nullptr;
    m_shown.clear();
    m_place = pOutside;
}

bool CForumHost::PageMode() const
{
    return m_session.Setting("PAGE") != "OFF";
}

bool CForumHost::PauseMode() const
{
    return m_session.Setting("PAUSE") == "ON";
}

bool CForumHost::Go(const std::string& name)
{
    CHostForum* forum = m_fixture.FindForum(name);
    if (!forum)
        return false;
    // A direct "GO" forgets the split forum, so "E" later leaves to the service. EnterSubForum
    // does not pass here and keeps it.
    m_pSplit = nullptr;
    if (!forum->closed.empty()) {
        Line(forum->closed);
        m_pForum = nullptr;
        m_place = pOutside;
        m_session.MainPrompt();
        return true;
    }
    Enter(forum);
    return true;
}

// The opening screen; a split forum's screen ends in its menu of sub-forums.
void CForumHost::Enter(CHostForum* forum)
{
    m_pForum = forum;
    m_pRoom = nullptr;
    // A copy, because the menu entries are appended to it and the forum's own screen must not grow
    // with each visit.
    m_screen = forum->screen;
    if (forum->bSplit) {
        m_pSplit = forum;
        for (size_t i = 0; i < forum->entries.size(); ++i)
            m_screen.push_back(FormatToStdString("%2d.%s", int(i + 1), forum->entries[i].text.c_str()));
    }
    m_nNextScreenLine = 0;
    ShowScreen();
}

void CForumHost::ShowScreen()
{
    // m_nNextScreenLine outlives the call, so the next call goes on where this one stopped. With
    // paging on, a screen of 25 lines comes as 10, 10 and 5; one of exactly 10 does not stop,
    // since the loop ends before the test.
    for (size_t shown = 0; m_nNextScreenLine < m_screen.size(); ++shown) {
        if (shown == kPageLines && PageMode()) {
            Line("続き (改行で次頁)");
            m_place = pScreenPage;
            m_session.MainPrompt();
            return;
        }
        Line(m_screen[m_nNextScreenLine++]);
    }
    AfterScreen();
}

void CForumHost::AfterScreen()
{
    if (m_pForum->bSplit) {
        m_place = pSplitMenu;
        m_session.MainPrompt();
        return;
    }
    if (!m_pForum->members.count(m_session.LoggedInId())) {
        for (const char* entry : {"1:フォーラム概要", "2:フォーラム会則", "3:入会する", "E:終了"})
            Line(entry);
        m_place = pJoinMenu;
        m_session.MainPrompt();
        return;
    }
    AfterJoin();
}

void CForumHost::JoinMenu(const std::string& line)
{
    if (line == "3") {
        Line("ハンドル名（全角８文字以内）を入力してください");
        m_place = pJoinHandle;
    } else if (line == "1" || line == "2") {
        Line(line == "1" ? "フォーラムの概要は入会後に会議室でご覧ください"
                         : "会則は入会後にお知らせでご覧ください");
    } else if (AsciiUpper(line) == "E") {
        Leave();
        return;
    } else {
        Line(kBadCommand);
    }
    Reprompt();
}

void CForumHost::JoinHandle(const std::string& line)
{
    // Cut to 16 bytes, which are eight double-byte characters, with trailing blanks removed. The
    // handle stays in m_strHandle until JoinAgree stores it; nothing is written to the forum
    // before that.
    m_strHandle = Pad(line, 16);
    while (!m_strHandle.empty() && m_strHandle.back() == ' ')
        m_strHandle.pop_back();
    Line("確認　" + Pad(m_strHandle, 16) + " でよろしいですか");
    Line("1:はい  2:いいえ");
    m_place = pJoinConfirm;
    Reprompt();
}

void CForumHost::JoinConfirm(const std::string& line)
{
    if (line == "1") {
        Line("入会の手続きをします");
        Line("1:入会する  2:入会しない");
        m_place = pJoinAgree;
    } else if (line == "2") {
        Line("ハンドル名（全角８文字以内）を入力してください");
        m_place = pJoinHandle;
    }
    Reprompt();
}

void CForumHost::JoinAgree(const std::string& line)
{
    if (line == "2") {
        Leave();
        return;
    }
    if (line != "1") {
        Reprompt();
        return;
    }
    // This entry is what AfterScreen looks for, so the next visit skips the join questions.
    m_pForum->members[m_session.LoggedInId()] = m_strHandle;
    Line("入会を受け付けました");
    AfterJoin();
}

void CForumHost::AfterJoin()
{
    if (m_pForum->bMenuFirst && m_session.Setting("MENU") != "OFF") {
        for (const char* entry : {"1:お知らせ", "2:会議室", "3:ライブラリ", "E:終了"})
            Line(entry);
        m_place = pMenu;
        m_session.MainPrompt();
        return;
    }
    m_place = pForum;
    Reprompt();
}

void CForumHost::SplitMenu(const std::string& line)
{
    if (IsNumber(line)) {
        const size_t index = std::stoul(line);
        // The menu counts from 1, the vector from 0. The forum behind the entry is looked up here
        // because EnterSubForum uses it without a test.
        if (index >= 1 && index <= m_pForum->entries.size() &&
            m_fixture.FindForum(m_pForum->entries[index - 1].name)) {
            EnterSubForum(index - 1);
            return;
        }
    }
    Line(kBadCommand);
    m_session.MainPrompt();
}

void CForumHost::EnterSubForum(size_t index)
{
    CHostForum* sub = m_fixture.FindForum(m_pForum->entries[index].name);
    if (!sub->closed.empty()) {
        Line(sub->closed);
        m_session.MainPrompt();
        return;
    }
    Enter(sub);
}

// FALSE gives the line back to the caller, as one for the service; TRUE means it was dealt with,
// even if only by an error text.
bool CForumHost::TakeLine(const std::string& line)
{
    // A library's or the board's dialogue takes its answers whatever they say.
    if (m_library.IsBusy()) {
        m_library.TakeLine(line);
        return true;
    }
    if (m_announcements.IsBusy()) {
        m_announcements.TakeLine(line);
        return true;
    }
    if (m_sysopMail.IsBusy()) {
        m_sysopMail.TakeLine(line);
        return true;
    }
    std::string verb;
    Words(line, verb);
    // A line the board does not take falls through to the forum's commands, except "E", which
    // BoardLeft turns into a return to FORUM>.
    if (m_board.IsBusy() && (m_board.TakeLine(line) || BoardLeft(verb)))
        return true;
    // These words leave even from the middle of the join questions. While a message is being
    // written they are text, so a body line may begin with "GO".
    if (m_place != pText && (verb == "GO" || verb == "BYE" || verb == "LOG" || verb == "MYFORUM" || verb == "MAIL" ||
                            verb == "BBS")) {
        m_groupLeave = nullptr;
        m_pForum = m_pSplit = nullptr;
        m_pRoom = nullptr;
        m_shown.clear();
        m_place = pOutside;
        return false;
    }
    switch (m_place) {
    case pScreenPage:
        // A setting typed at the page stop is applied and the stop stays; any other line, an empty
        // one too, brings the next page.
        if (verb == "SET" || verb == "SEND") {
            Set(line);
            Reprompt();
        } else
            ShowScreen();
        return true;
    case pJoinMenu:
        JoinMenu(line);
        return true;
    case pJoinHandle:
        JoinHandle(line);
        return true;
    case pJoinConfirm:
        JoinConfirm(line);
        return true;
    case pJoinAgree:
        JoinAgree(line);
        return true;
    case pMenu:
        if (verb == "SET" || verb == "SEND") {
            Set(line);
            if (m_session.Setting("MENU") == "OFF")
                m_place = pForum;
            Reprompt();
            return true;
        }
        // m_place changes before ForumCommand runs, because that tests it to decide which commands
        // apply.
        m_place = pForum;
        return ForumCommand(line);
    case pSplitMenu:
        if (verb == "E")
            Leave();
        else if (verb == "SET" || verb == "SEND") {
            Set(line);
            Reprompt();
        } else
            SplitMenu(line);
        return true;
    case pNext:
        Next(line);
        return true;
    case pText:
        TakeText(line);
        return true;
    case pOption:
        Option(line);
        return true;
    case pOptionHandle:
        OptionHandle(line);
        return true;
    case pOptionConfirm:
        OptionConfirm(line);
        return true;
    case pTerminal:
        if (verb == "E")
            Leave();
        else if (line.size() == 1 && line[0] >= '1' && line[0] < '1' + kTerminalOptions) {
            m_nOption = line[0] - '0';
            Line("設定値を入力してください");
            m_place = pTerminalItem;
            Reprompt();
        } else {
            Line(kBadCommand);
            Reprompt();
        }
        return true;
    case pTerminalItem:
        TerminalItem(line);
        return true;
    case pForumOption:
        ForumOption(line);
        return true;
    default:
        return ForumCommand(line);
    }
}

// The commands of "FORUM>", of the number prompt, of a room and of a library.
bool CForumHost::ForumCommand(const std::string& line)
{
    std::string verb;
    const std::string rest = Words(line, verb);
    // The owner of the present place sees the line first, and the shared commands further down
    // come after it. So "MES", "LIB", "RX" and "LX" also work inside a room, without going back to
    // FORUM>.
    if ((m_place == pRoom || m_place == pTitles) && RoomCommand(verb, line))
        return true;
    if (m_place == pLibrary && m_library.Command(*m_pForum, *m_pLibrary, line))
        return true;
    if (((m_place == pNumber && m_bNumberForLibraries) || m_place == pForum) &&
        m_library.Search(*m_pForum, line))
        return true;
    if (m_place == pForum && m_announcements.Command(*m_pForum, line))
        return true;
    if (m_place == pForum && verb == "BUL" && rest.empty()) {
        Board();
        return true;
    }
    if (m_place == pForum && m_sysopMail.Command(*m_pForum, line))
        return true;
    if (verb.empty()) {
        Reprompt();
    } else if (verb == "SET" || verb == "SEND") {
        Set(line);
        Reprompt();
    } else if (verb == "E" && m_groupLeave) {
        m_pForum = nullptr;
        m_pRoom = nullptr;
        m_shown.clear();
        m_place = pOutside;
        // Moved to a local before the call: leave could open another group room and so assign
        // m_groupLeave, which must not destroy the function while it runs. The state above is
        // reset first for a like reason, so that nothing set by leave is wiped afterwards.
        const std::function<void()> leave = std::move(m_groupLeave);
        // A moved-from std::function need not be empty, and RoomPrompt would still take it for a
        // group room.
        m_groupLeave = nullptr;
        leave();
    } else if (verb == "E") {
        if (m_place == pForum)
            Leave();
        else {
            m_pRoom = nullptr;
            m_place = pForum;
            Reprompt();
        }
    } else if (verb == "MES") {
        RoomList();
    } else if (verb == "LIB") {
        LibraryList();
    } else if (verb == "RX") {
        EnterRoom(rest);
    } else if (verb == "LX") {
        EnterLibrary(rest);
    } else if (verb == "OPT") {
        OptionMenu();
    } else if (verb == "MRE" && AsciiUpper(rest).compare(0, 5, "ROOM:") == 0) {
        ReadRooms(rest.substr(5));
    } else if (m_place == pNumber && IsNumber(verb)) {
        if (m_bNumberForLibraries)
            EnterLibrary(verb);
        else
            EnterRoom(verb);
    } else {
        Line(kBadCommand);
        Reprompt();
    }
    return true;
}

// FALSE when the command is not one of a room's own.
bool CForumHost::RoomCommand(const std::string& verb, const std::string& line)
{
    std::string word;
    const std::string rest = Words(line, word);
    if (m_place == pTitles && verb.empty()) {
        m_place = pRoom;
        Reprompt();
        return true;
    }
    // Set before any handler, as they prompt for m_place; a line that is none of the room's
    // commands also goes on from here as typed in the room, no longer at the titles.
    m_place = pRoom;
    if (verb == "MRE" && AsciiUpper(rest).compare(0, 5, "ROOM:") != 0)
        ReadUnread(AsciiUpper(rest));
    else if (verb == "RTN" || verb == "RT")
        Titles(verb == "RTN");
    else if (!line.empty() && line[0] == '#')
        ReadNumbers(line.substr(1));
    else if (verb == "RC")
        SetPointer(AsciiUpper(rest));
    else if (verb == "COM")
        Compose();
    else
        return false;
    return true;
}

void CForumHost::Set(const std::string& line)
{
    std::string verb;
    const std::string rest = Words(line, verb);
    m_session.ApplySetting(verb == "SEND" ? "SEND " + rest : rest);
}

void CForumHost::RoomList()
{
    if (m_pForum->bNoFunction || m_pForum->bNoRooms) {
        Line(m_pForum->bNoFunction ? kNoFunction : "－現在会議室には登録されていません－");
    } else {
        Line(Pad("番号  最新  (未読)", kListTitleColumn) + "会議室名");
        const std::string& id = m_session.LoggedInId();
        for (const CForumRoom& room : m_pForum->rooms) {
            const unsigned unread = std::min(UnreadCount(room, room.Pointer(id)), 9999u);
            // The fields take 17 bytes and Pad fills them to 28, where the title starts; the blank
            // after the title is the last byte that readers drop.
            Line(Pad(FormatToStdString("%2d   %05u (%4u)", room.number, room.Highest(), unread),
                     kListTitleColumn) +
                 room.title + " ");
        }
        for (const std::string& line : m_pForum->roomListLines)
            Line(line);
    }
    // Reached after a refusal too, so the number prompt comes in each case. m_pRoom is dropped
    // because the user no longer stands in a room.
    m_bNumberForLibraries = false;
    m_pRoom = nullptr;
    m_place = pNumber;
    Reprompt();
}

void CForumHost::LibraryList()
{
    if (m_pForum->bNoFunction || m_pForum->bNoLibraries) {
        Line(m_pForum->bNoFunction ? kNoFunction : "－現在、公開ライブラリはありません－");
    } else {
        Line(Pad("番号", kListTitleColumn) + "ライブラリ名");
        for (const CForumLibrary& library : m_pForum->libraries)
            Line(Pad(FormatToStdString("  %2d", library.number), kListTitleColumn) + library.title + " ");
        for (const std::string& line : m_pForum->libraryListLines)
            Line(line);
    }
    m_bNumberForLibraries = true;
    m_pRoom = nullptr;
    m_place = pNumber;
    Reprompt();
}

void CForumHost::EnterRoom(const std::string& number)
{
    CForumRoom* room = IsNumber(number) ? m_pForum->FindRoom(int(std::stoul(number))) : nullptr;
    if (!room || m_pForum->bNoFunction) {
        Line(IsNumber(number) ? "◆該当する会議室がありません◆" : kBadCommand);
        Reprompt();
        return;
    }
    m_pRoom = room;
    m_place = pRoom;
    Line(room->title);
    Reprompt();
}

void CForumHost::EnterLibrary(const std::string& number)
{
    CForumLibrary* library = IsNumber(number) ? m_pForum->FindLibrary(int(std::stoul(number))) : nullptr;
    if (!library || m_pForum->bNoFunction) {
        Line(IsNumber(number) ? "◆該当するライブラリがありません◆" : kBadCommand);
        Reprompt();
        return;
    }
    m_pRoom = nullptr;
    m_pLibrary = library;
    m_place = pLibrary;
    Line(library->title);
    Reprompt();
}

// "MRE": the messages after the user's pointer, which follows them; "MRE MODE:ALL": every message.
void CForumHost::ReadUnread(const std::string& option)
{
    if (!option.empty() && option != "MODE:ALL") {
        Line(kBadCommand);
        Reprompt();
        return;
    }
    // Message numbers start at 1, so a pointer of 0 lets "MODE:ALL" take the whole room.
    const unsigned pointer = option.empty() ? m_pRoom->Pointer(m_session.LoggedInId()) : 0;
    m_shown.clear();
    // The queue points into the room's messages instead of copying them, so it has to be empty
    // before the vector grows; Next clears it before running another command.
    for (const CForumMessage& message : m_pRoom->messages)
        if (message.number > pointer)
            m_shown.push_back({"", m_pRoom, &message, true});
    if (m_shown.empty())
        Line(m_pRoom->messages.empty() ? kNoMessages : kNoUnread);
    ShowQueue(pRoom);
}

// "MRE ROOM:1-3,5": the unread messages of each room in turn, a "- (n)" line before each room that
// has any; rooms without them are passed over.
void CForumHost::ReadRooms(const std::string& list)
{
    std::vector<std::pair<unsigned, unsigned>> ranges;
    if (!ParseRanges(list, ranges)) {
        Line(kBadCommand);
        Reprompt();
        return;
    }
    m_shown.clear();
    const std::string& id = m_session.LoggedInId();
    // Rooms read from a forum file have numbers up to 99, so the second test keeps "1-999999" from
    // running on.
    for (const auto& range : ranges)
        for (unsigned number = range.first; number <= range.second && number <= 99; ++number) {
            const CForumRoom* room = m_pForum->FindRoom(int(number));
            if (!room || !UnreadCount(*room, room->Pointer(id)))
                continue;
            // A heading is an entry without a message, which is how ShowQueue tells the two apart.
            m_shown.push_back({FormatToStdString("- (%d) %s", room->number, room->title.c_str())});
            for (const CForumMessage& message : room->messages)
                if (message.number > room->Pointer(id))
                    m_shown.push_back({"", room, &message, true});
        }
    if (m_shown.empty())
        Line(kNoUnread);
    m_pRoom = nullptr;
    m_bNumberForLibraries = false;
    ShowQueue(pNumber);
}

// "RTN" lists the titles after the user's pointer, "RT" every title; the pointer stays.
void CForumHost::Titles(bool bUnreadOnly)
{
    const unsigned pointer = bUnreadOnly ? m_pRoom->Pointer(m_session.LoggedInId()) : 0;
    bool any = false;
    for (const CForumMessage& message : m_pRoom->messages)
        if (message.number > pointer) {
            Line(TitleLine(*m_pRoom, message));
            any = true;
        }
    if (!any) {
        Line(m_pRoom->messages.empty() ? kNoMessages : kNoUnread);
        Reprompt();
        return;
    }
    m_place = pTitles;
    Reprompt();
}

// "#3-7,9": the messages asked for that are there; a room in parent-link mode follows each to the
// messages it answers. A "no-list" room takes one number only.
void CForumHost::ReadNumbers(const std::string& list)
{
    std::vector<std::pair<unsigned, unsigned>> ranges;
    if (!ParseRanges(list, ranges)) {
        Line(kBadCommand);
        Reprompt();
        return;
    }
    // "5" and "5-5" count as one number; "5,5" is two ranges and does not.
    const bool single = ranges.size() == 1 && ranges[0].first == ranges[0].second;
    if (m_pRoom->bNoList && !single) {
        Line("－この会議室では複数の発言を一度に表示出来ません－");
        Reprompt();
        return;
    }
    m_shown.clear();
    std::vector<unsigned> taken;
    const auto take = [&](const CForumMessage* message) {
        // Follows a message to the one it answers, if the room links them. Where 9 answers 5 and 5
        // answers 2, "#9" queues 9, 5, 2, and "#5,9" queues 5, 2, 9. taken keeps a message from
        // coming twice and stops links that run in a circle; an answered message that is not there
        // ends the chain, because Find returns null.
        for (; message && std::find(taken.begin(), taken.end(), message->number) == taken.end();
             message = m_pRoom->bParentLink && message->replyTo ? m_pRoom->Find(message->replyTo) : nullptr) {
            taken.push_back(message->number);
            m_shown.push_back({"", m_pRoom, message, false});
        }
    };
    for (const auto& range : ranges)
        for (const CForumMessage& message : m_pRoom->messages)
            if (message.number >= range.first && message.number <= range.second)
                take(&message);
    if (m_shown.empty())
        Line("－指定された発言は表示出来ません－");
    ShowQueue(pRoom);
}

// With the pause on, the host stops at "next>" before each further message.
void CForumHost::ShowQueue(Place end)
{
    // Kept in a member so that Next can resume the queue towards the same place.
    m_shownEnd = end;
    bool shownOne = false;
    while (!m_shown.empty()) {
        const CShown shown = m_shown.front();
        // Tested before the entry is popped, so it is still there after the pause. Headings do not
        // set shownOne, so a pause falls before a heading and not between it and its first
        // message. shownOne starts FALSE on each call, which lets an empty line at "next>" bring
        // at least one message.
        if (shownOne && PauseMode()) {
            m_place = pNext;
            Reprompt();
            return;
        }
        m_shown.pop_front();
        if (!shown.message) {
            Line(shown.section);
            continue;
        }
        ShowMessage(*shown.room, *shown.message);
        shownOne = true;
        if (shown.bMovesPointer) {
            // The queue holds the room as const, so the room to change is looked up again by
            // number.
            CForumRoom& room = *m_pForum->FindRoom(shown.room->number);
            unsigned& pointer = room.pointers[m_session.LoggedInId()];
            // The pointer only rises here: with 8 read, "MRE MODE:ALL" showing message 1 leaves it
            // at 8.
            pointer = std::max(pointer, shown.message->number);
        }
    }
    m_place = end;
    Reprompt();
}

// The header (first kind, or second for three-digit rooms), the date line, the body; the last line
// ends in a blank and a backspace.
void CForumHost::ShowMessage(const CForumRoom& room, const CForumMessage& message)
{
    const std::string handle = Pad(Handle(message.id), 16);
    std::vector<std::string> lines;
    if (room.bThreeDigit)
        lines.push_back(FormatToStdString("%03u/%03u   %s  %s  %s", message.number, room.Highest(),
                                          Pad(message.id, 8).c_str(), handle.c_str(), message.title.c_str()));
    else
        lines.push_back(FormatToStdString("%05u/%05u %s  %s %s", message.number, room.Highest(),
                                          Pad(message.id, 8).c_str(), handle.c_str(), message.title.c_str()));
    lines.push_back(DateLine(room, message));
    lines.insert(lines.end(), message.lines.begin(), message.lines.end());
    // lines has at least the header and the date, so back is valid; a message without a body
    // carries the mark on its date line.
    lines.back() += " \b";
    for (const std::string& line : lines)
        Line(line);
}

void CForumHost::Next(const std::string& line)
{
    if (line.empty()) {
        ShowQueue(m_shownEnd);
        return;
    }
    // Anything typed gives up the rest of the queue. m_place is set before the command runs, so it
    // is taken as at the room or number prompt where the reading would have ended.
    m_shown.clear();
    m_place = m_shownEnd;
    if (AsciiUpper(line) == "E") {
        Reprompt();
        return;
    }
    ForumCommand(line);
}

// "RC" alone: everything unread; "RC MAX", "RC D", "RC ALL": everything read; "RC n": read up to n,
// a number past the last one corrected with a notice.
void CForumHost::SetPointer(const std::string& argument)
{
    const unsigned highest = m_pRoom->Highest();
    unsigned pointer = 0;
    if (argument == "MAX" || argument == "D" || argument == "ALL") {
        pointer = highest;
    } else if (IsNumber(argument)) {
        pointer = unsigned(std::stoul(argument));
        if (pointer > highest) {
            pointer = highest;
            Line(FormatToStdString("－有効範囲外の番号なので%uに設定しました－", highest));
        }
    } else if (!argument.empty()) {
        Line(kBadCommand);
        Reprompt();
        return;
    }
    // Assigned outright, unlike in ShowQueue, so the pointer can also move back. With 120 as the
    // highest number, "RC 50" stores 50 and "RC 500" stores 120.
    m_pRoom->pointers[m_session.LoggedInId()] = pointer;
    Reprompt();
}

void CForumHost::Compose()
{
    if (m_pRoom->bFull) {
        Line("－登録個数が最大のため登録出来ません－");
        Reprompt();
        return;
    }
    // Starts from a fresh message, so nothing of an earlier draft, sent or not, carries over. No
    // prompt follows: lines are taken until "/POST" or "/E".
    m_draft = CForumMessage();
    m_draft.id = m_session.LoggedInId();
    m_bDraftBody = false;
    Line("発言を入力してください（/POST:登録  /E:中止）");
    m_place = pText;
}

// The message's lines; "SUB:" and "RE:" before the body give its title and the number it answers.
void CForumHost::TakeText(const std::string& line)
{
    const std::string upper = AsciiUpper(line);
    if (upper == "/POST" || line == "／ＰＯＳＴ") {
        Post();
        return;
    }
    if (upper == "/E" || line == "／Ｅ") {
        Line("発言を中止しました");
        m_place = pRoom;
        Reprompt();
        return;
    }
    // Only while no body line has come and no title is set; a second "SUB:" is then an ordinary
    // body line.
    if (!m_bDraftBody && upper.compare(0, 4, "SUB:") == 0 && m_draft.title.empty()) {
        // Starts after the four bytes of "SUB:" and skips blanks: "SUB:  Hello" gives "Hello", and
        // nothing but blanks gives an empty title, which Post fills in.
        const size_t at = line.find_first_not_of(' ', 4);
        m_draft.title = at == std::string::npos ? std::string() : line.substr(at);
        return;
    }
    if (!m_bDraftBody && upper.compare(0, 3, "RE:") == 0 && !m_draft.replyTo) {
        // strtoul skips blanks and gives 0 where no digits follow, which means no reply.
        m_draft.replyTo = unsigned(std::strtoul(line.c_str() + 3, nullptr, 10));
        return;
    }
    // The first other line, even an empty one, ends the header for good.
    m_bDraftBody = true;
    m_draft.lines.push_back(line);
}

void CForumHost::Post()
{
    m_place = pRoom;
    if (m_pRoom->bLimitAfterPost) {
        Line("－発言数が制限を越えました－");
        Reprompt();
        return;
    }
    // One above the highest keeps the numbers rising; the first message of an empty room gets 1.
    m_draft.number = m_pRoom->Highest() + 1;
    if (m_draft.title.empty())
        m_draft.title = "（無題）";
    Now(m_draft);
    // The poster's own pointer does not move, so the new message counts as unread for them too.
    m_pRoom->messages.push_back(m_draft);
    Line(FormatToStdString(m_pRoom->bThreeDigit ? "発言番号 %03u で登録しました"
                                                : "発言番号 %05u で登録しました",
                           m_draft.number));
    Reprompt();
}

void CForumHost::OptionMenu()
{
    if (m_pForum->bNoFunction || m_pForum->bNoOption) {
        Line(kNoFunction);
        Reprompt();
        return;
    }
    for (const char* entry :
         {"フォーラムオプション", "1:発言の表示形式", "2:未読管理", "3:ハンドル名の変更", "E:終了"})
        Line(entry);
    m_place = pOption;
    m_session.MainPrompt();
}

void CForumHost::Option(const std::string& line)
{
    std::string verb;
    Words(line, verb);
    if (verb == "E") {
        m_place = pForum;
    } else if (verb == "3") {
        // The handle from the seventh byte on.
        Line("現在：" + Handle(m_session.LoggedInId()));
        Line("新しいハンドル名を入力してください（改行のみで変更しません）");
        m_place = pOptionHandle;
    } else if (verb == "SET" || verb == "SEND") {
        Set(line);
    } else if (verb != "1" && verb != "2") {
        Line(kBadCommand);
    }
    Reprompt();
}

void CForumHost::OptionHandle(const std::string& line)
{
    if (line.empty()) {
        m_place = pOption;
        Reprompt();
        return;
    }
    m_strHandle = Pad(line, 16);
    while (!m_strHandle.empty() && m_strHandle.back() == ' ')
        m_strHandle.pop_back();
    Line("確認　" + Pad(m_strHandle, 16) + " でよろしいですか");
    Line("1:はい  2:いいえ");
    m_place = pOptionConfirm;
    Reprompt();
}

void CForumHost::OptionConfirm(const std::string& line)
{
    if (line == "1") {
        m_pForum->members[m_session.LoggedInId()] = m_strHandle;
        Line("ハンドル名を変更しました");
    }
    m_place = pOption;
    Reprompt();
}

void CForumHost::GoTerminal()
{
    // With no forum set, "E" in this menu takes Leave all the way to the service.
    m_pForum = m_pSplit = nullptr;
    TerminalMenu();
}

void CForumHost::TerminalMenu()
{
    for (const char* entry : {"端末オプション", "1:画面の行数", "2:漢字コード", "3:改行コード", "4:画面制御",
                              "5:エコーバック", "E:終了"})
        Line(entry);
    m_place = pTerminal;
    m_session.MainPrompt();
}

void CForumHost::TerminalItem(const std::string& line)
{
    // Item 2 answered with "1" is passed on as "TERMINAL2 1"; the answer is not checked here.
    m_session.ApplySetting(FormatToStdString("TERMINAL%d %s", m_nOption, line.c_str()));
    m_place = pTerminal;
    Reprompt();
}

// Six questions, each at "：", then the service's prompt.
void CForumHost::GoForumOptions()
{
    m_pForum = m_pSplit = nullptr;
    Line("フォーラムオプションの設定");
    m_nOption = 1;
    AskForumOption();
}

void CForumHost::AskForumOption()
{
    Line(kForumOptions[m_nOption - 1]);
    m_place = pForumOption;
    Reprompt();
}

void CForumHost::ForumOption(const std::string& line)
{
    m_session.ApplySetting(FormatToStdString("FORUMOPT%d %s", m_nOption, line.c_str()));
    // After the sixth answer the counter is 7, above the array's size, and the dialogue ends.
    if (++m_nOption <= int(std::size(kForumOptions))) {
        AskForumOption();
        return;
    }
    Line("設定を終了しました");
    m_place = pOutside;
    m_session.MainPrompt();
}

// The user's forums: a number, the title, and the forum's name from byte 52.
void CForumHost::MyForum()
{
    Line("マイフォーラム一覧");
    int number = 0;
    for (const CMyForumLine& line : m_fixture.myForums) {
        if (line.id != m_session.LoggedInId())
            continue;
        // The number and its blanks take 5 bytes and the title is padded to 47, which puts the
        // name at byte 52. Raw lines do not advance the number.
        Line(line.bRaw ? line.text : FormatToStdString("%3d  ", ++number) + Pad(line.text, 47) + line.forum);
    }
    m_session.MainPrompt();
}

void CForumHost::Board()
{
    if (!m_pForum->board.bExists) {
        Line(kNoFunction);
        Reprompt();
        return;
    }
    // m_place stays at FORUM> while the board is busy, so lines it does not take are read as forum
    // commands.
    m_board.Enter(m_pForum->board, m_pForum->name, true);
}

// "E" at "BBS>" comes back to "FORUM>"; a forum command there is taken as at "FORUM>", and a line that
// leaves for the service leaves the forum too.
bool CForumHost::BoardLeft(const std::string& verb)
{
    // FALSE sends the line on through TakeLine, where it is tried as a forum command or leaves for
    // the service.
    if (verb != "E")
        return false;
    m_place = pForum;
    Prompt("forum", "FORUM>");
    return true;
}
