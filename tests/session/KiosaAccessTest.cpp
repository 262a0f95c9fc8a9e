// A whole automatic access that works two group forums: tavixsim plays the service, quilvex /AQ
// carries out the reservations, and the test reads the host's record, the opening message and guest
// files, KIOSADB.DAT, the reservations left, and looks for the passwords in every file it left.
#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "platform/base/CodePage.h"
#include "store/KiosaList.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kEntryPassword[] = "grpw4417";
const char kMaintenance[] = "mntw8823";

CToDoItem* Item(const char* userId, const char* name, int op, const std::string& param1 = "",
                const std::string& param5 = "")
{
    auto* item = new CToDoItem;
    item->m_strUserID = userId;
    item->m_strArea = "KIOSA";
    item->m_strSecondKey = name;
    item->m_strSubArea = name;
    item->m_nOpCode = op;
    item->m_strParam[0] = param1.c_str();
    item->m_strParam[4] = param5.c_str();
    return item;
}

class KiosaAccessTest : public SessionTest {
protected:
    KiosaAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/kiosas");
    }
    void Fixture(const std::string& name, const std::string& cp932)
    {
        m_folder.Write("fixture/" + name, Cp932ToUtf8(cp932));
    }
    // Every file under the folder that holds text.
    std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path(folder))) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            if (bytes.str().find(text) != std::string::npos)
                found.push_back(entry.path().string());
        }
        return found;
    }
};

} // namespace

// A first visit to one group forum (its handle read, an unread read and a post in its room), then
// the organiser's own group forum entered with MOV: a new opening message, a new room title and the
// guest list.
TEST_F(KiosaAccessTest, TwoGroupForums)
{
    const std::string room = "room 1 雑談室\npointer QVX00001 1\nmessage 1 AAA11111 一\n|本文一\n"
                             "message 2 AAA11111 二\n|本文二\n";
    Fixture("kiosas/GRP1.txt", std::string("password ") + kEntryPassword + "\nopening\n|ようこそ\n" + room);
    Fixture("kiosas/QVX00001.txt", std::string("password ") + kEntryPassword + "\nmaintenance " + kMaintenance +
                                       "\nmember QVX00001 たろう\nopening\n|主催者です\n" + room +
                                       "guest AAA11111 山田\n");
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port}));
    InDataFolder([&](CQuilvexApp&) {
        CKiosaList list;
        list.Load();
        for (const char* name : {"GRP1", "QVX00001"}) {
            auto* kiosa = new CKiosaData;
            kiosa->m_strName = name;
            kiosa->m_strID1 = "QVX00001";
            kiosa->m_strHandle1 = name == std::string("GRP1") ? "" : "たろう";
            kiosa->m_strPassword = kEntryPassword;
            kiosa->m_strPassword2 = kMaintenance;
            EXPECT_TRUE(list.AddSorted(kiosa));
        }
        EXPECT_TRUE(list.Save());
    });
    // The organiser's group forum is due for its walk: its unread messages are read as well.
    InDataFolder([&](CQuilvexApp&) { KeepDueWalks({{"KIOSA", "QVX00001", kWalkContents}}); });
    m_folder.Write("say.txt", "SUB:こんにちは\r\n書き込みです\r\n");
    m_folder.Write("opening.txt", "新しいご挨拶\r\n");
    Reserve({Item("QVX00001", "GRP1", kToDoHandleChange), Item("QVX00001", "GRP1", kToDoReadUnread),
             Item("QVX00001", "GRP1", kToDoPost, "", m_folder.Path("say.txt")),
             Item("QVX00001", "QVX00001", kToDoOpeningMessage, "", m_folder.Path("opening.txt")),
             Item("QVX00001", "QVX00001", kToDoRoomRename, "新しい部屋"),
             Item("QVX00001", "QVX00001", kToDoGuestList)});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO KIOSA\n", "host: 2\n", "host: GRP1\n", "host: (password)\n",
                                 "host: 1\n", "host: \n", "host: 1\n", "host: OPT\n", "host: 1\n", "host: \n",
                                 "host: E\n", "host: 1\n", "host: COM\n", "host: /POST\n", "host: MRE\n",
                                 "host: MOV QVX00001\n", "host: (password)\n", "host: SETUP\n",
                                 "host: (password)\n", "host: 新しいご挨拶\n", "host: /POST\n", "host: SETUP\n",
                                 "host: (password)\n", "host: 新しい部屋\n", "host: GUE\n", "host: BYE\n"}))
        << Cp932ToUtf8(record);
    EXPECT_EQ(Reservations(), std::vector<std::string>{});
    EXPECT_TRUE(Logged().empty()) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Data("KIOSA/GRP1.DAT"), "：1\r\nようこそ\r\n");
    EXPECT_EQ(Data("KIOSA/QVX00001.DAT"), "新しいご挨拶\r\n");
    EXPECT_EQ(Data("KIOSA/QVX00001.GUE"), "ID            名前\r\nAAA11111      山田\r\n");
    EXPECT_NE(Data("KIOSA/GRP1.ME$").find("本文二"), std::string::npos);
    EXPECT_NE(Data("KIOSA/QVX00001.ME$").find("本文二"), std::string::npos);
    EXPECT_TRUE(InOrder(record, {"host: MOV QVX00001\n", "host: MRE\n"})) << Cp932ToUtf8(record);

    InDataFolder([&](CQuilvexApp&) {
        CKiosaList list;
        ASSERT_TRUE(list.Load());
        const CKiosaData* first = list.FindByName("GRP1");
        const CKiosaData* own = list.FindByName("QVX00001");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(first->m_strTitle.Mid(28), "雑談室 ");
        EXPECT_EQ(own->m_strTitle.Mid(28), "新しい部屋 ");
        EXPECT_EQ(own->m_strPassword, kEntryPassword);
        EXPECT_EQ(own->m_strPassword2, kMaintenance);
        CWalkList walk;
        walk.LoadSave(FALSE);
        const CForumWalkData* area = walk.FindForum("KIOSA");
        const CRoomWalkData* entry = area ? area->Find("QVX00001") : nullptr;
        EXPECT_TRUE(entry && entry->m_LastWalkTime != CRoomWalkData::NeverWalked());
    });
    // Neither password reaches a file of the data folder in the clear, nor the host's record.
    EXPECT_EQ(record.find(kEntryPassword), std::string::npos);
    EXPECT_EQ(record.find(kMaintenance), std::string::npos);
    EXPECT_EQ(FilesHolding("data", kEntryPassword), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding("data", kMaintenance), std::vector<std::string>{});
}
