/*
 * Runs one session as a state machine fed with bytes. Receive cuts the bytes into lines, TakeLine
 * echoes each one and hands it on by m_state: to a log-in step, a news page, an area host or
 * TakeCommand. A line that an area host turns down is tried as a command of the service. Answers
 * gather in m_output until TakeOutput fetches them, and Prompt is where the silence and drop
 * options take effect. While a B Plus transfer runs, it gets the bytes instead and the line
 * handling rests.
 */
#include "hostsim/TavixHost.h"

#include "hostsim/BPlusHost.h"
#include "hostsim/HostRecord.h"
#include "hostsim/HostText.h"
#include "platform/base/FormatArgs.h"

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace {

constexpr const char* kConnectionPrompt = " Enter Connection-ID  --->";
constexpr const char* kUserPrompt = " Enter User-ID  --->";
constexpr const char* kPasswordPrompt = " Enter Password --->";
constexpr const char* kCongestion = "現在、サービスは大変混雑しています。後ほどのご利用をお願いします。";
constexpr const char* kFarewell = "　ご利用誠にありがとうございました。";
// Six blanks and 23 "=" with a blank between each: the news list's top and bottom rule.
constexpr const char* kNewsRule = "      = = = = = = = = = = = = = = = = = = = = = = =";

// The number from the first byte, the title from the seventh.
std::string TitleLine(const CNewsDocument& document)
{
    return FormatToStdString("%-4d  %s", document.number, document.title.c_str());
}

// The first line of a document: the number column, the day as yy/mm/dd, four blanks, the title.
std::string DocumentHeadLine(const CNewsDocument& document)
{
    // The day is today's by the local clock, not one from the fixture. tm_year counts from 1900,
    // so 2024 is 124 and prints as 24.
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    // Four columns of number, two blanks, eight of date and four blanks make 18, which puts the
    // title at column 19 for numbers of up to four digits.
    return FormatToStdString("%-4d  %02d/%02d/%02d    %s", document.number, local.tm_year % 100,
                             local.tm_mon + 1, local.tm_mday, document.title.c_str());
}

} // namespace

bool CTavixHost::IsPromptName(const std::string& name)
{
    for (const char* prompt : kPromptNames)
        if (name == prompt)
            return true;
    return false;
}

CTavixHost::CTavixHost(const CHostFixture& fixture, const CTavixOptions& options, CHostRecord* record)
    : m_fixture(fixture), m_options(options), m_pRecord(record), m_bbs(*this, fixture.bbs), m_clip(*this, fixture.clip),
      m_forum(fixture, *this),
      m_mail(fixture, *this), m_bill(*this, fixture.bills),
      m_profile(*this, fixture.profiles), m_kiosa(*this, m_forum, fixture.kiosas)
{
    // The host speaks first: this prompt waits in m_output before a byte has come in. With
    // dropAfter set to "connection" the session wants its close from here on.
    Prompt("connection", kConnectionPrompt);
}

// Defined here because destroying the unique_ptr needs the complete CBPlusHost, which the header
// only declares.
CTavixHost::~CTavixHost() = default;

void CTavixHost::StartTransfer(std::unique_ptr<CBPlusHost> transfer, std::function<void(CBPlusHost&)> done)
{
    m_pTransfer = std::move(transfer);
    m_transferDone = std::move(done);
    // Bytes the transfer has ready at its start go out at once. If it has already finished, done
    // runs before this returns.
    TakeTransferOutput();
}

// The transfer's bytes join the output in order; once it has ended the lines are the session's again.
void CTavixHost::TakeTransferOutput()
{
    if (!m_pTransfer)
        return;
    m_output += m_pTransfer->TakeOutput();
    if (!m_pTransfer->IsFinished())
        return;
    // Both members are emptied before done runs, so done may call StartTransfer again without its
    // new transfer being overwritten. The local pointer keeps the finished transfer alive for the
    // call. A moved-from std::function has no specified content, hence the explicit nullptr.
    const std::unique_ptr<CBPlusHost> transfer = std::move(m_pTransfer);
    const std::function<void(CBPlusHost&)> done = std::move(m_transferDone);
    m_transferDone = nullptr;
    done(*transfer);
}

void CTavixHost::Poll()
{
    if (!m_pTransfer)
        return;
    m_pTransfer->Poll();
    TakeTransferOutput();
}

std::string CTavixHost::TakeOutput()
{
    TakeTransferOutput();
    std::string output;
    output.swap(m_output);
    return output;
}

std::string CTavixHost::Setting(const std::string& name) const
{
    const auto found = m_settings.find(name);
    return found == m_settings.end() ? std::string() : found->second;
}

// A line ends at CR or LF; the LF or NUL that a terminal or telnet sends after CR belongs to it.
void CTavixHost::Receive(const std::string& bytes)
{
    // Byte by byte, because a transfer can start or end in the middle of a chunk and the bytes
    // after that point belong to the other reader.
    for (char c : bytes) {
        if (m_pTransfer) {
            m_pTransfer->Receive(std::string(1, c));
            TakeTransferOutput();
            continue;
        }
        // "A" CR LF "B" gives the line "A" and then starts "B", while LF LF gives two empty lines.
        // The flag is a member, so a CR and its LF may arrive in separate calls.
        if (m_bSkipLf && (c == '\n' || c == '\0')) {
            m_bSkipLf = false;
            continue;
        }
        m_bSkipLf = false;
        if (c != '\r' && c != '\n') {
            m_input += c;
            continue;
        }
        std::string line;
        // The swap empties m_input before the line is handled, so the next line starts clean.
        line.swap(m_input);
        m_bSkipLf = c == '\r';
        TakeLine(line);
    }
}

void CTavixHost::Prompt(const char* name, const std::string& text)
{
    // The text goes out before the options are looked at, so the client still gets the prompt
    // after which the host falls silent or closes.
    m_output += text;
    m_strPromptName = name;
    m_strPrompt = text;
    // Without this return an empty name would equal an unset silentAfter or dropAfter, and an
    // unnamed prompt would silence or close every default session.
    if (!*name)
        return; // a prompt that no option names
    if (m_options.silentAfter == name)
        m_bSilent = true;
    if (m_options.dropAfter == name)
        Close();
}

void CTavixHost::TakeLine(const std::string& line)
{
    if (m_bSilent || m_bClose)
        return;
    // The flag is read and cleared before the line is handled, so a HideNextLine called during the
    // handling counts for the following line and not for this one.
    const bool hidden = m_state == sPassword || m_bHideNext;
    m_bHideNext = false;
    if (m_pRecord)
        m_pRecord->Write("host", hidden ? "(password)" : line);
    // The password is not shown; its line end is.
    m_output += (hidden ? "" : line) + m_options.lineEnd;
    // Checked ahead of the dispatch, so a congested command changes no state. The name and prompt
    // are copied because Prompt overwrites the members they come from.
    if (TakesCommands() && IsCongestionCommand(line)) {
        Line(kCongestion);
        const std::string name = m_strPromptName, prompt = m_strPrompt;
        Prompt(name.c_str(), prompt);
        return;
    }
    if (TakesCommands() && TakeServiceMailCheck(line))
        return;
    switch (m_state) {
    case sConnection:
        TakeConnectionId(line);
        break;
    case sUser:
        TakeUserId(line);
        break;
    case sPassword:
        TakePassword(line);
        break;
    case sCugMenu:
        // "1" leads through to the service; another line is taken as a command typed there. The
        // state changes first because TakeCommand reads it, and several of its branches leave it
        // as it is.
        if (line == "1") {
            m_state = sMain;
            MainPrompt();
        } else {
            m_state = sMain;
            TakeCommand(line);
        }
        break;
    case sLoginNewsPage:
        // An empty line turns the page. Anything else gives up the remaining titles and is run as
        // a command.
        if (line.empty())
            LoginNewsPage();
        else {
            m_state = sMain;
            TakeCommand(line);
        }
        break;
    case sDocumentPage:
        if (line.empty())
            DocumentPage();
        else {
            // Giving up the documents leads back to the news area, not to the main prompt, so a
            // number typed here opens another document.
            m_documents.clear();
            m_state = sNewsArea;
            TakeCommand(line);
        }
        break;
    case sMain:
    case sNewsArea:
        TakeCommand(line);
        break;
    case sMail:
        // The pattern for all area hosts below: FALSE means the line is not the area's, so the
        // service takes it as a command from sMain. TRUE with IsInside false means the line was
        // handled and ended the area.
        if (!m_mail.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_mail.IsInside())
            m_state = sMain;
        break;
    case sProfile:
        if (!m_profile.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_profile.IsInside())
            m_state = sMain;
        break;
    case sBill:
        if (!m_bill.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_bill.IsInside())
            m_state = sMain;
        break;
    case sKiosa:
        if (!m_kiosa.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_kiosa.IsInside())
            m_state = sMain;
        break;
    case sClip:
        if (!m_clip.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_clip.IsInside())
            m_state = sMain;
        break;
    case sBBS:
        if (!m_bbs.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_bbs.IsInside())
            m_state = sMain;
        break;
    case sForum:
        if (!m_forum.TakeLine(line)) {
            m_state = sMain;
            TakeCommand(line);
        } else if (!m_forum.IsInside())
            m_state = sMain;
        break;
    }
}

bool CTavixHost::TakesCommands() const
{
    // False during the log-in and while one of the areas asked here refuses commands, so that a
    // line of typed text is not mistaken for a command. The news pages, the BBS and the clip area
    // always count as taking commands.
    return m_state != sConnection && m_state != sUser && m_state != sPassword &&
           (m_state != sForum || m_forum.TakesCommands()) && (m_state != sMail || m_mail.TakesCommands()) &&
           (m_state != sBill || m_bill.TakesCommands()) &&
           (m_state != sProfile || m_profile.TakesCommands()) && (m_state != sKiosa || m_kiosa.TakesCommands());
}

// SMCHK is the whole service's: in an area it is answered where it was typed, and the prompt it was
// typed at comes again (the service's prompt and mail take it as their own command).
bool CTavixHost::TakeServiceMailCheck(const std::string& line)
{
    const bool inArea = m_state == sForum || m_state == sBBS || m_state == sClip || m_state == sKiosa ||
                        m_state == sBill || m_state == sProfile;
    if (!inArea)
        return false;
    // "smchk abc" gives the verb "SMCHK" and the ID "ABC"; without an ID, MailCheck gets an empty
    // string.
    std::istringstream words(AsciiUpper(line));
    std::string verb, otherId;
    words >> verb >> otherId;
    if (verb != "SMCHK")
        return false;
    m_mail.MailCheck(otherId);
    const std::string name = m_strPromptName, prompt = m_strPrompt;
    Prompt(name.c_str(), prompt);
    return true;
}

// The command itself or followed by anything but a letter: "MRE" is "MRE ROOM:1-3", not "MREX".
bool CTavixHost::IsCongestionCommand(const std::string& line) const
{
    const std::string& command = m_options.congestionAt;
    // An empty command would match the start of every line.
    if (command.empty())
        return false;
    const std::string upper = AsciiUpper(line);
    if (upper.compare(0, command.size(), AsciiUpper(command)) != 0)
        return false;
    // A blank stands in for the end of the line, so the bare command matches too. The line is
    // already in capitals, which makes A to Z enough to test.
    const char after = upper.size() > command.size() ? upper[command.size()] : ' ';
    return !(after >= 'A' && after <= 'Z');
}

void CTavixHost::TakeConnectionId(const std::string& line)
{
    if (line != "ＳＶＣ" && AsciiUpper(line) != "SVC") {
        Prompt("connection", kConnectionPrompt);
        return;
    }
    m_state = sUser;
    Prompt("user", kUserPrompt);
}

void CTavixHost::TakeUserId(const std::string& line)
{
    if (line.empty()) {
        Prompt("user", kUserPrompt);
        return;
    }
    // An unknown ID is refused before a password is asked, and the congestion option strikes only
    // after a known one.
    if (!m_fixture.FindUser(line)) {
        Line(" User-ID Error");
        Prompt("user", kUserPrompt);
        return;
    }
    if (m_options.bCongestion) {
        Line(kCongestion);
        Close();
        return;
    }
    m_strTrying = line;
    m_state = sPassword;
    Prompt("password", kPasswordPrompt);
}

void CTavixHost::TakePassword(const std::string& line)
{
    const CHostUser* user = m_fixture.FindUser(m_strTrying);
    // A wrong password leads back to the user ID, not to a second try at the password.
    if (!user || user->password != line) {
        Line(" Password ERROR");
        m_state = sUser;
        Prompt("user", kUserPrompt);
        return;
    }
    // Tested after the password, so a wrong password is still reported as such. m_strUser stays
    // empty on this refusal.
    if (m_options.bDoubleLogin) {
        Line("◆二重ログインです◆");
        Close();
        return;
    }
    m_strUser = user->id;
    m_bInCug = user->bCug;
    Notices(*user);
    if (!user->bNoNews && !m_fixture.news.empty()) {
        Line("今週のお知らせ    NEW");
        Line(kNewsRule);
        // Starts over because LOG allows another log-in on the same connection.
        m_nNextTitle = 0;
        LoginNewsPage();
        return;
    }
    m_state = sMain;
    MainPrompt();
}

void CTavixHost::Notices(const CHostUser& user)
{
    // A user with a mailbox hears what it holds.
    const CHostMailbox* mailbox = m_fixture.FindMailbox(user.id);
    // The mailbox, where there is one, overrides the user's own flags. Unread mail wins over read
    // mail, so at most one of the two mail notices appears.
    const bool unread = mailbox ? mailbox->HasUnread() : user.bUnreadMail;
    const bool read = mailbox ? !mailbox->mails.empty() : user.bReadMail;
    if (unread)
        Line("－－メールが届いています－－");
    else if (read)
        Line("－メールボックスにメールがあります－");
    if (user.bAbsence)
        Line("－現在，不在通知が登録されています－");
}

void CTavixHost::LoginNewsPage()
{
    const std::vector<CNewsDocument>& news = m_fixture.news;
    // With 23 titles the pages hold 10, 10 and 3. With exactly 10 the list closes at once, without
    // asking for a next page.
    for (size_t shown = 0; shown < kPageLines && m_nNextTitle < news.size(); ++shown)
        Line(TitleLine(news[m_nNextTitle++]));
    if (m_nNextTitle < news.size()) {
        Line("番号またはコマンド (改行で次頁)");
        m_state = sLoginNewsPage;
        Prompt("news-page", "＞");
        return;
    }
    Line(kNewsRule);
    m_state = sMain;
    MainPrompt();
}

// Runs one command of the service; the first branch that matches wins. The verb and argument are
// compared in capitals, while SET, SEND, GoForum and TakeNumbers get the line as typed. Callers
// set m_state first, as it decides whether numbers are accepted.
void CTavixHost::TakeCommand(const std::string& line)
{
    std::istringstream words(AsciiUpper(line));
    std::string verb, argument;
    words >> verb >> argument;
    if (verb.empty()) {
        MainPrompt();
    } else if (verb == "BYE") {
        Line(kFarewell);
        Close();
    } else if (verb == "LOG") {
        // Only the ID is forgotten: the connection and the settings made with SET carry over to
        // the next log-in.
        m_strUser.clear();
        m_state = sUser;
        Prompt("user", kUserPrompt);
    } else if (verb == "SET") {
        // Skips the three letters of the verb and the blanks after them: "SET DLM ON" passes on
        // "DLM ON".
        const size_t at = line.find_first_not_of(' ', 3);
        Set(at == std::string::npos ? std::string() : line.substr(at));
    } else if (verb == "SEND") {
        // The whole line goes in, so the verb itself becomes the setting's name: "SEND X" stores
        // "X" under "SEND".
        Set(line);
    } else if (verb == "MAIL" || (verb == "GO" && argument == "NEWMAIL")) {
        m_state = m_mail.Enter(verb == "GO") ? sMail : sMain;
    } else if (verb == "SMCHK") {
        m_mail.MailCheck(argument);
        MainPrompt();
    } else if (verb == "MYFORUM") {
        m_state = sMain;
        m_forum.MyForum();
    } else if (verb == "GO" && (argument == "TERMINAL" || argument == "FORUMOPT")) {
        m_state = sForum;
        argument == "TERMINAL" ? m_forum.GoTerminal() : m_forum.GoForumOptions();
        if (!m_forum.IsInside())
            m_state = sMain;
    } else if (verb == "GO" && argument == "PROFILE") {
        m_profile.Enter();
        m_state = m_profile.IsInside() ? sProfile : sMain;
    } else if (verb == "GO" && argument == "KIOSA") {
        m_state = sKiosa;
        m_kiosa.Enter();
    } else if (verb == "BBS" && argument.empty() && m_bbs.Enter()) {
        m_state = sBBS;
    } else if (verb == "GO" && argument == "CLIP") {
        m_state = sClip;
        m_clip.Enter();
    } else if (verb == "GO" && argument == "BILL") {
        m_state = sBill;
        m_bill.Enter();
    } else if (verb == "GO" && argument == "NEW") {
        GoNew();
    } else if (verb == "GO" && argument == "QVX" && m_bInCug) {
        // Works once per log-in: with the flag cleared, a second GO QVX is looked up as a forum.
        m_bInCug = false;
        Line("1     TAVIX");
        m_state = sCugMenu;
        MainPrompt();
    } else if (verb == "GO" && GoForum(line)) {
        return;
    } else if (verb == "GO") {
        Line("そのサービスはありません");
        m_state = sMain;
        MainPrompt();
    } else if (m_state == sNewsArea && verb[0] >= '0' && verb[0] <= '9') {
        TakeNumbers(line);
    } else {
        // The state is left alone, so a mistyped command in the news area does not leave it.
        Line("コマンドが正しくありません");
        MainPrompt();
    }
}

void CTavixHost::Set(const std::string& arguments)
{
    ApplySetting(arguments);
    MainPrompt();
}

// A forum of the fixture; the name as typed, CP932 and all.
bool CTavixHost::GoForum(const std::string& line)
{
    // Skips "GO" and the blanks after it. TakeCommand asks here only after its own GO names, so a
    // forum with one of those names is not reached this way.
    const size_t at = line.find_first_not_of(' ', 2);
    if (at == std::string::npos || AsciiUpper(line.substr(at)) == "NEW")
        return false;
    m_state = sForum;
    if (!m_forum.Go(line.substr(at))) {
        m_state = sMain;
        return false;
    }
    if (!m_forum.IsInside())
        m_state = sMain;
    return true;
}

void CTavixHost::ApplySetting(const std::string& arguments)
{
    std::istringstream words(AsciiUpper(arguments));
    std::string name, value;
    words >> name >> value;
    // Name and value are stored in capitals and a later SET replaces the earlier value: "dlm on"
    // is found as "DLM" with "ON". Words after the second are dropped.
    m_settings[name] = value;
    // The sequences sent below erase the screen and put the cursor at the top left, ahead of the
    // prompt that Set sends next.
    const CHostUser* user = m_fixture.FindUser(m_strUser);
    // With its page control on, the host clears the screen before each prompt.
    if (name == "DLM" && value == "ON" && user && user->bPageControl)
        m_output += "\x1b[2J\x1b[1;1H";
}

void CTavixHost::GoNew()
{
    if (m_fixture.bNewsClosed || m_fixture.news.empty()) {
        Line(m_fixture.bNewsClosed ? "－保守作業の為しばらくの間御利用頂けません－"
                                   : "－現在情報はありません－");
        m_state = sMain;
        MainPrompt();
        return;
    }
    Line("今週のお知らせ");
    Line(kNewsRule);
    for (const CNewsDocument& document : m_fixture.news)
        Line(TitleLine(document));
    // In this state TakeCommand accepts document numbers.
    m_state = sNewsArea;
    MainPrompt();
}

// "3,5": the documents in the order asked; unknown numbers are passed over.
void CTavixHost::TakeNumbers(const std::string& line)
{
    m_documents.clear();
    std::istringstream numbers(line);
    for (std::string item; std::getline(numbers, item, ',');) {
        // "3,99,5" queues 3 and 5 if there is no 99, and "3,3" queues the document twice. The
        // queue holds pointers into the fixture's news, which must stay in place while documents
        // are shown.
        const int number = std::atoi(item.c_str());
        for (const CNewsDocument& document : m_fixture.news)
            if (document.number == number)
                m_documents.push_back(&document);
    }
    if (m_documents.empty()) {
        Line("番号が正しくありません");
        MainPrompt();
        return;
    }
    // A document given up halfway leaves its old position behind.
    m_nNextLine = 0;
    DocumentPage();
}

void CTavixHost::DocumentPage()
{
    // A document opens with its number, the day and its title (from column 19), then its text.
    const CNewsDocument& document = *m_documents.front();
    // The head line counts as a line of the page: 25 lines of text make 26, shown as 10, 10 and 6.
    // m_documents must not be empty here.
    const size_t total = document.lines.size() + 1;
    for (size_t shown = 0; shown < kPageLines && m_nNextLine < total; ++shown, ++m_nNextLine)
        Line(m_nNextLine == 0 ? DocumentHeadLine(document) : document.lines[m_nNextLine - 1]);
    if (m_nNextLine < total) {
        Line("続き (改行で次頁)");
        m_state = sDocumentPage;
        MainPrompt();
        return;
    }
    // Taken off only once it is fully shown, so the next empty line goes on with the same document
    // until then. The next document waits for a new page even if this one had room left.
    m_documents.pop_front();
    m_nNextLine = 0;
    if (!m_documents.empty()) {
        Line("続き (改行で次文書)");
        m_state = sDocumentPage;
        MainPrompt();
        return;
    }
    Line("表示終了");
    m_state = sNewsArea;
    MainPrompt();
}
