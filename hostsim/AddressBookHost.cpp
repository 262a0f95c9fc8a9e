/*
 * Plays the host's side of an address book dialogue over one mailbox's groups, a typed line at a
 * time. Enter must come first, since it sets the mailbox that the other methods use without a
 * test. From then on TakeLine goes by m_step to know which question a line answers, acts on it and
 * asks the next one. What must outlast a line, such as the chosen group, the entry and the typed
 * value, waits in members until a confirmation changes the book.
 */
#include "hostsim/AddressBookHost.h"

#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/HostText.h"
#include "hostsim/MailFixture.h"
#include "hostsim/TavixHost.h"
#include "platform/base/FormatArgs.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

constexpr const char* kMenuLine = "アドレスブック（1:追加　2:変更　3:削除　4:一覧　E:終了）";
constexpr const char* kListEnd = " (1:一覧表示　E:終了)";
constexpr const char* kHeader = "同報グループ名    ID                名前";
constexpr const char* kRefusedId = "◆そのＩＤは登録できません◆";
// The width of the listing's first two columns. The heading fits it: seven double-width characters
// and four blanks make 18.
constexpr size_t kNameBytes = 18;

// Text over the width is kept whole and pushes the rest of its line to the right.
std::string Field(const std::string& text, size_t width)
{
    std::string field = text;
    if (field.size() < width)
        field.resize(width, ' ');
    return field;
}

// A number typed at a prompt; 0 when the line is no number.
size_t Number(const std::string& line)
{
    // Six digits at most keep atoi within an int. A typed "0" gives 0 too, so where 0 is a choice
    // the caller compares the line itself with "0".
    if (line.empty() || line.size() > 6 || line.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return size_t(std::atoi(line.c_str()));
}

} // namespace

void CAddressBookHost::Enter(CHostMailbox* mailbox)
{
    // Kept by pointer and changed in place, so the mailbox must outlive the dialogue.
    m_pBox = mailbox;
    Menu();
}

void CAddressBookHost::Menu()
{
    m_session.Line(kMenuLine);
    m_step = aMenu;
    m_session.Prompt("", "＞");
}

void CAddressBookHost::Ask(Step step, const std::string& question)
{
    m_session.Line(question);
    m_step = step;
    m_session.Prompt("", "：");
}

void CAddressBookHost::Record(const std::string& what)
{
    // A session without a record skips this, and the change to the book is made all the same.
    if (m_session.Record())
        m_session.Record()->Write("mail", "address " + what);
}

bool CAddressBookHost::IsKnownId(const std::string& id) const
{
    if (!m_fixture.FindUser(id))
        return false;
    // A user who has no mailbox is accepted; among known users only a mailbox flagged "refused"
    // turns an ID down.
    const CHostMailbox* box = m_fixture.FindMailbox(id);
    return !box || !box->Has("refused");
}

void CAddressBookHost::GroupList(Step next)
{
    // With no group to choose, the step in next is not entered and the user is back at the menu.
    if (m_pBox->addressBook.empty()) {
        m_session.Line("◆同報グループがありません◆");
        Menu();
        return;
    }
    int number = 0;
    for (const CHostAddressGroup& group : m_pBox->addressBook)
        m_session.Line(FormatToStdString("%3d: ", ++number) + group.name);
    m_step = next;
    m_session.Prompt("", "＞");
}

CHostAddressGroup* CAddressBookHost::ChosenGroup(const std::string& line)
{
    const size_t number = Number(line);
    if (number == 0 || number > m_pBox->addressBook.size()) {
        // "M" is the way back and gets no error line; any other wrong input, 0 included, gets one.
        // Both end at the menu, and the null tells TakeLine to ask nothing more.
        if (AsciiUpper(line) != "M")
            m_session.Line("◆番号の選択に誤りがあります◆");
        Menu();
        return nullptr;
    }
    // Later lines use this index; the pointer returned is good only until the book changes.
    m_nGroup = number - 1;
    return &m_pBox->addressBook[m_nGroup];
}

void CAddressBookHost::Entries(const CHostAddressGroup& group, const char* zeroLine, Step next)
{
    int number = 0;
    for (const auto& member : group.members)
        m_session.Line(FormatToStdString("%3d: ", ++number) + member.first + " " + member.second);
    // 0 stands for the group itself, which is why members are numbered from 1, one above their
    // index.
    m_session.Line(std::string("  0: ") + zeroLine);
    m_step = next;
    m_session.Prompt("", "＞");
}

bool CAddressBookHost::TakeLine(const std::string& line)
{
    // Choices and IDs to add are read in upper case, so "e" works like "E"; a group name is taken
    // from line and keeps the case typed.
    const std::string answer = AsciiUpper(line);
    switch (m_step) {
    case aMenu:
        if (answer == "E")
            return false;
        if (answer == "1") {
            if (m_pBox->Has("address-full")) {
                m_session.Line("◆アドレスブックにこれ以上登録できません◆");
                Menu();
            } else {
                Ask(aAddName, "同報グループ名を入力してください");
            }
        } else if (answer == "2") {
            GroupList(aChangeGroup);
        } else if (answer == "3") {
            GroupList(aDelGroup);
        } else if (answer == "4") {
            if (m_pBox->Has("address-refused")) {
                m_session.Line("◆アドレスブックを表示できません◆");
                Menu();
            } else {
                m_session.Line("アドレスブックの表示");
                m_session.Line(kListEnd);
                m_step = aList;
                m_session.Prompt("", "＞");
            }
        } else {
            Menu();
        }
        return true;
    case aAddName:
        // Only remembered here. The group is made by Confirm with its first member, so giving up
        // before that leaves no empty group behind.
        m_strGroup = line;
        Ask(aAddKind, "グループの種類（1:同報　2:やめる）");
        return true;
    case aAddKind:
        if (answer != "1")
            Menu();
        else
            Ask(aAddId, "宛先ＩＤを入力してください（改行のみで終了）");
        return true;
    case aAddId:
        Add(answer);
        return true;
    case aAddConfirm:
        Confirm(answer);
        return true;
    case aAddEnd:
        Menu();
        return true;
    case aChangeGroup:
        if (const CHostAddressGroup* group = ChosenGroup(line))
            Entries(*group, "グループ名の変更", aChangeEntry);
        return true;
    case aChangeEntry:
        m_nEntry = Number(line);
        // Number gives 0 for "0" and for nonsense alike, so the line is compared as well. In a
        // group of three, "2" asks for a new ID, "0" for a new name, and "4", "x" or "E" return to
        // the menu.
        if (answer == "E" || (line != "0" && (m_nEntry == 0 || m_nEntry > m_pBox->addressBook[m_nGroup].members.size())))
            Menu();
        else
            Ask(aChangeValue, m_nEntry == 0 ? "新しいグループ名を入力してください" : "新しいＩＤを入力してください");
        return true;
    case aChangeValue:
        ChangeValue(line);
        return true;
    case aChangeRefused:
        Menu();
        return true;
    case aChangeConfirm:
        if (answer == "1")
            ChangeConfirmed();
        Menu();
        return true;
    case aDelGroup:
        if (const CHostAddressGroup* group = ChosenGroup(line))
            Entries(*group, "グループごと削除", aDelEntries);
        return true;
    case aDelEntries:
        if (answer == "E") {
            Menu();
            return true;
        }
        m_strEntries = line;
        Ask(aDelConfirm, line == "0" ? "グループを削除します（1:はい　2:いいえ）" : "削除します（1:はい　2:いいえ）");
        return true;
    case aDelConfirm:
        if (answer == "1")
            DeleteConfirmed();
        Menu();
        return true;
    case aList:
        if (answer == "E")
            return false;
        // A drop during the listing skips the prompt, as the line is gone, but still returns true:
        // only "E" leaves the book.
        if (answer == "1" && !List())
            return true;
        m_session.Line(kListEnd);
        m_session.Prompt("", "＞");
        return true;
    }
    return true;
}

// An ID typed for the group: refused when unknown or when the group is full already.
void CAddressBookHost::Add(const std::string& id)
{
    if (id.empty()) {
        Ask(aAddEnd, "登録を終わります（改行）");
        return;
    }
    auto found = std::find_if(m_pBox->addressBook.begin(), m_pBox->addressBook.end(),
                              [&](const CHostAddressGroup& g) { return g.name == m_strGroup; });
    // A name not in the book yet cannot be full. For an existing group the limit is tested before
    // the ID is accepted, so with 5 members a sixth is refused.
    if (!IsKnownId(id) || (found != m_pBox->addressBook.end() && found->members.size() >= kGroupMembers)) {
        m_session.Line(kRefusedId);
        // The step stays aAddId, so the next line is another try at an ID.
        m_session.Prompt("", "：");
        return;
    }
    m_strValue = id;
    Ask(aAddConfirm, id + " を登録します（1:はい　2:いいえ）");
}

void CAddressBookHost::Confirm(const std::string& answer)
{
    if (answer != "1") {
        Ask(aAddId, "－取り消しました－");
        return;
    }
    auto found = std::find_if(m_pBox->addressBook.begin(), m_pBox->addressBook.end(),
                              [&](const CHostAddressGroup& g) { return g.name == m_strGroup; });
    // The iterator is taken from insert, because the insertion can make the old one invalid.
    if (found == m_pBox->addressBook.end())
        found = m_pBox->addressBook.insert(m_pBox->addressBook.end(), CHostAddressGroup{m_strGroup, {}});
    found->members.emplace_back(m_strValue, std::string());
    Record("add " + m_strGroup + " " + m_strValue);
    // The fifth member ends the entry by itself, without a question for another ID.
    if (found->members.size() >= kGroupMembers) {
        m_session.Line("－宛先ID最終登録－");
        Menu();
        return;
    }
    Ask(aAddId, "－登録しました－");
}

void CAddressBookHost::ChangeValue(const std::string& value)
{
    m_strValue = value;
    const bool rename = m_nEntry == 0;
    // A new name has 1 to 16 bytes, which leaves at least two blanks before the ID in the
    // listing's 18-byte field. An ID is looked up in upper case, the form ChangeConfirmed stores.
    if ((rename && (value.empty() || value.size() > 16)) || (!rename && !IsKnownId(AsciiUpper(value)))) {
        m_session.Line(rename ? "◆グループ名が正しくありません◆" : kRefusedId);
        // One more line is read and ignored before the menu returns.
        m_step = aChangeRefused;
        m_session.Prompt("", "：");
        return;
    }
    Ask(aChangeConfirm, value + " に変更します（1:はい　2:いいえ）");
}

void CAddressBookHost::ChangeConfirmed()
{
    CHostAddressGroup& group = m_pBox->addressBook[m_nGroup];
    if (m_nEntry == 0) {
        // Recorded before the assignment, while the old name can still be read.
        Record("rename " + group.name + " " + m_strValue);
        group.name = m_strValue;
    } else {
        auto& member = group.members[m_nEntry - 1];
        Record("change " + group.name + " " + member.first + " " + AsciiUpper(m_strValue));
        // The name kept beside the old ID is not passed on to the new one.
        member = {AsciiUpper(m_strValue), std::string()};
    }
    m_session.Line("－変更しました－");
}

void CAddressBookHost::DeleteConfirmed()
{
    CHostAddressGroup& group = m_pBox->addressBook[m_nGroup];
    if (m_strEntries == "0") {
        Record("delete group " + group.name);
        // After the erase m_nGroup no longer points at this group. TakeLine shows the menu next,
        // and ChosenGroup sets the index again before it is used.
        m_pBox->addressBook.erase(m_pBox->addressBook.begin() + std::ptrdiff_t(m_nGroup));
        m_session.Line("－削除しました－");
        return;
    }
    std::set<size_t> numbers;
    std::istringstream list(m_strEntries);
    // "1,3,9" on five members deletes the first and third; 9 matches nobody. A part that is no
    // number becomes 0, which matches nobody either, and the set makes a repeated number count
    // once.
    for (std::string number; std::getline(list, number, ',');)
        numbers.insert(Number(number));
    std::vector<std::pair<std::string, std::string>> kept;
    // The members to keep are copied instead of the others being erased one by one, so each number
    // still means the entry the user saw.
    for (size_t i = 0; i < group.members.size(); ++i) {
        if (numbers.count(i + 1))
            Record("delete " + group.name + " " + group.members[i].first);
        else
            kept.push_back(group.members[i]);
    }
    // A group that loses all its members stays in the book: GroupList still numbers it, while List
    // prints no line for it.
    group.members.swap(kept);
    m_session.Line("－削除しました－");
}

// The listing: the column line, then a line a member, the group's name on its first one only.
// FALSE when the line dropped in it.
bool CAddressBookHost::List()
{
    m_session.Line(kHeader);
    for (const CHostAddressGroup& group : m_pBox->addressBook) {
        bool first = true;
        for (const auto& member : group.members) {
            // A member without a name ends the line with the bare ID, with no blanks after it.
            const std::string address = member.second.empty() ? member.first : Field(member.first, kNameBytes);
            m_session.Line(Field(first ? group.name : std::string(), kNameBytes) + address + member.second);
            first = false;
            // The flag cuts the listing after its first member line; a book without members prints
            // none and runs to its end.
            if (m_pBox->Has("drop-mid-listing")) {
                m_session.Drop();
                return false;
            }
        }
    }
    return true;
}
