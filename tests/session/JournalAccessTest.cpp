// The two machines over a whole access: the first machine, with the journal on, runs an automatic
// access against tavixsim in its data folder; the second machine's data folder, prepared alike,
// imports the journal and ends with the first one's captures, room lines, dates, walk times, done
// places and unread lists. The access reads a room, walks another and searches a library.
#include "autopilot/WalkList.h"
#include "mail/MailDB.h"
#include "platform/base/CodePage.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"
#include "store/TwoMachineJournalImport.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The test's expectations rest on these numbers. QVX00001's pointer in room 1 stands at 1, so
// message 2 is the one left unread there. Both library entries, dated 98/02/27 and 98/03/01, are
// later than the 1998-01-10 that the test stores as the library's date, so a search from that date
// has something to find.
const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ　談話室＞\n"
                      "room 1 雑談\npointer QVX00001 1\n"
                      "message 1 QVX00002 最初\n|本文一\n"
                      "message 2 QVX00002 re=1 二番目\n|本文二\n"
                      "room 2 巡回\nmessage 1 QVX00002 巡一\n|w\n"
                      "library 1 フリーソフト\n"
                      "data 3 QVX00003 98/03/01 T files/readme.txt README.TXT\n|説明書\n"
                      "data 5 QVX00002 98/02/27 T files/readme.txt NOTES.TXT\n|覚え書き\n";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Most helpers take the folder's name under m_folder, "data" for the first machine or "second" for
// the other, so one function reads either side and the results can be compared directly.
class JournalAccessTest : public SessionTest {
protected:
    JournalAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/forums");
        m_folder.Write("fixture/forums/PCTALK.txt", Cp932ToUtf8(kForum));
        m_folder.MakeFolder("fixture/forums/files");
        m_folder.Write("fixture/forums/files/readme.txt", "readme\r\n");
    }

    // Both folders go through here with the same port, password and forum, so what differs
    // afterwards comes from the access or the import. The exit code is returned as well as
    // checked, which lets the caller's ASSERT_TRUE stop the test.
    bool PrepareFolder(const std::string& folder, const std::string& port)
    {
        CChildProgram prepare(BuildFolder() + "/../hostsim/qvxprep",
                              {"--folder", m_folder.Path(folder), "--password", "secret", "--port", port,
                               "--forum", Cp932ToUtf8("PCTALK:デモ太郎")});
        const int code = prepare.Wait(10000);
        EXPECT_EQ(code, 0) << prepare.Output();
        return code == 0;
    }

    // Runs work with a fresh application object and the folder as current directory, because the
    // lists load and save there without being given a path. The object ends with the call, so
    // whatever work wants to keep must be saved before it returns. A failed ASSERT inside work
    // leaves just the lambda, and the old directory is still restored.
    template <class Work> void InFolder(const std::string& folder, Work&& work)
    {
        CQuilvexApp app;
        app.m_strDataFolder = m_folder.Path(folder).c_str();
        const CString before = GetCurrentDirectoryString();
        SetCurrentDirectory(app.m_strDataFolder);
        work(app);
        SetCurrentDirectory(before);
    }

    // The lists that the journal replays into, loaded as the start-up loads them.
    static void LoadLists(CQuilvexApp& app)
    {
        app.m_pWalkList = std::make_unique<CWalkList>();
        app.m_pWalkList->LoadSave(FALSE);
        app.m_pDateList = std::make_unique<CDateList>();
        app.m_pDateList->LoadSave(FALSE);
        app.m_pDoneList = std::make_unique<CDoneList>();
        app.m_pDoneList->Load();
        app.m_pKiosaList = std::make_unique<CKiosaList>();
        app.m_pKiosaList->Load();
        app.m_pMailList = std::make_unique<CMailList>();
        app.m_pMailList->LoadSave(FALSE);
        app.m_pClipList = std::make_unique<CClipList>();
        app.m_pClipList->LoadSave(FALSE);
        app.m_pBBSList = std::make_unique<CBBSList>();
        app.m_pBBSList->LoadSave(FALSE);
        app.m_pUnReadList = std::make_unique<CUnReadList>();
        app.m_pUnReadList->LoadSave(FALSE);
    }

    // Loads the list from disk, so it shows what was saved and not what an earlier application
    // object held. The pairs keep the list's order, which makes a comparison of two folders
    // sensitive to order too.
    Pairs Unread(const std::string& folder)
    {
        Pairs pairs;
        InFolder(folder, [&](CQuilvexApp&) {
            CUnReadList unread;
            unread.LoadSave(FALSE);
            for (POSITION pos = unread.GetHeadPosition(); pos;) {
                const auto* room = static_cast<const CRoomNameData*>(unread.GetNext(pos));
                pairs.emplace_back(room->m_strArea.str(), room->m_strName.str());
            }
        });
        return pairs;
    }

    // Takes the area and item alone and leaves the list's time out, since that differs between the
    // machines.
    Pairs Done(const std::string& folder)
    {
        Pairs pairs;
        InFolder(folder, [&](CQuilvexApp&) {
            CDoneList done;
            EXPECT_TRUE(done.Load());
            for (POSITION pos = done.GetHeadPosition(); pos;) {
                const auto* item = static_cast<const CDoneItem*>(done.GetNext(pos));
                pairs.emplace_back(item->m_strArea.str(), item->m_strItem.str());
            }
        });
        return pairs;
    }

    // A missing forum, a missing room and an entry never walked all give NeverWalked(), so equal
    // results from two folders prove nothing until one is known to differ from that value.
    CTime WalkTime(const std::string& folder, const char* area, const char* room)
    {
        CTime time;
        InFolder(folder, [&](CQuilvexApp&) {
            CWalkList walk;
            walk.LoadSave(FALSE);
            const CForumWalkData* forum = walk.FindForum(area);
            const CRoomWalkData* entry = forum ? forum->Find(room) : nullptr;
            time = entry ? entry->m_LastWalkTime : CRoomWalkData::NeverWalked();
        });
        return time;
    }

    // The captures of the folder (names ending in "$"), relative to it.
    std::set<std::string> Captures(const std::string& folder) const
    {
        // The set sorts the names, so the order in which the directory is iterated does not
        // matter.
        std::set<std::string> names;
        const std::filesystem::path root = m_folder.Path(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().string().back() == '$')
                names.insert(std::filesystem::relative(entry.path(), root).string());
        return names;
    }
};

} // namespace

TEST_F(JournalAccessTest, SecondMachineImportsTheFirstMachinesAccess)
{
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(PrepareFolder("data", port));
    ASSERT_TRUE(PrepareFolder("second", port));
    InFolder("data", [](CQuilvexApp& app) {
        app.LoadSettings();
        // The access runs as a separate program, so the switch has to be on disk before it starts.
        // Loading first keeps the prepared settings when they are written back.
        app.WhatsNew = TRUE;
        app.SaveSettings();
        // The room's contents due, and the library's titles, searched from a stored date.
        KeepDueWalks({{"PCTALK", "ROOM02", kWalkContents}, {"PCTALK", "L01", kWalkTitles}});
    });
    // Both machines start from the same library date, because DATELIST.DAT is compared byte for
    // byte at the end.
    for (const char* folder : {"data", "second"})
        InFolder(folder, [](CQuilvexApp&) {
            CDateList dates;
            dates.LoadSave(FALSE);
            dates.GetRoomDate("PCTALK", "L01")->m_Date = CTime(1998, 1, 10, 0, 0, 0);
            EXPECT_TRUE(dates.LoadSave(TRUE));
        });
    auto* item = new CToDoItem;
    item->m_strUserID = "QVX00001";
    item->m_strArea = "PCTALK";
    item->m_strSecondKey = item->m_strSubArea = "ROOM01";
    item->m_nOpCode = kToDoReadUnread;
    Reserve({item});

    EXPECT_EQ(RunAccess(), 0) << m_output;
    ASSERT_TRUE(m_folder.Exists("data/WHATSNEW.OUT"));
    // Taken before the import, as the list of names the second folder must end up with.
    const std::set<std::string> captures = Captures("data");
    EXPECT_TRUE(captures.count("PCTALK/ROOM01.ME$")) << ::testing::PrintToString(captures);
    EXPECT_NE(m_folder.Read("data/PCTALK/ROOM01.ME$").find("本文二"), std::string::npos);
    EXPECT_TRUE(captures.count("PCTALK/L01.NE$")) << ::testing::PrintToString(captures);
    EXPECT_NE(m_folder.Read("data/PCTALK/L01.NE$").find("NOTES.TXT"), std::string::npos);

    InFolder("second", [&](CQuilvexApp& app) {
        LoadLists(app);
        // The responder must exist before the import starts, since it answers the message box
        // raised there. No unused rule and exactly one box shown mean that IDS_10287 came up once
        // and nothing else did.
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10287, IDNO);
        ImportTwoMachineJournal(m_folder.Path("data/WHATSNEW.OUT").c_str());
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        // The import changes the lists in memory; without these saves the changes would go with
        // app, and the checks below, which read the files, would miss them.
        app.m_pWalkList->LoadSave(TRUE);
        app.m_pDateList->LoadSave(TRUE);
        app.m_pDoneList->Save();
        app.m_pUnReadList->LoadSave(TRUE);
    });

    // The loop below covers the first machine's names only, so this comparison is what catches an
    // extra capture in the second folder.
    EXPECT_EQ(Captures("second"), captures);
    for (const std::string& name : captures)
        EXPECT_EQ(m_folder.Read("second/" + name), m_folder.Read("data/" + name)) << name;
    for (const char* name : {"PCTALK/ROOMDB.DAT", "DATELIST.DAT"})
        EXPECT_EQ(m_folder.Read(std::string("second/") + name), m_folder.Read(std::string("data/") + name)) << name;
    // Each machine's list keeps its own time; the places are the first machine's.
    EXPECT_EQ(Done("second"), Done("data"));
    // Two empty lists would also be equal, so this shows that the access recorded something to
    // carry over.
    EXPECT_FALSE(Done("data").empty());
    EXPECT_EQ(Unread("second"), Unread("data"));
    EXPECT_FALSE(Unread("data").empty());
    // ROOM02 and L01 had due walk entries, while ROOM01 was only reserved, yet its walk time must
    // have moved as well. The first check rules out a match between two NeverWalked() values.
    for (const char* room : {"ROOM01", "ROOM02", "L01"}) {
        EXPECT_NE(WalkTime("data", "PCTALK", room), CRoomWalkData::NeverWalked()) << room;
        EXPECT_EQ(WalkTime("second", "PCTALK", room), WalkTime("data", "PCTALK", room)) << room;
    }
}
