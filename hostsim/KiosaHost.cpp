/*
 * Loads the group forums and runs their dialogue as a state machine: m_step says what the next
 * line answers. TakeLine sends the line to the method for that step, which acts, sets the next
 * step and prompts. m_pKiosa is the forum being asked for, while m_pInside is the one the user was
 * admitted to, and the methods behind the top rely on it. Typed handles, titles and opening texts
 * are held as drafts until they are confirmed. TakeLine returns false for a line it leaves to its
 * caller.
 */
#include "hostsim/KiosaHost.h"

#include "hostsim/ForumHost.h"
#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CString.h"
#include "platform/base/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

constexpr const char* kMenuLine = "キオサ (1:一覧 2:入室 E:終了)";
constexpr const char* kNameQuestion = "キオサ名を入力してください";
constexpr const char* kPasswordQuestion = "パスワードを入力してください";
constexpr const char* kSetupPasswordQuestion = "保守パスワードを入力してください";
constexpr const char* kSetupMenu = "保守 (1:オープニングメッセージ 2:会議室名 E:終了)";
constexpr const char* kOpeningMenu = "オープニングメッセージ (1:表示 2:入力 E:終了)";
constexpr const char* kOptionMenu = "キオサオプション (1:ハンドル名の変更 E:終了)";
constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";
// Shared by the list header and RoomLine so that the titles stand under their heading.
constexpr size_t kTitleColumn = 28;
constexpr size_t kGuestNameColumn = 14;

// Blank-filled to bytes, never cutting a character.
std::string Pad(const std::string& text, size_t bytes)
{
    // Text longer than the column stays whole and pushes what follows to the right.
    std::string padded = text;
    if (padded.size() < bytes)
        padded.append(bytes - padded.size(), ' ');
    return padded;
}

// The lines a group forum's file holds beside a forum's.
int TakeKiosaLine(CHostKiosa& kiosa, const std::string& keyword, std::istringstream& words,
                  std::vector<std::string>*& text, std::string& problem)
{
    // Returns 1 for a line taken, 0 for a keyword not known here and -1 with problem set for a
    // malformed line.
    std::string word;
    if (keyword == "password" || keyword == "maintenance") {
        if (!(words >> word)) {
            problem = "\"" + keyword + " PASSWORD\" needs the password";
            return -1;
        }
        (keyword == "password" ? kiosa.password : kiosa.maintenancePassword) = Utf8ToCp932(word);
        return 1;
    }
    if (keyword == "opening") {
        // Points the reader's text at the forum's screen lines, which Top shows on the way in.
        text = &kiosa.forum.screen;
        return 1;
    }
    if (keyword == "refused") {
        kiosa.refusal = RestOfLine(words);
        // An empty refusal means the forum lets callers in, as Name tests it, so a bare "refused"
        // has to be an error.
        if (kiosa.refusal.empty()) {
            problem = "\"refused TEXT\" needs the line";
            return -1;
        }
        return 1;
    }
    if (keyword == "guest") {
        if (!(words >> word)) {
            problem = "\"guest ID NAME\" needs the ID";
            return -1;
        }
        // The ID is already out of the stream, so the order in which the two arguments are
        // evaluated does not matter. The name may be empty.
        kiosa.guests.emplace_back(Utf8ToCp932(word), RestOfLine(words));
        return 1;
    }
    if (keyword == "setup-question" || keyword == "guests-refused") {
        (keyword == "setup-question" ? kiosa.bSetupQuestion : kiosa.bGuestsRefused) = true;
        return 1;
    }
    return 0;
}

bool LoadKiosa(const std::filesystem::path& path, CHostKiosa& kiosa, std::string& error)
{
    kiosa.name = Utf8ToCp932(path.stem().string());
    const ForumLineHook hook = [&kiosa](const std::string& keyword, std::istringstream& words,
                                        std::vector<std::string>*& text, std::string& problem) {
        return TakeKiosaLine(kiosa, keyword, words, text, problem);
    };
    if (!ReadForumLines(path.string(), kiosa.forum, hook, error))
        return false;
    // Password compares with the password, and RoomLine and TakeTitle use room 1 without a null
    // check, so both must exist here. A forum with a setup question or a refusal is exempt because
    // Name turns the caller away before either is needed.
    if (!kiosa.bSetupQuestion && kiosa.refusal.empty() && (kiosa.password.empty() || !kiosa.forum.FindRoom(1))) {
        error = path.string() + ": an open group forum needs \"password PASSWORD\" and \"room 1 TITLE\"";
        return false;
    }
    return true;
}

} // namespace

bool LoadKiosas(const std::string& folder, std::vector<CHostKiosa>& kiosas, std::string& error)
{
    std::error_code ec;
    // No folder means no group forums, which is not an error.
    if (!std::filesystem::is_directory(folder, ec))
        return true;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        CHostKiosa kiosa;
        // Forums loaded before the failure stay in the vector; CHostFixture::Load clears them by
        // resetting itself.
        if (!LoadKiosa(path, kiosa, error))
            return false;
        kiosas.push_back(std::move(kiosa));
    }
    return true;
}

// The match is exact, case included, unlike CHostFixture::FindForum.
CHostKiosa* CKiosaHost::Find(const std::string& name)
{
    for (CHostKiosa& kiosa : m_kiosas)
        if (kiosa.name == name)
            return &kiosa;
    return nullptr;
}

// False while the opening message is being typed, or while the room itself is not taking commands:
// such lines are text even if they look like commands.
bool CKiosaHost::TakesCommands() const
{
    return m_step != sOpeningText && (m_step != sRoom || m_rooms.TakesCommands());
}

// Gives an empty string for a user who is not a member. m_pInside must be set.
std::string CKiosaHost::Handle() const
{
    const auto& members = m_pInside->forum.members;
    const auto found = members.find(m_host.LoggedInId());
    return found == members.end() ? std::string() : found->second;
}

std::string CKiosaHost::RoomLine() const
{
    // LoadKiosa has made sure that a forum one can enter has room 1.
    const CForumRoom& room = *m_pInside->forum.FindRoom(1);
    const unsigned pointer = room.Pointer(m_host.LoggedInId());
    // Unread are the messages numbered above the user's pointer: with pointer 10 and messages 9 to
    // 12, that is 2.
    const unsigned unread = unsigned(std::count_if(room.messages.begin(), room.messages.end(),
                                                   [pointer](const CForumMessage& m) { return m.number > pointer; }));
    // The cap at 9999 keeps the count within its four places. The formatted part is normally 17
    // bytes, so 11 blanks follow before the title.
    return Pad(FormatToStdString("%2d   %05u (%4u)", room.number, room.Highest(), std::min(unread, 9999u)),
               kTitleColumn) +
           room.title + " ";
}

void CKiosaHost::Enter()
{
    // Forgets the forum of an earlier visit, so nothing carries over.
    m_pKiosa = m_pInside = nullptr;
    Menu();
}

void CKiosaHost::Menu()
{
    m_step = sMenu;
    m_host.Line(kMenuLine);
    m_host.Prompt("", "＞");
}

void CKiosaHost::Ask(Step step, const std::string& line)
{
    m_step = step;
    m_host.Line(line);
    m_host.Prompt("", "：");
    // A new password step must be added to this test, or HideNextLine is not called for it.
    if (step == sPassword || step == sSetupPassword)
        m_host.HideNextLine();
}

// The order of the tests matters: MOV out of a room first, then the room, then the commands that
// leave, and last the current step. The raised verb is for matching; the methods get the line as
// typed, so names and passwords keep their case.
bool CKiosaHost::TakeLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    verb = AsciiUpper(verb);
    const bool leaves =
        verb == "GO" || verb == "BBS" || verb == "BYE" || verb == "LOG" || verb == "MAIL" || verb == "MYFORUM";
    // The room would otherwise get the line. Setting sTop lets it fall through to TopCommand,
    // which handles MOV. While the room takes no commands, "MOV" may be message text and stays
    // with the room.
    if (m_step == sRoom && verb == "MOV" && m_rooms.TakesCommands()) {
        m_rooms.DropGroupRoom();
        m_step = sTop;
    }
    if (m_step == sRoom) {
        if (m_rooms.TakeLine(line))
            return true;
        // The room did not want the line, so the user leaves the group forum along with the room.
        m_step = sOutside;
        return false;
    }
    // At the other steps these words are ordinary answers: "GO" may be a handle or a title.
    if (leaves && (m_step == sMenu || m_step == sTop)) {
        m_step = sOutside;
        return false;
    }
    switch (m_step) {
    case sMenu:
        if (line == "2") {
            // Each run of name questions starts with a fresh count.
            m_nTries = 0;
            Ask(sName, kNameQuestion);
        } else if (verb == "E") {
            m_step = sOutside;
            m_host.MainPrompt();
        } else {
            m_host.Line(kBadCommand);
            Menu();
        }
        return true;
    case sName:
        Name(line);
        return true;
    case sSetupAnswer:
        if (line == "1")
            m_host.Line("－設定はできません－");
        Menu();
        return true;
    case sPassword:
        Password(line);
        return true;
    // The steps of one exchange share a method, which switches on m_step again.
    case sJoin:
    case sJoinHandle:
    case sJoinConfirm:
        Join(line);
        return true;
    case sTop:
        TopCommand(line);
        return true;
    case sOption:
    case sOptionHandle:
    case sOptionConfirm:
        Option(line);
        return true;
    case sGuests:
        // The guest list takes no command but E; other lines just bring the prompt back.
        if (verb == "E")
            Top(false);
        else
            m_host.Prompt("", "＞");
        return true;
    case sSetupPassword:
        SetupPassword(line);
        return true;
    case sSetup:
        Setup(line);
        return true;
    case sTitle:
    case sTitleConfirm:
    case sTitleStore:
        return TakeTitle(line);
    // Covers the opening message's steps. TakeOpening answers false for a step it does not know,
    // such as sOutside.
    default:
        return TakeOpening(line);
    }
}

// Reached from the menu and from MOV. It changes m_pKiosa alone, so m_pInside still names the old
// forum until Password or Join admits the user to the new one.
void CKiosaHost::Name(const std::string& name)
{
    m_pKiosa = Find(name);
    // Tested ahead of the refusal, so a forum that has both asks its question.
    if (m_pKiosa && m_pKiosa->bSetupQuestion) {
        m_step = sSetupAnswer;
        m_host.Line(kSetupQuestion);
        m_host.Prompt("", "：");
        return;
    }
    if (!m_pKiosa || !m_pKiosa->refusal.empty()) {
        m_host.Line(m_pKiosa ? m_pKiosa->refusal : kNoKiosa);
        // The count starts at 0 and rises with each miss, so the name is asked for at most kTries
        // times. After that the user lands in the menu, even when MOV came from inside another
        // forum.
        if (++m_nTries < kTries)
            Ask(sName, kNameQuestion);
        else
            Menu();
        return;
    }
    // Gives the password its own full number of tries, whatever the name used up.
    m_nTries = 0;
    Ask(sPassword, kPasswordQuestion);
}

void CKiosaHost::Password(const std::string& line)
{
    if (line != m_pKiosa->password) {
        m_host.Line(kWrongPassword);
        if (++m_nTries < kTries)
            Ask(sPassword, kPasswordQuestion);
        else
            Menu();
        return;
    }
    // Members go straight in. Others must join first, and m_pInside stays as it was until they
    // have.
    if (m_pKiosa->forum.members.count(m_host.LoggedInId())) {
        m_pInside = m_pKiosa;
        Top(true);
        return;
    }
    Ask(sJoin, "このキオサに参加しますか (1:参加する 2:しない)");
}

// Nothing is stored until the last step: an answer other than 1 at the first question or at the
// confirmation returns to the menu without a membership.
void CKiosaHost::Join(const std::string& line)
{
    switch (m_step) {
    case sJoin:
        if (line == "1")
            Ask(sJoinHandle, "ハンドル名を入力してください");
        else
            Menu();
        break;
    case sJoinHandle:
        m_strHandle = line;
        Ask(sJoinConfirm, "確認　" + line + " でよろしいですか (1:はい 2:いいえ)");
        break;
    default:
        if (line != "1") {
            Menu();
            break;
        }
        // The membership is what Password looks for next time, so the user is then let in without
        // being asked to join.
        m_pKiosa->forum.members[m_host.LoggedInId()] = m_strHandle;
        m_pInside = m_pKiosa;
        Top(true);
        break;
    }
}

// The group forum's top: its opening message on the way in, the room list, the prompt.
void CKiosaHost::Top(bool withOpening)
{
    m_step = sTop;
    // The opening belongs to admission; the ways back from the room, options, guests and setup
    // pass false.
    if (withOpening)
        for (const std::string& line : m_pInside->forum.screen)
            m_host.Line(line);
    m_host.Line(Pad(kListHeader, kTitleColumn) + "会議室名");
    m_host.Line(RoomLine());
    m_host.Prompt("", "＞");
}

void CKiosaHost::TopCommand(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    verb = AsciiUpper(verb);
    if (line == "1") {
        // Set before the hand-over, so that a Top(false) run from the callback is not overwritten.
        // The callback holds this, so the object must outlive its use by m_rooms.
        m_step = sRoom;
        m_rooms.EnterGroupRoom(m_pInside->forum, [this] { Top(false); });
    } else if (verb == "MOV") {
        std::string name;
        // Takes the whole rest of the line, so names with blanks work: "MOV abc def" looks for
        // "abc def".
        std::getline(words >> std::ws, name);
        m_nTries = 0;
        Name(name);
    } else if (verb == "OPT") {
        m_step = sOption;
        m_host.Line(kOptionMenu);
        m_host.Prompt("", "＞");
    } else if (verb == "SETUP") {
        m_nTries = 0;
        Ask(sSetupPassword, kSetupPasswordQuestion);
    } else if (verb == "GUE") {
        Guests();
    } else if (verb == "E") {
        m_step = sOutside;
        m_host.MainPrompt();
    } else {
        // An empty line gets a new prompt without the complaint.
        if (!verb.empty())
            m_host.Line(kBadCommand);
        m_host.Prompt("", "＞");
    }
}

// The branches that return have already prompted for their next step. Those that break end below,
// back at the option step.
void CKiosaHost::Option(const std::string& line)
{
    switch (m_step) {
    case sOption:
        if (line == "1") {
            m_host.Line("現在：" + Handle());
            Ask(sOptionHandle, "ハンドル名を入力してください（改行のみで変更なし）");
            return;
        }
        if (AsciiUpper(line) == "E") {
            Top(false);
            return;
        }
        m_host.Line(kBadCommand);
        break;
    case sOptionHandle:
        // An empty line means no change, so an existing handle cannot be blanked this way.
        if (!line.empty()) {
            // The same draft field as in Join; the member's entry changes after the confirmation.
            m_strHandle = line;
            Ask(sOptionConfirm, "確認　" + line + " でよろしいですか (1:はい 2:いいえ)");
            return;
        }
        m_host.Line("ハンドル名は変更しません");
        break;
    default:
        if (line == "1") {
            m_pInside->forum.members[m_host.LoggedInId()] = m_strHandle;
            m_host.Line("ハンドル名を変更しました");
        } else {
            m_host.Line("ハンドル名は変更しません");
        }
        break;
    }
    // Shows the bare prompt without repeating the menu line.
    m_step = sOption;
    m_host.Prompt("", "＞");
}

void CKiosaHost::Guests()
{
    // The step stays sTop here, so the next line is a top command again and not an answer to the
    // guest list.
    if (m_pInside->bGuestsRefused) {
        m_host.Line(kGuestsRefused);
        m_host.Prompt("", "＞");
        return;
    }
    m_host.Line(Pad("ID", kGuestNameColumn) + "名前");
    for (const auto& guest : m_pInside->guests)
        m_host.Line(Pad(guest.first, kGuestNameColumn) + guest.second);
    m_host.Line("表示終了");
    m_step = sGuests;
    m_host.Prompt("", "＞");
}

void CKiosaHost::SetupPassword(const std::string& line)
{
    // A fixture may leave out the maintenance password. Without the test for an empty line,
    // pressing return would then open the setup menu.
    if (line == m_pInside->maintenancePassword && !line.empty()) {
        m_step = sSetup;
        m_host.Line(kSetupMenu);
        m_host.Prompt("", "＞");
        return;
    }
    m_host.Line("◆保守パスワードが違います◆");
    // When the tries are used up the user goes back to the top and not to the menu, being already
    // admitted to this forum.
    if (++m_nTries < kSetupTries) {
        Ask(sSetupPassword, kSetupPasswordQuestion);
        return;
    }
    m_host.Line("－保守を中止します－");
    Top(false);
}

void CKiosaHost::Setup(const std::string& line)
{
    if (line == "1") {
        m_step = sOpening;
        m_host.Line(kOpeningMenu);
        m_host.Prompt("", "＞");
    } else if (line == "2") {
        Ask(sTitle, "会議室名を入力してください");
    } else if (AsciiUpper(line) == "E") {
        Top(false);
    } else {
        m_host.Line(kBadCommand);
        m_host.Prompt("", "＞");
    }
}

// The new message is collected in m_text and replaces the forum's screen lines only when storing
// is confirmed. Breaking off earlier leaves the stored message as it was, even after the question
// about erasing it was answered with 1.
bool CKiosaHost::TakeOpening(const std::string& line)
{
    switch (m_step) {
    case sOpening:
        if (line == "1") {
            for (const std::string& text : m_pInside->forum.screen)
                m_host.Line(text);
        } else if (line == "2") {
            Ask(sOpeningErase, "現在のメッセージを消去して入力します (1:はい 2:いいえ)");
            return true;
        } else if (AsciiUpper(line) == "E") {
            m_step = sSetup;
            m_host.Line(kSetupMenu);
        } else {
            m_host.Line(kBadCommand);
        }
        m_host.Prompt("", "＞");
        return true;
    case sOpeningErase:
        m_step = line == "1" ? sOpeningInput : sOpening;
        m_host.Line(line == "1" ? "入力 (1:開始 E:終了)" : kOpeningMenu);
        m_host.Prompt("", "＞");
        return true;
    case sOpeningInput:
        if (line == "1") {
            // Drops the draft of an earlier attempt, which would otherwise be put in front of the
            // new text.
            m_text.clear();
            m_step = sOpeningText;
            m_host.Line("オープニングメッセージを入力してください (/POSTで終了)");
            return true;
        }
        m_step = sOpening;
        m_host.Line(kOpeningMenu);
        m_host.Prompt("", "＞");
        return true;
    case sOpeningText:
        // The match is exact: "/post" or "/POST " becomes a line of the message. Text lines are
        // taken without a prompt between them.
        if (line == "/POST")
            Ask(sOpeningShow, "表示 (1:する 2:しない)");
        else
            m_text.push_back(line);
        return true;
    case sOpeningShow:
        if (line == "1")
            for (const std::string& text : m_text)
                m_host.Line(text);
        Ask(sOpeningStore, "登録 (1:する 2:しない)");
        return true;
    case sOpeningStore:
        // Replaces the whole message, so storing an empty draft leaves the forum without an
        // opening.
        if (line == "1")
            m_pInside->forum.screen = m_text;
        m_host.Line(line == "1" ? "登録しました" : "登録を中止しました");
        m_step = sOpening;
        m_host.Line(kOpeningMenu);
        m_host.Prompt("", "＞");
        return true;
    default:
        return false;
    }
}

// The title waits in m_strTitle through two questions, and both need a 1. Any other answer ends
// below in the setup menu with the room unchanged.
bool CKiosaHost::TakeTitle(const std::string& line)
{
    switch (m_step) {
    case sTitle:
        m_strTitle = line;
        Ask(sTitleConfirm, "会議室名：" + line + " (1:はい 2:いいえ)");
        return true;
    case sTitleConfirm:
        if (line == "1") {
            Ask(sTitleStore, "変更します (1:する 2:しない)");
            return true;
        }
        break;
    default:
        if (line == "1") {
            // Room 1 exists by the check in LoadKiosa. RoomLine shows the new title the next time
            // the list is drawn.
            m_pInside->forum.FindRoom(1)->title = m_strTitle;
            m_host.Line("会議室名を変更しました");
        }
        break;
    }
    m_step = sSetup;
    m_host.Line(kSetupMenu);
    m_host.Prompt("", "＞");
    return true;
}
