// The address book on the host against the simulated service over loopback: the reserved changes
// of one ID carried out after one "ADD", each error of the book's dialogues logged and its item kept,
// the book read back into MAIL\<ID>.ADD equal to the host's listing, and a listing broken off or
// refused leaving the address file whole or empty.
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "mail/AddressBookAP.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/TavixSession.h"
#include "tests/support/ToDoItems.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the address book's sequence against a simulated host and compares what it leaves behind:
// the lines the host recorded, the items still in the run list, the error log and the address file
// under MAIL. A test first writes fixture files and reserves items with Add; RunBook then starts
// the host and runs the session, in which the sequence moves the two list positions it was given
// pointers to. Dialogue cuts the typed lines out of the record, while Book and Member build the
// expected file in the listing's fixed columns.
const char kHeader[] = "同報グループ名    ID                名前";

std::string Pad(const std::string& text, size_t width)
{
    std::string field = text;
    // Text longer than the width keeps its full length, as resize alone would cut it. 友人 takes 4
    // bytes and gets 14 blanks at width 18.
    field.resize(std::max(width, text.size()), ' ');
    return field;
}

// The listing's line of a member; the group named on a group's first line only.
std::string Member(const std::string& group, const std::string& id, const std::string& name = "")
{
    return Pad(group, 18) + (name.empty() ? id : Pad(id, 18) + name);
}

std::string Book(const std::vector<std::string>& lines)
{
    std::string text = std::string(kHeader) + "\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

const char kFixtureBook[] = "友人 QVX00002 花子\n友人 QVX00003 太郎\n仕事 QVX00004\n";

class AddressBookAPTest : public TavixSessionTest {
protected:
    // Besides the users of kUsers, IDs 3 to 9 exist so that they can be added as members; QVX00009
    // is marked as refused, and the cases use it as the ID the host does not take. The host is
    // started later, in RunBook, so a test can still overwrite these files.
    AddressBookAPTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
        m_folder.MakeFolder("fixture/mail/QVX00009");
        std::string users = kUsers;
        for (int i = 3; i <= 9; ++i)
            users += "QVX0000" + std::to_string(i) + " pw no-news\n";
        m_folder.Write("fixture/users.txt", users);
        Fixture("mail/QVX00009/mailbox.txt", "refused");
        Fixture("mail/QVX00001/address.txt", kFixtureBook);
        ErrorLogStart();
    }
    CToDoItem* Add(int op, const char* p1 = "", const char* p2 = "", const char* p3 = "", const char* id = "QVX00001")
    {
        CToDoItem* item = NewToDoItem(id, "MAIL", id, op, p1, "");
        item->m_strParam[1] = p2;
        item->m_strParam[2] = p3;
        m_run.AddTail(item);
        return item;
    }
    // Both positions are the caller's variables and are handed to the sequence by address, so the
    // test sees where it left them. They must outlive the run.
    std::vector<int> RunBook(POSITION& current, POSITION& next)
    {
        StartHost();
        current = m_run.GetHeadPosition();
        next = nullptr;
        return Run("QVX00001", {[this, &current, &next] { return new CAddressBookAP(&m_run, &current, &next); }});
    }
    // What was typed in the book's menu, from after "ADD" up to the listing.
    std::string Dialogue() const
    {
        // The first ADD counts, as a mail item enters the menu twice, and the last 4 is the
        // listing's. The 10 skipped characters are "host: ADD\n"; a read alone gives an empty
        // text. When a mark is missing the whole text comes back, so the failed comparison shows
        // it.
        const std::string commands = CommandsAfterLogin();
        const size_t from = commands.find("host: ADD\n");
        const size_t to = commands.rfind("host: 4\n");
        if (from == std::string::npos || to == std::string::npos || to < from)
            return commands;
        return commands.substr(from + 10, to - from - 10);
    }
    std::vector<std::string> Logged() const { return ErrorLogMessages(ErrorLogText()); }

    CToDoList m_run;
};

} // namespace

// Two items of the ID after one "ADD", the read once, the other ID's item left where the executor
// goes on.
TEST_F(AddressBookAPTest, CarriesOutTheIdsItemsAndReadsTheBookOnce)
{
    Add(kToDoAddressAdd, "家族", "QVX00005,QVX00006");
    Add(kToDoAddressRead);
    CToDoItem* other = Add(kToDoAddressAdd, "x", "QVX00001", "", "QVX00002");
    POSITION current = nullptr, next = nullptr;

    const auto results = RunBook(current, next);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    const std::string commands = CommandsAfterLogin();
    // The two IDs share one add dialogue: the group is typed once, and two empty lines end it
    // after the second ID. The reserved read then gives a single listing, started by 4.
    EXPECT_EQ(commands, "host: MAIL\nhost: ADD\nhost: 1\nhost: 家族\nhost: 1\nhost: QVX00005\nhost: 1\n"
                        "mail: address add 家族 QVX00005\nhost: QVX00006\nhost: 1\nmail: address add 家族 QVX00006\n"
                        "host: \nhost: \nhost: 4\nhost: 1\nhost: E\n");
    ASSERT_EQ(m_run.GetCount(), 1);
    // Comparing pointers shows that the other ID's item itself stayed. Both positions rest on it,
    // so the executor resumes there.
    EXPECT_EQ(m_run.GetHead(), other);
    EXPECT_EQ(next, m_run.GetHeadPosition());
    EXPECT_EQ(current, next);
    EXPECT_EQ(File("MAIL/QVX00001.ADD"),
              Book({Member("友人", "QVX00002", "花子"), Member("", "QVX00003", "太郎"), Member("仕事", "QVX00004"),
                    Member("家族", "QVX00005"), Member("", "QVX00006")}));
    EXPECT_FALSE(m_folder.Exists("MAIL/QVX00001.AD$"));
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
}

struct AddressBookCase {
    // Becomes part of the test's name, so it must be unique in the table and hold letters and
    // digits without blanks.
    const char* name;
    int op;
    const char* p1;
    const char* p2;
    const char* p3;
    const char* flags;
    // True also with an error logged, when part of a delete or add went through: one of two IDs is
    // enough. A book that is full before the last ID keeps the item although three IDs were added.
    bool done;              // the item left the run list
    const char* dialogue;   // typed after "ADD", before the listing
    const char* logged;     // the error's message, or empty
    const char* detail;     // a text the entry holds
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class AddressBookCaseTest : public AddressBookAPTest, public ::testing::WithParamInterface<AddressBookCase> {};

TEST_P(AddressBookCaseTest, CarriesOutTheItem)
{
    const AddressBookCase& c = GetParam();
    Fixture("mail/QVX00001/mailbox.txt", c.flags);
    // The members written by the fixture's constructor have to go as well, or the book would not
    // be empty.
    if (std::string(c.flags) == "no-book")
        Fixture("mail/QVX00001/address.txt", "");
    Add(c.op, c.p1, c.p2, c.p3);
    POSITION current = nullptr, next = nullptr;

    const auto results = RunBook(current, next);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(Dialogue(), c.dialogue);
    EXPECT_EQ(m_run.IsEmpty(), c.done);
    const std::vector<std::string> logged = Logged();
    if (*c.logged) {
        ASSERT_EQ(logged.size(), 1u) << ErrorLogText();
        EXPECT_EQ(logged[0], c.logged);
        // The detail is sought in the raw log, since Logged gives the message without it.
        EXPECT_NE(ErrorLogText().find(c.detail), std::string::npos) << ErrorLogText();
    } else {
        EXPECT_TRUE(logged.empty()) << ErrorLogText();
    }
    // The book is read back in every case, also where no read was reserved or the item failed. 42
    // is the header's 40 bytes, 14 + 4 + 2 + 16 + 4 with two bytes to a Japanese character, plus
    // CR LF; the members below it differ by case and are not compared.
    EXPECT_EQ(File("MAIL/QVX00001.ADD").substr(0, 42), std::string(kHeader) + "\r\n");
}

// The numbers typed are positions in the host's lists, so they follow from kFixtureBook. Deleting
// QVX00003 from 友人 types 3 for the deletion, 1 for the first group, 2 for its second member and 1
// to confirm; 仕事 is group 2, and 0 stands for the group as a whole. A member that is not listed is
// left with E, a missing group with M. In the two AddFull cases three additions to the fixture's
// three members succeed, and a fourth ID gets the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressBookCaseTest,
    ::testing::Values(
        AddressBookCase{"DeleteOneOfTwoMissing", kToDoAddressDelete, "友人", "QVX00003,QVX00007", "", "", true,
                 "host: 3\nhost: 1\nhost: 2\nhost: 1\nmail: address delete 友人 QVX00003\n",
                 "アドレスブックに該当するメンバがないため削除できません。", "グループ名：友人  ＩＤ：QVX00007"},
        AddressBookCase{"DeleteNoneThere", kToDoAddressDelete, "友人", "QVX00007", "", "", false, "host: 3\nhost: 1\nhost: E\n",
                 "アドレスブックに該当するメンバがないため削除できません。", "ＩＤ：QVX00007"},
        AddressBookCase{"DeleteMissingGroup", kToDoAddressDelete, "同僚", "QVX00002", "", "", false, "host: 3\nhost: M\n",
                 "アドレスブックに該当するグループがないため削除できません。", "グループ名：同僚  ＩＤ：QVX00002"},
        AddressBookCase{"DeleteGroup", kToDoAddressGroupDelete, "仕事", "", "", "", true,
                 "host: 3\nhost: 2\nhost: 0\nhost: 1\nmail: address delete group 仕事\n", "", ""},
        AddressBookCase{"RenameGroup", kToDoAddressGroupRename, "友人", "親友", "", "", true,
                 "host: 2\nhost: 1\nhost: 0\nhost: 親友\nhost: 1\nmail: address rename 友人 親友\n", "", ""},
        AddressBookCase{"ChangeMember", kToDoAddressChange, "友人", "QVX00003", "QVX00005", "", true,
                 "host: 2\nhost: 1\nhost: 2\nhost: QVX00005\nhost: 1\nmail: address change 友人 QVX00003 QVX00005\n",
                 "", ""},
        AddressBookCase{"ChangeMissingMember", kToDoAddressChange, "友人", "QVX00007", "QVX00005", "", false,
                 "host: 2\nhost: 1\nhost: E\n", "アドレスブックに該当するメンバがないため変更できません。",
                 "グループ名友人  QVX00007->QVX00005"},
        AddressBookCase{"ChangeToARefusedId", kToDoAddressChange, "友人", "QVX00003", "QVX00009", "", false,
                 "host: 2\nhost: 1\nhost: 2\nhost: QVX00009\nhost: \n", "アドレスブックを変更できません。",
                 "グループ名：友人  QVX00003->QVX00009"},
        AddressBookCase{"ChangeInAnEmptyBook", kToDoAddressChange, "友人", "QVX00003", "QVX00005", "no-book", false,
                 "host: 2\n", "アドレスブックを変更できません。", "◆同報グループがありません◆"},
        AddressBookCase{"AddFullAfterTheLast", kToDoAddressAdd, "友人", "QVX00005,QVX00006,QVX00007", "", "", true,
                 "host: 1\nhost: 友人\nhost: 1\nhost: QVX00005\nhost: 1\nmail: address add 友人 QVX00005\n"
                 "host: QVX00006\nhost: 1\nmail: address add 友人 QVX00006\nhost: QVX00007\nhost: 1\n"
                 "mail: address add 友人 QVX00007\n",
                 "", ""},
        AddressBookCase{"AddFullBeforeTheLast", kToDoAddressAdd, "友人", "QVX00005,QVX00006,QVX00007,QVX00008", "", "",
                 false,
                 "host: 1\nhost: 友人\nhost: 1\nhost: QVX00005\nhost: 1\nmail: address add 友人 QVX00005\n"
                 "host: QVX00006\nhost: 1\nmail: address add 友人 QVX00006\nhost: QVX00007\nhost: 1\n"
                 "mail: address add 友人 QVX00007\n",
                 "アドレスブックの最大件数を超えたためデータを追加できません。", "グループ名：友人  ＩＤ：QVX00008"},
        AddressBookCase{"AddARefusedId", kToDoAddressAdd, "仕事", "QVX00009,QVX00005", "", "", true,
                 "host: 1\nhost: 仕事\nhost: 1\nhost: QVX00009\nhost: QVX00005\nhost: 1\n"
                 "mail: address add 仕事 QVX00005\nhost: \nhost: \n",
                 "アドレスブックにデータを追加できません。", "グループ名：仕事  ＩＤ：QVX00009"},
        AddressBookCase{"AddToAFullBook", kToDoAddressAdd, "仕事", "QVX00005", "", "address-full", false, "host: 1\n",
                 "アドレスブックにデータを追加できません。", "グループ名：仕事  ＩＤ：QVX00005"},
        AddressBookCase{"ReadAlone", kToDoAddressRead, "", "", "", "", true, "", "", ""},
        AddressBookCase{"UnknownCode", 0xa1, "", "", "", "", false, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A listing the host refuses empties the address file; one the line drops in keeps the old file
// whole and leaves no side file.
class AddressBookListingTest : public AddressBookAPTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AddressBookListingTest, ARefusedListingEmptiesTheFileAndACutOneKeepsIt)
{
    const bool refused = GetParam();
    // The old file names a group the host's book lacks, so a kept file cannot be taken for a
    // freshly read one.
    const std::string old = Book({Member("古い", "QVX00002")});
    Fixture("mail/QVX00001/mailbox.txt", refused ? "address-refused" : "drop-mid-listing");
    m_folder.Write("MAIL/QVX00001.ADD", old);
    Add(kToDoAddressRead);
    POSITION current = nullptr, next = nullptr;

    const auto results = RunBook(current, next);

    // A refusal is no failure of the sequence: it ends as done with an emptied file. A dropped
    // line aborts it, and the old text must survive the part of the listing that had already come.
    if (refused) {
        EXPECT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
        EXPECT_EQ(File("MAIL/QVX00001.ADD"), "");
    } else {
        EXPECT_EQ(results.back(), kAborted) << Record();
        EXPECT_EQ(File("MAIL/QVX00001.ADD"), old);
    }
    EXPECT_FALSE(m_folder.Exists("MAIL/QVX00001.AD$"));
}

INSTANTIATE_TEST_SUITE_P(Host, AddressBookListingTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Refused" : "Cut"); });

// A received address-book mail appended (177) or put in place (176): the book's menu left for
// "MAIL>", the mail shown and answered, the menu entered again; the item done, the read after it.
class AddressBookMailTest : public AddressBookAPTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AddressBookMailTest, AReceivedBookMailIsHandedToTheHost)
{
    const bool replace = GetParam();
    Fixture("mail/QVX00001/1.txt", "key: ADR00001\nkind: A\nsender: QVX00002\nsubject: 住所録\n\n友人 QVX00005\n");
    // Builds a mail list line in fixed columns: the sender padded to 21, kind and subject, then
    // the key at offset 65. REA is typed with that key, and the item carries it in this title
    // alone.
    std::string title = "QVX00002";
    title.resize(21, ' ');
    title += "  A 住所録";
    title.resize(65, ' ');
    title += "ADR00001";
    Add(replace ? kToDoAddressFromMailReplace : kToDoAddressFromMailAdd, title.c_str());
    POSITION current = nullptr, next = nullptr;

    const auto results = RunBook(current, next);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    const std::string dialogue = Dialogue();
    // 27 characters are the 8 of the E line and the 19 of the REA line. The menu is left before
    // the mail is read, hence the second ADD counted below.
    EXPECT_EQ(dialogue.substr(0, 27), std::string("host: E\nhost: REA ADR00001\n")) << dialogue;
    EXPECT_NE(dialogue.find(replace ? "host: EXC\n" : "host: APP\n"), std::string::npos) << dialogue;
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "host: ADD\n"), 2u);
    EXPECT_TRUE(m_run.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Action, AddressBookMailTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Replace" : "Append"); });
