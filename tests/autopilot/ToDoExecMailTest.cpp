// The executor's mail branch against the simulated service over loopback: mail entered once for
// its items, the new-mail walk only after the log-in's notice, a reserved receive, the host's MIME
// paging undone before the next item of the ID unless it receives a MIME mail, items of mail work
// this build has no autopilot for left untouched, a failed receive kept, and a reserved text mail sent.
#include "autopilot/ToDoExecAP.h"
#include "core/PathUtils.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "tests/support/TavixSession.h"
#include "tests/support/ToDoItems.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Title(char kind, const char* subject, const char* key)
{
    std::string sender = "QVX00002", padded = subject;
    sender.resize(21, ' ');
    padded.resize(40, ' ');
    return sender + "  " + kind + " " + padded + key;
}

class ToDoExecMailTest : public TavixSessionTest {
protected:
    ToDoExecMailTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("DOWNLOAD");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
        Fixture("mail/QVX00001/1.txt", "key: MIM00001\nkind: M\nsender: a@example.jp\nsubject: mime\n\n"
                                       "From: a@example.jp\nSubject: mime\n\nbody one\n");
        Fixture("mail/QVX00001/2.txt", "key: MIM00002\nkind: M\nsender: b@example.jp\nsubject: mime\nread: yes\n\n"
                                       "From: b@example.jp\n\nbody two\n");
        Fixture("mail/QVX00001/3.txt", "key: TXT00001\nsender: QVX00002\nsubject: text\nread: yes\n\n本文\n");
        m_app.m_pMailList->Find("QVX00001")->m_wReceiveKinds = kReceiveText;
    }
    CToDoItem* Add(const char* area, int op, const std::string& param1 = "")
    {
        CToDoItem* item = NewToDoItem("QVX00001", area, "QVX00001", op, param1.c_str(), "");
        m_run.AddTail(item);
        return item;
    }
    int RunExecutor()
    {
        StartHost();
        const auto results = Run("QVX00001", {[this] { return new CToDoAP(&m_run); }}, 30000);
        EXPECT_GE(results.size(), 2u);
        return results.size() < 2 ? kAborted : results[1];
    }
    std::vector<int> Left() const
    {
        std::vector<int> codes;
        for (POSITION pos = m_run.GetHeadPosition(); pos;)
            codes.push_back(static_cast<const CToDoItem*>(m_run.GetNext(pos))->m_nOpCode);
        return codes;
    }

    CToDoList m_run;
};

} // namespace

// The walk after the notice, then a reserved text mail: the paging is undone between them; the
// send item stays, a title without a kind is kept as failed.
TEST_F(ToDoExecMailTest, WalkThenAReservedTextMailWithTheCleanUpBetween)
{
    Add("MAIL", kToDoNewMailReceive);
    Add("MAIL", kToDoMailReceive, Title(' ', "text", "TXT00001"));
    Add("MAIL", kToDoTextMailSend);
    Add("MAIL", kToDoMailReceive, "short");

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    const std::string tmp = MakePath(m_app.m_strDataFolder, CString("DOWNLOAD\\MIM00001.TMP")).GetString();
    EXPECT_EQ(commands, "host: MAIL\nhost: LIST\nhost: SET LINE 9\nhost: SET PAGE ON\nhost: REA MIM00001\n"
                        "host: SAV\nhost: DOW MIM00001 PROT:BPL\nhost: " + tmp + "\nhost: 2\n"
                        "host: SET LINE 99\nhost: SET PAGE OFF\nhost: REA TXT00001\nhost: SAV\n");
    EXPECT_EQ(Left(), (std::vector<int>{kToDoTextMailSend, kToDoMailReceive}));
    EXPECT_EQ(m_app.m_nMimeHostSettings, 0);
}

// A reserved MIME mail next keeps the paging; after the last item nothing is undone.
TEST_F(ToDoExecMailTest, MimeMailsInARowKeepThePaging)
{
    Add("MAIL", kToDoMailReceive, Title('M', "mime", "MIM00001"));
    Add("MAIL", kToDoMailReceive, Title('M', "mime", "MIM00002"));

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(CountOf(commands, "SET LINE 9\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "SET LINE 99"), 0u) << commands;
    EXPECT_EQ(CountOf(commands, "host: MAIL\n"), 1u) << "entered once";
    EXPECT_TRUE(Left().empty());
    EXPECT_EQ(m_app.m_nMimeHostSettings, 1);
}

// No new-mail notice at the log-in: the walk item goes without host work; address-book work
// outside "MAIL" stays and does not enter mail.
TEST_F(ToDoExecMailTest, NoNoticeNoWalk)
{
    Fixture("mail/QVX00001/1.txt", "key: MIM00001\nkind: M\nsender: a@example.jp\nsubject: mime\nread: yes\n\nx\n");
    Add("MAIL", kToDoNewMailReceive);
    Add("zMAIL", kToDoAddressDelete);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    EXPECT_EQ(CommandsAfterLogin(), "");
    EXPECT_EQ(Left(), (std::vector<int>{kToDoAddressDelete}));
}

// The book's items of the ID run after one "ADD" and one read; the executor goes on with the item
// after them (the current one deleted meanwhile); a failed change stays.
TEST_F(ToDoExecMailTest, TheAddressBookRunHandsOnWhereItStopped)
{
    Fixture("mail/QVX00001/1.txt", "key: MIM00001\nkind: M\nsender: a@example.jp\nsubject: mime\nread: yes\n\nx\n");
    Fixture("mail/QVX00001/2.txt", "key: MIM00002\nkind: M\nsender: a@example.jp\nsubject: mime\nread: yes\n\nx\n");
    Add("MAIL", kToDoAddressAdd, "家族")->m_strParam[1] = "QVX00002";
    Add("MAIL", kToDoAddressDelete, "なし")->m_strParam[1] = "QVX00002";
    Add("MAIL", kToDoSendBookGet);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(CountOf(commands, "host: ADD\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: 4\n"), 1u) << commands;
    EXPECT_NE(commands.find("host: E\nhost: SDL\n"), std::string::npos) << commands;
    EXPECT_EQ(Left(), (std::vector<int>{kToDoAddressDelete}));
    EXPECT_NE(File("MAIL/QVX00001.ADD").find("QVX00002"), std::string::npos);
}

// A reserved text mail goes to the host at "MAIL>" and its item is done; a MIME one whose
// attachment is missing sends nothing and stays.
TEST_F(ToDoExecMailTest, AReservedTextMailIsSentAndOneWithoutItsAttachmentStays)
{
    m_folder.Write("mail.txt", "TO: QVX00002\r\nSUB: s\r\nbody\r\n");
    Add("MAIL", kToDoTextMailSend, "reserved")->m_strParam[4] = MakePath(m_app.m_strDataFolder, "mail.txt");
    CToDoItem* mime = Add("MAIL", kToDoTextMailSend, "mime");
    mime->m_strParam[3] = "MIME \"" + MakePath(m_app.m_strDataFolder, "missing.bin") + "\"";
    mime->m_strParam[4] = MakePath(m_app.m_strDataFolder, "mail.txt");

    EXPECT_EQ(RunExecutor(), AP_DONE);

    EXPECT_EQ(CommandsAfterLogin(), "host: MAIL\nhost: COM\nhost: TO: QVX00002\nhost: SUB: s\nhost: body\n"
                                    "host: /POST\nmail: sent to QVX00002 subject s bytes 25\n");
    EXPECT_EQ(Left(), (std::vector<int>{kToDoTextMailSend}));
    EXPECT_NE(File("ERRORLOG.TXT").find("missing.bin"), std::string::npos);
}

// The call's other-ID check ("zzzzzzzzz", 0x7F00) runs at the main prompt when the walk before it
// had nothing to do: the other ID, with nothing waiting, loses its new-mail walk right behind the
// check (the executor's next position) and keeps its other work; with an unread mail it keeps both.
class ToDoExecOtherIdTest : public ToDoExecMailTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ToDoExecOtherIdTest, TheCheckDropsThatIdsWalkWhenNothingWaits)
{
    const bool waiting = GetParam();
    m_folder.MakeFolder("fixture/mail/QVX00002");
    if (waiting)
        Fixture("mail/QVX00002/1.txt", "key: TXT00009\nsender: QVX00001\nsubject: s\n\nbody\n");
    Fixture("mail/QVX00001/1.txt", "key: MIM00001\nkind: M\nsender: a@example.jp\nsubject: m\nread: yes\n\nx\n");
    Fixture("mail/QVX00001/2.txt", "key: MIM00002\nkind: M\nsender: a@example.jp\nsubject: m\nread: yes\n\nx\n");
    Add("MAIL", kToDoNewMailReceive);
    Add("zzzzzzzzz", kToDoOtherIdMailCheck, "QVX00002");
    Add("MAIL", kToDoNewMailReceive)->m_strUserID = "QVX00002";
    Add("MAIL", kToDoSendBookGet)->m_strUserID = "QVX00002";

    EXPECT_EQ(RunExecutor(), AP_DONE);

    EXPECT_EQ(CommandsAfterLogin(), "host: SMCHK QVX00002\nmail: smchk QVX00002\n");
    if (waiting)
        EXPECT_EQ(Left(), (std::vector<int>{kToDoNewMailReceive, kToDoSendBookGet}));
    else
        EXPECT_EQ(Left(), (std::vector<int>{kToDoSendBookGet}));
}

INSTANTIATE_TEST_SUITE_P(Mailbox, ToDoExecOtherIdTest, ::testing::Bool());
