/*
 * Plays the mail section of the simulated host as a state machine driven by the caller's lines.
 * Enter opens it; from then on TakeLine looks at m_step to decide what a line means, and the
 * handler it picks answers through the session and sets the step that will read the next line.
 * Commands typed at the mail prompt are parsed by Command, while file transfers run outside this
 * loop and come back through a completion callback. The dialogues share m_strKey, m_strMail,
 * m_strSubject and m_destinations, so a dialogue must fill or clear the ones it uses before it
 * relies on them. Changes to mailboxes are made in the fixture's own data, which is how later
 * sessions see them.
 */
#include "hostsim/MailHost.h"

#include "hostsim/BPlusHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/HostText.h"
#include "hostsim/MailFixture.h"
#include "hostsim/TavixHost.h"
#include "platform/base/FormatArgs.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kMailPrompt = "MAIL>";
constexpr const char* kNoMail = "－あなた宛のメールはありません－";
constexpr const char* kWrongNumber = "◆番号の選択に誤りがあります◆";
constexpr const char* kMenuModeMail = "電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）";
constexpr const char* kNewMailRefused = "◆新メールシステムはご利用できません◆";
constexpr const char* kBadCommand = "コマンドが正しくありません";
constexpr const char* kCaption = "　　　＜　メール一覧　＞";
constexpr const char* kTwoLineColumns = "番号  送信元                名前                             種 フ 既  キー";
constexpr const char* kOneLineColumns = "  番号 差出人                フ種 題名                                    キー";
// A full-width character takes two bytes in CP932, so 40 bytes hold the 20 characters
// kSubjectQuestion allows.
constexpr size_t kTitleSubjectBytes = 40;
constexpr const char* kSubjectQuestion = "題名 (漢字で20文字まで)";
constexpr const char* kTypedEnd = "－送信完了－";
// Serves both as the line closing an upload's confirmation and as the question that sSendQuestion,
// sMimeSend and sBinarySend read the answer to.
constexpr const char* kUploadedEnd = "送信 (1:送信する　2:しない)";
constexpr const char* kCancelled = "－送信を中止しました－";
constexpr size_t kRowBytes = 80;

// Strips blanks only; tabs and carriage returns stay. "  ab " has its first non-blank at 2 and its
// last at 3, which gives 2 characters. Text of nothing but blanks comes back empty.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a header line "NAME:" (in either case), or FALSE when the line is no such line.
bool HeaderValue(const std::string& line, const char* name, std::string& value)
{
    // Only the line is upper-cased, so name must be passed in capitals and with its colon. A line
    // shorter than name gives a shorter piece and fails the comparison, which also keeps the
    // second substr within the line.
    const std::string upper = AsciiUpper(line.substr(0, std::strlen(name)));
    if (upper != name)
        return false;
    value = Trimmed(line.substr(std::strlen(name)));
    return true;
}

// A notice's lines as the host wraps them: whole rows of 80 bytes.
std::string NoticeRows(const std::vector<std::string>& lines)
{
    std::string rows;
    for (const std::string& line : lines) {
        std::string row = line;
        // Rounds the length up to whole rows: 81 bytes become (81 + 79) / 80 * 80 = 160, and 80
        // stay 80. An empty line would round to 0, so it gets a row of its own, 80 blanks.
        row.resize((row.size() + kRowBytes - 1) / kRowBytes * kRowBytes + (row.empty() ? kRowBytes : 0), ' ');
        rows += row;
    }
    return rows;
}

// Blanks up to width bytes, or the first width bytes.
std::string Field(const std::string& text, size_t width)
{
    // The width counts bytes, not characters, because the list's columns are fixed byte offsets.
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// For the one-line list, which leaves the column blank for a text mail; TwoLineEntry prints the
// stored letter as it is.
char ShownKind(char kind)
{
    return kind == 'T' ? ' ' : kind;
}

// Likewise for the one-line list only: "-" becomes a blank there, while the two-line list shows
// it.
char ShownFlag(char flag)
{
    return flag == '-' ? ' ' : flag;
}

// atoi gives 0 for an unset or non-numeric value, so these take the fallback just as zero and
// negative numbers do.
int SettingNumber(const CTavixHost& session, const char* name, int fallback)
{
    const std::string value = session.Setting(name);
    const int number = std::atoi(value.c_str());
    return number > 0 ? number : fallback;
}

} // namespace

CMailHost::CMailHost(const CHostFixture& fixture, CTavixHost& session)
    : m_fixture(fixture), m_session(session), m_addressBook(fixture, session)
{
}

// Looked up anew at each call by the logged-in ID, and null when the user has no mailbox, so
// callers test the result. The pointer is to the fixture's mailbox, not a copy: a read mark or a
// deletion made through it lasts beyond the session.
CHostMailbox* CMailHost::Mailbox() const
{
    return m_fixture.FindMailbox(m_session.LoggedInId());
}

// Dialogues that span several lines keep the mail's key in m_strKey and come back here at each
// step. A pointer held instead could dangle once a mail is removed from the mailbox's vector.
CHostMail* CMailHost::FindMail(const std::string& key) const
{
    CHostMailbox* mailbox = Mailbox();
    return mailbox ? mailbox->Find(key) : nullptr;
}

// Where nearly all dialogues end. Setting sPrompt makes the next line a command again, whatever
// was being asked before.
void CMailHost::MailPrompt()
{
    m_step = sPrompt;
    m_session.Prompt("mail", kMailPrompt);
}

// TRUE means mail takes the lines that follow. On a refusal the main prompt has already been
// shown, so the caller must not show another. The refusal applies to newMail only, and a user
// without a mailbox still gets the mail prompt.
bool CMailHost::Enter(bool newMail)
{
    const CHostMailbox* mailbox = Mailbox();
    if (newMail && mailbox && mailbox->Has("newmail-refused")) {
        m_session.Line(kNewMailRefused);
        m_session.MainPrompt();
        return false;
    }
    if (mailbox && mailbox->Has("menu-mode")) {
        m_session.Line(kMenuModeMail);
        m_step = sMenu;
        m_session.Prompt("", "＞");
        return true;
    }
    MailPrompt();
    return true;
}

// FALSE means the line was not used and is the caller's to handle; TRUE means it was dealt with
// here, even when the answer was to leave mail.
bool CMailHost::TakeLine(const std::string& line)
{
    switch (m_step) {
    case sOutside:
        return false;
    case sMenu:
        // Only "E" leaves the menu; anything else, its numbers included, shows it again.
        if (AsciiUpper(line) == "E") {
            m_step = sOutside;
            m_session.MainPrompt();
        } else {
            m_session.Line(kMenuModeMail);
            m_session.Prompt("", "＞");
        }
        return true;
    case sPrompt: {
        std::istringstream words(AsciiUpper(line));
        std::string verb;
        words >> verb;
        // These verbs leave mail. The step is reset first and the line goes back unused, so that
        // "GO" with its arguments reaches the caller whole. "E" is not among them because Command
        // shows the main prompt itself.
        if (verb == "GO" || verb == "BBS" || verb == "BYE" || verb == "LOG" || verb == "MYFORUM" || verb == "MAIL") {
            m_step = sOutside;
            return false;
        }
        Command(line);
        return true;
    }
    // ShowPage goes on from m_nNextLine, so any answer but "E" brings the next page.
    case sMore:
        if (AsciiUpper(line) == "E")
            MailPrompt();
        else
            ShowPage();
        return true;
    case sAction:
        Action(AsciiUpper(line));
        return true;
    case sQuestion:
        MailPrompt();
        return true;
    case sFileName:
        if (line.empty() || AsciiUpper(line) == "E") {
            m_session.Line("－ダウンロードを中止しました－");
            MailPrompt();
        } else {
            StartDownload(line);
        }
        return true;
    // Lines arriving during a transfer are swallowed. The step ends when the transfer's callback
    // sets the next one.
    case sTransfer:
        return true;
    case sDelete:
        if (line == "1")
            Delete(m_strKey);
        MailPrompt();
        return true;
    case sCompose:
        Compose(line);
        return true;
    case sUploadName:
        if (line.empty()) {
            m_session.Line("－アップロードを中止しました－");
            MailPrompt();
        } else {
            StartUpload(line);
        }
        return true;
    case sUploadEdit:
        // When ReadMail fails it has already asked its own question and set the step for it, so
        // nothing may be sent or set here after a FALSE.
        if (ReadMail(m_strMail)) {
            Confirm(kUploadedEnd);
            m_step = sSendQuestion;
            m_session.Prompt("", "：");
        }
        return true;
    case sSendQuestion:
        if (line == "1") {
            Store();
            m_session.Line(kTypedEnd);
        } else {
            m_session.Line(kCancelled);
        }
        MailPrompt();
        return true;
    case sMimeSubject:
        m_strSubject = line;
        // Shows the first destination only, though m_destinations may hold several; an upload
        // without a "To:" header shows none.
        m_session.Line("宛先 " + (m_destinations.empty() ? std::string() : m_destinations.front()) +
                       " (1:よい　2:やり直し)");
        m_step = sMimeCheck;
        m_session.Prompt("", "：");
        return true;
    case sMimeCheck:
        m_session.Line(kUploadedEnd);
        m_step = sMimeSend;
        m_session.Prompt("", "：");
        return true;
    case sMimeSend:
        if (line == "1") {
            Store();
            m_session.Line(kTypedEnd);
        } else {
            m_session.Line(kCancelled);
        }
        MailPrompt();
        return true;
    case sBinarySubject:
        m_strSubject = line;
        m_session.Line("ファイルを送ります (1:送る　2:やめる)");
        m_step = sBinaryQuestion;
        m_session.Prompt("", "：");
        return true;
    case sBinaryQuestion:
        if (line != "1") {
            m_session.Line(kCancelled);
            MailPrompt();
            return true;
        }
        // The list is filled one ID at a time from here on, so destinations left from an earlier
        // mail must go first.
        m_destinations.clear();
        m_session.Line("宛先ＩＤを入力してください（改行のみで終了）");
        m_step = sBinaryTo;
        m_session.Prompt("", "：");
        return true;
    case sBinaryTo:
        BinaryDestination(line);
        return true;
    // In this dialogue m_strKey holds the ID that BinaryDestination asked about, not a mail's key.
    // The ID joins the list only on "1"; either way the next ID is awaited.
    case sBinaryConfirm:
        if (line == "1")
            m_destinations.push_back(m_strKey);
        m_step = sBinaryTo;
        m_session.Prompt("", "：");
        return true;
    case sBinarySend:
        if (line == "1") {
            Store();
            m_session.Line(kTypedEnd);
        } else {
            m_session.Line(kCancelled);
        }
        MailPrompt();
        return true;
    case sBinaryCancel:
        m_session.Line(kCancelled);
        MailPrompt();
        return true;
    case sCompressFirst:
        if (line != "1") {
            MailPrompt();
            return true;
        }
        m_session.Line("確認済みの記録を削除します（1:はい　2:いいえ）");
        m_step = sCompressSecond;
        m_session.Prompt("", "：");
        return true;
    case sCompressSecond:
        if (line == "1") {
            // Confirmed entries (something in bytes 8-18) leave the book.
            if (CHostMailbox* box = Mailbox()) {
                // Rows shorter than 36 bytes or without "/" at byte 2 do not count as entries and
                // stay, as do entries whose bytes 8-18 are blank. The length test has to come
                // first: it guarantees that row[2] and the comparison from byte 8 lie within the
                // row.
                std::vector<std::string> kept;
                for (const std::string& row : box->sentBook)
                    if (row.size() < 36 || row[2] != '/' || row.compare(8, 11, std::string(11, ' ')) == 0)
                        kept.push_back(row);
                box->sentBook.swap(kept);
            }
            if (m_session.Record())
                m_session.Record()->Write("mail", "sent-mail book compressed");
            m_session.Line("－編集しました－");
        }
        MailPrompt();
        return true;
    case sDeleteQuestion:
        if (line == "1") {
            Delete(m_strKey);
            m_session.Line("－メールを削除しました－");
        }
        MailPrompt();
        return true;
    // One handler serves all the option dialogues, since Option switches on m_step again.
    case sOptMenu:
    case sNoticeMenu:
    case sNoticeText:
    case sNoticeFirst:
    case sNoticeRegister:
    case sNoticeCancel:
    case sMimeOption:
        Option(line);
        return true;
    // The address book takes the lines itself until its TakeLine returns FALSE, which brings back
    // the mail prompt.
    case sAddressBook:
        if (!m_addressBook.TakeLine(line))
            MailPrompt();
        return true;
    // A mail that ReadMail turned down is not repaired. The destination asked for again is taken
    // without a look, the subject question follows, and its answer cancels the mail, so Store is
    // not reached.
    case sAgainTo:
        m_session.Line(kSubjectQuestion);
        m_step = sAgainSubject;
        m_session.Prompt("", "：");
        return true;
    case sAgainSubject:
    case sSubject:
        m_session.Line(kCancelled);
        MailPrompt();
        return true;
    }
    return true;
}

void CMailHost::Command(const std::string& line)
{
    // Missing words leave key and protocol empty, which the branches below test for. Only the verb
    // is upper-cased at once; a mail's key is passed on as it was typed.
    std::istringstream words(line);
    std::string verb, key, protocol;
    words >> verb >> key >> protocol;
    verb = AsciiUpper(verb);
    if (verb.empty()) {
        MailPrompt();
    } else if (verb == "LIST") {
        List();
        MailPrompt();
    } else if (verb == "REA" && !key.empty()) {
        Read(key);
    } else if ((verb == "DOW" || verb == "DOWN") && AsciiUpper(protocol) == "PROT:BPL") {
        // The verb tells the kind of mail: "DOWN" asks for a binary one, "DOW" for a MIME one, and
        // Download refuses a mismatch.
        Download(key, verb == "DOWN");
    } else if (verb == "DEL" && !key.empty()) {
        // FindMail succeeds only when there is a mailbox, so Mailbox() can be dereferenced after
        // it. A mailbox that refuses deletion answers as if the number were wrong.
        if (FindMail(key) && !(Mailbox()->Has("delete-refused"))) {
            m_strKey = key;
            m_session.Line(key + "を削除します（1:はい　2:いいえ）");
            m_step = sDeleteQuestion;
            m_session.Prompt("", "：");
            return;
        }
        m_session.Line(kWrongNumber);
        MailPrompt();
    } else if (verb == "COM") {
        // Compose appends to m_strMail, so text left from an earlier mail must be cleared. No
        // prompt follows: the caller simply sends the lines of the mail.
        m_strMail.clear();
        m_session.Line("本文を入力してください（/POSTで送信）");
        m_step = sCompose;
    } else if (verb == "UPL" && (AsciiUpper(key) == "TYPE:TXT" || AsciiUpper(key) == "TYPE:MIM" ||
                                 AsciiUpper(key) == "TYPE:BIN") &&
               AsciiUpper(protocol) == "PROT:BPL") {
        // Byte 5 is the first letter after "TYPE:", so the three forms accepted give T, M or B.
        // StartUpload picks the handler for the finished upload by it.
        m_chUploadType = AsciiUpper(key)[5];
        m_session.Line("ファイル名を入力してください");
        m_step = sUploadName;
        m_session.Prompt("", "：");
    } else if (verb == "OPT") {
        if (Mailbox() && Mailbox()->Has("untitled-options")) {
            m_session.Line("－現在ご利用になれません－");
            MailPrompt();
        } else {
            m_session.Line("ﾒｰﾙｵﾌﾟｼｮﾝ");
            OptionMenu();
        }
    } else if (verb == "SDL" && key.empty()) {
        const CHostMailbox* box = Mailbox();
        if (!box || box->sentBook.empty())
            m_session.Line("－送信簿はありません－");
        else
            for (const std::string& row : box->sentBook)
                m_session.Line(row);
        MailPrompt();
    } else if (verb == "CON" && AsciiUpper(key) == "SDL") {
        m_session.Line("編集処理を行います（1:はい　2:いいえ）");
        m_step = sCompressFirst;
        m_session.Prompt("", "：");
    } else if (verb == "ADD" && key.empty() && Mailbox()) {
        // Without a mailbox the branch is not taken, and "ADD" is answered as a bad command, so
        // the address book gets a mailbox that exists.
        m_step = sAddressBook;
        m_addressBook.Enter(Mailbox());
    } else if (verb == "SMCHK") {
        MailCheck(AsciiUpper(key));
        MailPrompt();
    } else if (verb == "MEXP") {
        m_session.Line("－長文メールを受け付けます－");
        MailPrompt();
    } else if (verb == "SET") {
        const size_t at = line.find_first_not_of(' ', 3);
        m_session.ApplySetting(at == std::string::npos ? std::string() : line.substr(at));
        MailPrompt();
    } else if (verb == "E") {
        m_step = sOutside;
        m_session.MainPrompt();
    } else {
        m_session.Line(kBadCommand);
        MailPrompt();
    }
}

// The counts of the other ID's mailbox: the total from byte 11, the unread ones inside "(".
void CMailHost::MailCheck(const std::string& otherId)
{
    const CHostMailbox* own = Mailbox();
    // The refusing flag is read from the asking user's mailbox, not the other's. A known user
    // without a mailbox is no error and is reported with 0 mails.
    if ((own && own->Has("smchk-refused")) || otherId.empty() || !m_fixture.FindUser(otherId)) {
        m_session.Line("◆指定されたＩＤのメールは確認できません◆");
        return;
    }
    const CHostMailbox* other = m_fixture.FindMailbox(otherId);
    const size_t total = other ? other->mails.size() : 0;
    size_t unread = 0;
    if (other)
        for (const CHostMail& mail : other->mails)
            unread += mail.bRead ? 0 : 1;
    if (m_session.Record())
        m_session.Record()->Write("mail", "smchk " + otherId);
    m_session.Line(Field(otherId, 11) + std::to_string(total) + "通 (" + std::to_string(unread) + "通未読)");
}

void CMailHost::List()
{
    CHostMailbox* mailbox = Mailbox();
    if (!mailbox || mailbox->mails.empty()) {
        m_session.Line(kNoMail);
        return;
    }
    const bool oneLine = mailbox->Has("one-line-list");
    m_session.Line(kCaption);
    m_session.Line(oneLine ? kOneLineColumns : kTwoLineColumns);
    // Numbers are counted afresh for each listing, so the mails after a deleted one move up. The
    // key is what stays with a mail.
    int number = 0;
    for (const CHostMail& mail : mailbox->mails)
        oneLine ? OneLineEntry(++number, mail) : TwoLineEntry(++number, mail);
    // Ends the list with a line that is no entry.
    if (mailbox->Has("odd-list"))
        m_session.Line("      ＊＊＊");
}

// 78 bytes: number, sender 6-26, name 28-60, kind 61, flag 63, read mark 67, key 70-77; then the
// subject from byte 6.
void CMailHost::TwoLineEntry(int number, const CHostMail& mail)
{
    std::string first = FormatToStdString("%4d  ", number) + Field(mail.sender, 21) + " " + Field(mail.name, 33) +
                        mail.kind + " " + mail.flag + "   " + (mail.bRead ? '*' : ' ') + "  " + Field(mail.key, 8);
    // Byte 64 is the first of the three blanks after the flag. Taking one out or putting one in
    // moves the read mark and the key by one byte and leaves a line of 77 or 79 bytes.
    if (mail.Has("short-line"))
        first.erase(64, 1);
    if (mail.Has("long-line"))
        first.insert(64, " ");
    m_session.Line(first);
    m_session.Line("      " + mail.subject);
}

// 79 bytes: a blank (new) or "*", the number, and from byte 6 the store's title line.
void CMailHost::OneLineEntry(int number, const CHostMail& mail)
{
    // The sender fills bytes 6-26, the flag is at 28, the kind at 29, the subject at 31-70 and the
    // key at 71-78.
    std::string line = FormatToStdString("%c%4d ", mail.bRead ? '*' : ' ', number) + Field(mail.sender, 21) + " " +
                       ShownFlag(mail.flag) + ShownKind(mail.kind) + " " + Field(mail.subject, kTitleSubjectBytes) +
                       Field(mail.key, 8);
    // Nine bytes from the end is byte 70, the last of the subject, so the key moves left by one
    // and the line has 78 bytes. The long line's extra blank comes after the key and moves
    // nothing.
    if (mail.Has("short-line"))
        line.erase(line.size() - 9, 1);
    if (mail.Has("long-line"))
        line += " ";
    m_session.Line(line);
}

void CMailHost::Read(const std::string& key)
{
    CHostMail* mail = FindMail(key);
    if (!mail || mail->Has("wrong-number")) {
        m_session.Line(kWrongNumber);
        MailPrompt();
        return;
    }
    // Refused before the read mark is set, so a binary mail stays unread.
    if (mail->kind == 'B' || mail->kind == 'N') {
        m_session.Line("◆番号" + key + "はバイナリーのため、表示出来ません◆");
        MailPrompt();
        return;
    }
    // Here the notice is only shown first; the text still follows.
    if (mail->Has("binary-notice"))
        m_session.Line("◆番号" + key + "はバイナリーのため、表示出来ません◆");
    m_strKey = key;
    m_nNextLine = 0;
    // Marked before any text goes out, so a mail cut off by "drop-mid-mail" or left at "more>"
    // still counts as read.
    mail->bRead = true;
    ShowPage();
}

// While the page mode is on, "SET LINE" lines a page, then "more>".
void CMailHost::ShowPage()
{
    const CHostMail* mail = FindMail(m_strKey);
    if (!mail) {
        MailPrompt();
        return;
    }
    // Without "PAGE" set to "ON" the whole text goes out at once, whatever "LINE" says. A "LINE"
    // that gives no positive number counts as 99.
    const bool paged = m_session.Setting("PAGE") == "ON";
    const size_t page = size_t(SettingNumber(m_session, "LINE", 99));
    const size_t count = mail->lines.size();
    const bool glued = mail->Has("glued-action");
    // The page is checked only while lines remain. With 20 lines a page, a mail of 45 stops after
    // 20 and 40 and shows its last 5 before "action:"; a mail of exactly 20 goes straight to
    // "action:" without "more>".
    for (size_t shown = 0; m_nNextLine < count; ++shown) {
        if (paged && shown == page) {
            m_step = sMore;
            m_session.Prompt("", "more>");
            return;
        }
        const std::string& line = mail->lines[m_nNextLine++];
        // m_nNextLine has already moved past the line, so equality with count means this is the
        // last one. It goes out as part of the prompt, on the same row as "action:".
        if (glued && m_nNextLine == count) {
            m_step = sAction;
            m_session.Prompt("", line + "action:");
            return;
        }
        m_session.Line(line);
        // The session is dropped right after the first text line it sends.
        if (mail->Has("drop-mid-mail")) {
            m_session.Drop();
            return;
        }
    }
    m_step = sAction;
    m_session.Prompt("", "action:");
}

// Expects the answer in capitals, as TakeLine passes it. An answer not known here, or "APP" and
// "EXC" for a mail other than an address book, repeats the prompt and leaves the step as it is.
void CMailHost::Action(const std::string& answer)
{
    const CHostMail* mail = FindMail(m_strKey);
    if (answer == "DEL") {
        Delete(m_strKey);
        MailPrompt();
    } else if (answer == "SAV") {
        MailPrompt();
    } else if ((answer == "APP" || answer == "EXC") && mail && mail->kind == 'A') {
        m_session.Line(answer == "APP" ? "アドレスブックに追加します" : "アドレスブックを置き換えます");
        m_session.Line("1:実行  2:中止");
        m_step = sQuestion;
        m_session.Prompt("", "：");
    } else {
        m_session.Prompt("", "action:");
    }
}

void CMailHost::Download(const std::string& key, bool binary)
{
    const CHostMail* mail = FindMail(key);
    const bool binaryMail = mail && (mail->kind == 'B' || mail->kind == 'N');
    // Kinds B and N need binary set, kind M needs it unset. Text mails and address books satisfy
    // neither and cannot be downloaded: a T mail matches binary = false but then fails the test
    // for M.
    if (!mail || mail->Has("wrong-number") || binaryMail != binary || (!binary && mail->kind != 'M')) {
        m_session.Line(kWrongNumber);
        MailPrompt();
        return;
    }
    m_strKey = key;
    m_session.Line("ファイル名を入力してください");
    m_step = sFileName;
    m_session.Prompt("", "：");
}

void CMailHost::StartDownload(const std::string& name)
{
    // Used without a test because Download found the mail under this key before asking for the
    // file name.
    const CHostMail* mail = FindMail(m_strKey);
    auto transfer = std::make_unique<CBPlusHost>();
    if (mail->Has("failed-transfer"))
        transfer->SetFailAfter(1);
    transfer->StartDownload(name, mail->content);
    // Set before the transfer is handed over, so that the step chosen by DownloadDone is the one
    // that remains.
    m_step = sTransfer;
    // The session takes ownership of the transfer. The callback captures this, so the mail host
    // has to live until the transfer has ended.
    m_session.StartTransfer(std::move(transfer), [this](CBPlusHost& done) { DownloadDone(done); });
}

// Only a completed transfer offers to delete the mail; after a failure it stays in the mailbox.
// Downloading does not mark it as read.
void CMailHost::DownloadDone(CBPlusHost& transfer)
{
    if (transfer.GetOutcome() != CBPlusHost::completed) {
        m_session.Line("◆ダウンロードに失敗しました◆");
        MailPrompt();
        return;
    }
    m_session.Line("－ダウンロード終了－");
    m_session.Line("1:削除  2:保存");
    m_step = sDelete;
    m_session.Prompt("", "：");
}

void CMailHost::Delete(const std::string& key)
{
    CHostMailbox* mailbox = Mailbox();
    // Recorded only when a mail was really removed; a key that is no longer there passes silently.
    if (mailbox && mailbox->Remove(key) && m_session.Record())
        m_session.Record()->Write("mail", "deleted " + key);
}

void CMailHost::Compose(const std::string& line)
{
    // Only this exact line, in capitals, ends the mail; "/post" would be part of its text. Each
    // line is stored with a newline, so ReadMail finds the headers as the first two lines.
    if (line != "/POST") {
        m_strMail += line + "\n";
        if (Mailbox() && Mailbox()->Has("drop-mid-compose"))
            m_session.Drop();
        return;
    }
    if (!ReadMail(m_strMail))
        return;
    // A typed mail goes without a send question, unlike an uploaded one: the confirmation comes
    // first, then the mail is stored and the prompt returns.
    Confirm(kTypedEnd);
    Store();
    MailPrompt();
}

void CMailHost::StartUpload(const std::string& name)
{
    const CHostMailbox* mailbox = Mailbox();
    if (mailbox && mailbox->Has("upload-refused")) {
        m_session.Line("◆ファイルを受信できません◆");
        MailPrompt();
        return;
    }
    auto transfer = std::make_unique<CBPlusHost>();
    if (mailbox && mailbox->Has("failed-upload"))
        transfer->SetFailAfter(1);
    transfer->StartUpload(name);
    m_step = sTransfer;
    m_session.StartTransfer(std::move(transfer), [this](CBPlusHost& done) {
        m_chUploadType == 'M' ? MimeUploadDone(done) : m_chUploadType == 'B' ? BinaryUploadDone(done) : UploadDone(done);
    });
}

// A MIME mail (or part) goes as it came: its "To:" header names the destination, the subject is
// asked for.
void CMailHost::MimeUploadDone(CBPlusHost& transfer)
{
    if (transfer.GetOutcome() != CBPlusHost::completed) {
        m_session.Line("◆アップロードに失敗しました◆");
        MailPrompt();
        return;
    }
    m_strMail = transfer.GetReceived();
    m_destinations.clear();
    std::istringstream in(m_strMail);
    // Stops at the first empty line, with or without a carriage return, so a "To:" in the body
    // does not count. The lines are read from a stream over the text, and m_strMail keeps its
    // carriage returns as received.
    for (std::string line, to; std::getline(in, line) && line != "\r" && !line.empty();) {
        if (line.back() == '\r')
            line.pop_back();
        if (HeaderValue(line, "TO:", to))
            m_destinations.push_back(to);
    }
    m_session.Line("－アップロード終了－");
    m_session.Line("題名を入力してください");
    m_step = sMimeSubject;
    m_session.Prompt("", "：");
}

void CMailHost::UploadDone(CBPlusHost& transfer)
{
    if (transfer.GetOutcome() != CBPlusHost::completed) {
        m_session.Line("◆アップロードに失敗しました◆");
        MailPrompt();
        return;
    }
    m_strMail = transfer.GetReceived();
    m_session.Line("－アップロード終了－");
    m_session.Line("修正 (1:修正する　2:しない)");
    m_step = sUploadEdit;
    m_session.Prompt("", "：");
}

// "TO:" then "SUB:" open the mail; every destination must be a user of the service or an Internet
// address. Otherwise the host asks for the subject, or for the destinations again.
bool CMailHost::ReadMail(const std::string& text)
{
    std::istringstream in(text);
    std::string to, subject, line;
    // Typed mail ends its lines with a newline alone, while an uploaded file may bring carriage
    // returns, which would otherwise end up in the last ID or the subject.
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Must be taken before the next getline overwrites line with the second header.
    const bool hasTo = HeaderValue(line, "TO:", to);
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!hasTo || !HeaderValue(line, "SUB:", subject) || (Mailbox() && Mailbox()->Has("missing-header"))) {
        m_session.Line(kSubjectQuestion);
        m_step = sSubject;
        m_session.Prompt("", "：");
        return false;
    }
    m_destinations.clear();
    m_strSubject = subject;
    std::istringstream list(to);
    // Items are split at commas and trimmed; empty ones, as between the commas of "A,,B", are
    // skipped. The first refused destination ends the reading, and the IDs after it are not
    // checked.
    for (std::string item; std::getline(list, item, ',');) {
        const std::string id = Trimmed(item);
        if (id.empty())
            continue;
        const CHostMailbox* box = m_fixture.FindMailbox(id);
        // An address with "@" is accepted without any lookup. Any other ID needs a mailbox or a
        // user entry, and a mailbox flagged "refused" turns it down even though it exists.
        if (id.find('@') == std::string::npos && ((!box && !m_fixture.FindUser(id)) || (box && box->Has("refused")))) {
            if (m_session.Record())
                m_session.Record()->Write("mail", "refused " + id);
            m_session.Line("◆" + id + "は登録されていません◆");
            m_session.Line("宛先 (ＩＤ)");
            m_step = sAgainTo;
            m_session.Prompt("", "：");
            return false;
        }
        m_destinations.push_back(id);
    }
    return true;
}

// The destinations' absence notices, each opened by its row "<ID>不在通知：" and wrapped into rows
// of 80 bytes, the next notice's row and the end line glued to the rows before them.
void CMailHost::Confirm(const char* endLine)
{
    // Holds the rows not yet sent, so that they share a line with what follows. With notices for A
    // and B, the first line is A's opening row, the second A's text with B's opening row, the
    // third B's text with endLine. Without any notice endLine goes out alone.
    std::string pending;
    for (const std::string& id : m_destinations) {
        const CHostMailbox* box = m_fixture.FindMailbox(id);
        if (!box || box->absence.empty())
            continue;
        m_session.Line(pending + id + "不在通知：");
        pending = NoticeRows(box->absence);
    }
    m_session.Line(pending + endLine);
}

// The mail as it came, as the next file of the mail-out folder.
void CMailHost::Store()
{
    std::string to;
    for (const std::string& id : m_destinations)
        to += (to.empty() ? "" : ",") + id;
    if (m_session.Record())
        m_session.Record()->Write("mail", "sent to " + to + " subject " + m_strSubject +
                                              FormatToStdString(" bytes %lu", static_cast<unsigned long>(m_strMail.size())));
    // The file holds the text alone. For MIME and binary mail the subject the caller typed, and
    // for binary mail the destinations too, appear only in the record.
    WriteMailOut(m_session.Options().mailOutFolder, m_strMail);
}

void WriteMailOut(const std::string& folder, const std::string& mail)
{
    if (folder.empty())
        return;
    std::error_code failed;
    size_t count = 0;
    // With the error code a missing or unreadable folder gives no entries instead of an exception;
    // the failure then shows when the file cannot be opened.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        count += entry.is_regular_file() ? 1 : 0;
    const std::filesystem::path path = std::filesystem::path(folder) / FormatToStdString("%03lu.mail", static_cast<unsigned long>(count + 1));
    std::ofstream out(path, std::ios::binary);
    out.write(mail.data(), std::streamsize(mail.size()));
    // Covers a failed opening as well as a failed write, since writing to an unopened stream
    // leaves it in error. The problem is only reported, and the caller's dialogue goes on as if
    // the mail had been kept.
    if (!out)
        std::cerr << "tavixsim: the mail cannot be written to " << path.string() << "\n";
}

void CMailHost::BinaryUploadDone(CBPlusHost& transfer)
{
    if (transfer.GetOutcome() != CBPlusHost::completed) {
        m_session.Line("◆アップロードに失敗しました◆");
        MailPrompt();
        return;
    }
    m_strMail = transfer.GetReceived();
    m_session.Line("－アップロード終了－");
    m_session.Line("題名を入力してください");
    m_step = sBinarySubject;
    m_session.Prompt("", "：");
}

// An empty answer ends the destinations: the mail goes when one was confirmed. A known ID is
// confirmed after its absence notice, the question glued to the notice's rows.
void CMailHost::BinaryDestination(const std::string& id)
{
    if (id.empty()) {
        m_session.Line(m_destinations.empty() ? "－宛先がありません－" : kUploadedEnd);
        // Must agree with the line just shown: sBinarySend reads the answer to the send question,
        // while sBinaryCancel cancels on any answer.
        m_step = m_destinations.empty() ? sBinaryCancel : sBinarySend;
        m_session.Prompt("", "：");
        return;
    }
    const CHostMailbox* box = m_fixture.FindMailbox(id);
    // IDs are checked as in ReadMail but without its exception for "@". A refused ID leaves the
    // step at sBinaryTo, so the next line is taken as another ID.
    if ((!box && !m_fixture.FindUser(id)) || (box && box->Has("refused"))) {
        if (m_session.Record())
            m_session.Record()->Write("mail", "refused " + id);
        m_session.Line("◆" + id + "は登録されていません◆");
        m_session.Prompt("", "：");
        return;
    }
    std::string pending;
    if (box && !box->absence.empty()) {
        m_session.Line(id + "不在通知：");
        pending = NoticeRows(box->absence);
    }
    m_session.Line(pending + "確認 " + id + " (1:OK  2:NG) ");
    // Kept here until sBinaryConfirm reads the answer; the ID is not a destination before that.
    m_strKey = id;
    m_step = sBinaryConfirm;
    m_session.Prompt("", "：");
}

void CMailHost::OptionMenu()
{
    m_session.Line("1:不在通知　4:MIMEオプション　E:終了");
    m_step = sOptMenu;
    m_session.Prompt("", "＞");
}

// The option menu's dialogues; the notice typed goes into the user's mailbox (absence.txt's lines).
void CMailHost::Option(const std::string& line)
{
    // May be null. The dialogues still run then and the record is written, but there is no mailbox
    // to change.
    CHostMailbox* box = Mailbox();
    const std::string answer = AsciiUpper(line);
    switch (m_step) {
    case sOptMenu:
        if (answer == "E") {
            MailPrompt();
        } else if (answer == "1") {
            m_session.Line("不在通知（1:登録　2:表示　3:解除）");
            m_step = sNoticeMenu;
            m_session.Prompt("", "＞");
        } else if (answer == "4") {
            m_session.Line("MIMEメールを（1:受け取らない　2:MIMEのまま受け取る）");
            m_step = sMimeOption;
            m_session.Prompt("", "：");
        } else {
            OptionMenu();
        }
        return;
    case sNoticeMenu:
        if (answer == "1") {
            // The notice is gathered in the same buffer as a mail's text, so it starts empty.
            m_strMail.clear();
            m_session.Line("不在通知を入力してください（/POSTで終了）");
            m_step = sNoticeText;
        } else if (answer == "3") {
            m_session.Line("不在通知を解除します（1:はい　2:いいえ）");
            m_step = sNoticeCancel;
            m_session.Prompt("", "：");
        } else {
            OptionMenu();
        }
        return;
    case sNoticeText:
        if (line != "/POST") {
            m_strMail += line + "\n";
        } else if (box && box->Has("notice-question")) {
            // Some mailboxes put one more prompt before the registration question; its answer is
            // not looked at.
            m_step = sNoticeFirst;
            m_session.Prompt("", "：");
        } else {
            NoticeEnd();
        }
        return;
    case sNoticeFirst:
        NoticeEnd();
        return;
    case sNoticeRegister:
        if (answer == "1") {
            if (box) {
                // The new notice replaces the old one. Each typed line becomes one row without its
                // newline, and the last newline adds no empty row; a blank line typed in between
                // stays as an empty string, which NoticeRows shows as 80 blanks.
                box->absence.clear();
                std::istringstream in(m_strMail);
                for (std::string row; std::getline(in, row);)
                    box->absence.push_back(row);
            }
            // The size counts a newline for each line: "AB" and "C" are recorded as 5.
            if (m_session.Record())
                m_session.Record()->Write("mail", "absence registered " + std::to_string(m_strMail.size()));
        }
        OptionMenu();
        return;
    case sNoticeCancel:
        if (answer == "1") {
            if (box)
                box->absence.clear();
            if (m_session.Record())
                m_session.Record()->Write("mail", "absence cancelled");
        }
        OptionMenu();
        return;
    case sMimeOption:
        if (answer == "2") {
            // The flags are a set, so choosing this again changes nothing. Answer "1" leaves a
            // flag that is already there.
            if (box)
                box->flags.insert("mime-option");
            if (m_session.Record())
                m_session.Record()->Write("mail", "mime option on");
        }
        OptionMenu();
        return;
    default:
        return;
    }
}

// Reached directly after "/POST", or by way of the extra prompt of sNoticeFirst. The text stays in
// m_strMail until sNoticeRegister reads the answer.
void CMailHost::NoticeEnd()
{
    m_session.Line("登録しますか（1:はい　2:いいえ）");
    m_step = sNoticeRegister;
    m_session.Prompt("", "：");
}
