#include "hostsim/MailHost.h"

#include "hostsim/BPlusHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/MailFixture.h"
#include "hostsim/TavixHost.h"
#include "platform/base/FormatArgs.h"

#include <cstdlib>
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
constexpr size_t kTitleSubjectBytes = 40;

std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Blanks up to width bytes, or the first width bytes.
std::string Field(const std::string& text, size_t width)
{
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

char ShownKind(char kind)
{
    return kind == 'T' ? ' ' : kind;
}

char ShownFlag(char flag)
{
    return flag == '-' ? ' ' : flag;
}

int SettingNumber(const CTavixHost& session, const char* name, int fallback)
{
    const std::string value = session.Setting(name);
    const int number = std::atoi(value.c_str());
    return number > 0 ? number : fallback;
}

} // namespace

CMailHost::CMailHost(const CHostFixture& fixture, CTavixHost& session) : m_fixture(fixture), m_session(session) {}

CHostMailbox* CMailHost::Mailbox() const
{
    return m_fixture.FindMailbox(m_session.LoggedInId());
}

CHostMail* CMailHost::FindMail(const std::string& key) const
{
    CHostMailbox* mailbox = Mailbox();
    return mailbox ? mailbox->Find(key) : nullptr;
}

void CMailHost::MailPrompt()
{
    m_step = sPrompt;
    m_session.Prompt("mail", kMailPrompt);
}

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

bool CMailHost::TakeLine(const std::string& line)
{
    switch (m_step) {
    case sOutside:
        return false;
    case sMenu:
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
        if (verb == "GO" || verb == "BYE" || verb == "LOG" || verb == "MYFORUM" || verb == "MAIL") {
            m_step = sOutside;
            return false;
        }
        Command(line);
        return true;
    }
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
    case sTransfer:
        return true;
    case sDelete:
        if (line == "1")
            Delete(m_strKey);
        MailPrompt();
        return true;
    }
    return true;
}

void CMailHost::Command(const std::string& line)
{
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
        Download(key, verb == "DOWN");
    } else if (verb == "DEL" && !key.empty()) {
        if (FindMail(key)) {
            Delete(key);
            m_session.Line("－メールを削除しました－");
        } else {
            m_session.Line(kWrongNumber);
        }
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
    int number = 0;
    for (const CHostMail& mail : mailbox->mails)
        oneLine ? OneLineEntry(++number, mail) : TwoLineEntry(++number, mail);
    if (mailbox->Has("odd-list"))
        m_session.Line("      ＊＊＊");
}

// 78 bytes: number, sender 6-26, name 28-60, kind 61, flag 63, read mark 67, key 70-77; then the
// subject from byte 6.
void CMailHost::TwoLineEntry(int number, const CHostMail& mail)
{
    std::string first = FormatToStdString("%4d  ", number) + Field(mail.sender, 21) + " " + Field(mail.name, 33) +
                        mail.kind + " " + mail.flag + "   " + (mail.bRead ? '*' : ' ') + "  " + Field(mail.key, 8);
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
    std::string line = FormatToStdString("%c%4d ", mail.bRead ? '*' : ' ', number) + Field(mail.sender, 21) + " " +
                       ShownFlag(mail.flag) + ShownKind(mail.kind) + " " + Field(mail.subject, kTitleSubjectBytes) +
                       Field(mail.key, 8);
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
    if (mail->kind == 'B' || mail->kind == 'N') {
        m_session.Line("◆番号" + key + "はバイナリーのため、表示出来ません◆");
        MailPrompt();
        return;
    }
    if (mail->Has("binary-notice"))
        m_session.Line("◆番号" + key + "はバイナリーのため、表示出来ません◆");
    m_strKey = key;
    m_nNextLine = 0;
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
    const bool paged = m_session.Setting("PAGE") == "ON";
    const size_t page = size_t(SettingNumber(m_session, "LINE", 99));
    const size_t count = mail->lines.size();
    const bool glued = mail->Has("glued-action");
    for (size_t shown = 0; m_nNextLine < count; ++shown) {
        if (paged && shown == page) {
            m_step = sMore;
            m_session.Prompt("", "more>");
            return;
        }
        const std::string& line = mail->lines[m_nNextLine++];
        if (glued && m_nNextLine == count) {
            m_step = sAction;
            m_session.Prompt("", line + "action:");
            return;
        }
        m_session.Line(line);
        if (mail->Has("drop-mid-mail")) {
            m_session.Drop();
            return;
        }
    }
    m_step = sAction;
    m_session.Prompt("", "action:");
}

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
    const CHostMail* mail = FindMail(m_strKey);
    auto transfer = std::make_unique<CBPlusHost>();
    if (mail->Has("failed-transfer"))
        transfer->SetFailAfter(1);
    transfer->StartDownload(name, mail->content);
    m_step = sTransfer;
    m_session.StartTransfer(std::move(transfer), [this](CBPlusHost& done) { DownloadDone(done); });
}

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
    if (mailbox && mailbox->Remove(key) && m_session.Record())
        m_session.Record()->Write("mail", "deleted " + key);
}
