// The executor's group-forum branch against the simulated service over loopback: a first visit and
// an entry from one group forum into the next, the reserved handle of a new member, the room's read
// and post, a read with nothing unread marked walked without host work, the guest list, and a group
// forum missing from the list failing its items.
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "res/resource.h"
#include "store/KiosaList.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/TavixSession.h"
#include "tests/support/ToDoItems.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ToDoExecKiosaTest : public TavixSessionTest {
protected:
    ToDoExecKiosaTest()
    {
        m_folder.MakeFolder("KIOSA");
        m_folder.MakeFolder("fixture/kiosas");
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
    }
    void HostKiosa(const std::string& name, const std::string& extra, int unread = 1)
    {
        std::string text = "password gpw\nroom 1 部屋\npointer QVX00001 " + std::to_string(2 - unread) +
                           "\nmessage 1 AAA11111 一\n|本文一\nmessage 2 AAA11111 二\n|本文二\n" + extra;
        Fixture("kiosas/" + name + ".txt", text);
    }
    void Record(const char* name, const char* handle)
    {
        auto* kiosa = new CKiosaData;
        kiosa->m_strName = name;
        kiosa->m_strID1 = "QVX00001";
        kiosa->m_strHandle1 = handle;
        kiosa->m_strPassword = "gpw";
        ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(kiosa));
    }
    void Add(const char* name, int op, const char* param1 = "", const char* param2 = "", const char* param5 = "")
    {
        CToDoItem* item = NewToDoItem("QVX00001", "KIOSA", name, op, param1);
        item->m_strParam[1] = param2;
        item->m_strParam[4] = param5;
        m_run.AddTail(item);
    }
    int RunExecutor()
    {
        StartHost();
        const auto results = Run("QVX00001", {[this] { return new CToDoAP(&m_run); }}, 60000);
        EXPECT_GE(results.size(), 2u);
        return results.size() < 2 ? -99 : results[1];
    }
    bool Walked(const char* name) const
    {
        const CForumWalkData* area = m_app.m_pWalkList->FindForum("KIOSA");
        const CRoomWalkData* entry = area ? area->Find(name) : nullptr;
        return entry && entry->m_LastWalkTime != CRoomWalkData::NeverWalked();
    }
    CToDoList m_run;
};

} // namespace

TEST_F(ToDoExecKiosaTest, TwoGroupForumsInOneRun)
{
    HostKiosa("GRP1", "");
    HostKiosa("GRP2", "member QVX00001 じろう\nguest AAA11111 山田\n", 0);
    Record("GRP1", "たろう");
    Record("GRP2", "じろう");
    m_folder.Write("say.txt", "SUB:題\r\n本文です\r\n");
    // The handle reserved for a new member was given at the first visit: not sent again.
    Add("GRP1", kToDoHandleChange, "べつのなまえ", "新規");
    Add("GRP1", kToDoReadUnread);
    Add("GRP1", kToDoPost, "", "", m_folder.Path("say.txt").c_str());
    // An ordinary entry: the new-member state of the forum before does not carry over.
    Add("GRP2", kToDoHandleChange, "さぶろう", "新規");
    Add("GRP2", kToDoReadUnread);
    Add("GRP2", kToDoGuestList);
    EXPECT_EQ(RunExecutor(), 0);
    EXPECT_TRUE(m_run.IsEmpty());
    const std::string commands = CommandsAfterLogin();
    const std::string expected = "host: GO KIOSA\nhost: 2\nhost: GRP1\nhost: (password)\nhost: 1\nhost: たろう\n"
                                 "host: 1\nhost: 1\n";
    EXPECT_NE(commands.find(expected), std::string::npos) << commands;
    EXPECT_EQ(commands.find("べつのなまえ"), std::string::npos) << commands;
    EXPECT_NE(commands.find("host: COM\n"), std::string::npos) << commands;
    EXPECT_NE(commands.find("host: MOV GRP2\nhost: (password)\nhost: OPT\nhost: 1\nhost: さぶろう\n"), std::string::npos)
        << commands;
    // GRP2 has nothing unread: walked without entering its room.
    EXPECT_TRUE(Walked("GRP2"));
    EXPECT_NE(commands.find("host: GUE\n"), std::string::npos) << commands;
    EXPECT_EQ(commands.find("gpw"), std::string::npos);
    EXPECT_NE(File("KIOSA/GRP1.ME$").find("本文二"), std::string::npos);
    EXPECT_NE(File("KIOSA/GRP2.GUE").find("AAA11111      山田"), std::string::npos);
    EXPECT_EQ(m_fixture.kiosas[1].forum.members.at("QVX00001"), "さぶろう");
    EXPECT_TRUE(ErrorLogMessages(ErrorLogText()).empty()) << ErrorLogText();
}

TEST_F(ToDoExecKiosaTest, AGroupForumMissingFromTheListFailsItsItems)
{
    HostKiosa("GRP1", "member QVX00001 たろう\n");
    Record("GRP1", "たろう");
    Add("GRP9", kToDoReadUnread);
    Add("GRP9", kToDoGuestList);
    Add("GRP1", kToDoGuestList);
    EXPECT_EQ(RunExecutor(), 0);
    ASSERT_EQ(m_run.GetCount(), 2);
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("キオサの情報が設定されていません。"), std::string::npos) << log;
    EXPECT_NE(log.find("キオサに入れないため実行できません。"), std::string::npos) << log;
    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(commands.find("GRP9"), std::string::npos) << commands;
    EXPECT_NE(commands.find("host: GRP1\n"), std::string::npos) << commands;
}
