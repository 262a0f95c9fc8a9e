// The start-up recovery of the unread-area and checked-area lists: when it asks, what a No leaves,
// and what a Yes builds from the areas' files.
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/RoomNameList.h"
#include "tests/app/StartupFixture.h"
#include "tests/store/RoomDocFixture.h"

#include <filesystem>

namespace {

// The program's own document templates, so that the recovery opens real rooms.
class CTemplateStartupApp : public CStartupTestApp {
protected:
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
};

// A test lays out the data folder first and then starts the application with StartAndExit. The
// lists belong to the running application, so they are checked inside the callback, and files that
// must have been written or removed are checked after it.
class MarkListRecoveryTest : public StartupFixture {
protected:
    // SETTING.DAT of an earlier run of version; unreadBuilt/checkedBuilt false remove that list's file.
    void PrepareFolder(const char* version, bool unreadBuilt, bool checkedBuilt)
    {
        // Nothing of the previous case may remain, since a leftover list file would count as a
        // built list.
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directory(m_data);
        WriteSettings([](CQuilvexApp&) {});
        // The settings file always gets this program's version: the earlier one is written in.
        std::string settings = m_folder.Read("data/SETTING.DAT");
        const size_t at = settings.find("LastRunVersion=2.19");
        ASSERT_NE(at, std::string::npos);
        const size_t end = settings.find('\n', at);
        // end stands on the line feed, so end + 1 - at covers the whole line with its CR LF.
        // "0.40" gives "LastRunVersion=0.40", while an empty version removes the line, like
        // settings that never recorded one.
        settings.replace(at, end + 1 - at, *version ? std::string("LastRunVersion=") + version + "\r\n" : "");
        m_folder.Write("data/SETTING.DAT", settings);
        if (!unreadBuilt)
            std::filesystem::remove(m_data + "/UNREAD.DAT");
        if (!checkedBuilt)
            std::filesystem::remove(m_data + "/CHECKED.DAT");
    }
    // The built flags as the run left them in its lists.
    std::pair<int, int> Flags() const
    {
        // The unread list comes first and the checked list second. This reads m_app, so the
        // application has to be alive.
        return {m_app->m_pUnReadList->m_nBuilt, m_app->m_pCheckedList->m_nBuilt};
    }

    void WriteForum(const char* name)
    {
        CQuilvexApp writer; // the data folder's host while it lives
        writer.m_strDataFolder = m_data.c_str();
        CForumList forums;
        auto* forum = new CForumData;
        forum->m_strName = name;
        ASSERT_TRUE(forums.AddSorted(forum));
        ASSERT_TRUE(forums.Save());
        // A forum's files lie in a folder of its own name, such as data/FORUMX, which must exist
        // before a test writes captures into it.
        ASSERT_TRUE(m_folder.MakeFolder(std::string("data/") + name));
    }
    // A capture of one unread message, as the unread reading leaves it.
    static std::string RoomCapture(int number)
    {
        using namespace roomtest;
        // Only the message number differs between captures; the date, the sender and the text are
        // fixed.
        return Crlf("/)$MESDLM(20261224100000\n" + Message(Header1(number, "ABC12345", "h", "one"), 0));
    }

    CTemplateStartupApp& NewTemplateApp()
    {
        // The old application has to go first: assigning the new one directly would construct it
        // while the old one still lives.
        m_app.reset();
        m_app = std::make_unique<CTemplateStartupApp>();
        m_app->m_strCmdLine = m_data.c_str();
        return static_cast<CTemplateStartupApp&>(*m_app);
    }
};

TEST_F(MarkListRecoveryTest, FirstStartMarksBothListsBuiltWithoutAsking)
{
    CMessageBoxResponder boxes;
    CDialogResponder dialogs;
    // The three boxes and two dialogs of a first run are answered here. The clock question is
    // matched by its beginning alone, so the rest of its text may vary.
    boxes.OnTextPrefix("時計は合っていますか？", IDYES)
        .OnMessage(IDS_10065, IDYES)
        .OnMessage(IDS_10068, IDOK);
    dialogs.OnHelpId(175, [](HWND dialog) { Click(dialog, IDOK); });
    dialogs.OnHelpId(384, [](HWND dialog) { Click(dialog, IDCANCEL); });
    NewApp();
    ASSERT_TRUE(StartAndExit([this](CStartupTestApp& app) {
        // A first start has nothing to recover, so both empty lists count as built.
        EXPECT_EQ(Flags(), std::make_pair(1, 1));
        EXPECT_EQ(app.m_pUnReadList->GetCount(), 0);
        EXPECT_EQ(app.m_pCheckedList->GetCount(), 0);
    }));
    EXPECT_EQ(boxes.UnusedRules(), 0);
    EXPECT_EQ(boxes.Shown().size(), 3u); // the first run's three, no 10143
}

TEST_F(MarkListRecoveryTest, VersionAndFlagsDecideWhetherToAsk)
{
    struct Case {
        const char* version;
        bool unreadBuilt, checkedBuilt;
        bool asked;
        std::pair<int, int> flags; // after a No
    } cases[] = {
        {"0.39", false, false, false, {1, 1}}, {"", false, true, false, {1, 1}},
        {"0.40", false, false, true, {0, 0}},  {"2.19", false, true, true, {0, 1}},
        {"2.19", true, false, true, {1, 0}},   {"2.19", true, true, false, {1, 1}},
    };
    // Version 0.39 and a missing version are not asked, and both lists end as built even where a
    // file is missing. With 0.40 and 2.19 a missing file brings the question, and a No leaves 0
    // for just that list: "2.19" without UNREAD.DAT gives {0, 1}.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.unreadBuilt) +
                     std::to_string(c.checkedBuilt));
        PrepareFolder(c.version, c.unreadBuilt, c.checkedBuilt);
        CMessageBoxResponder boxes;
        // Without this rule any box fails the case, which is how the silent cases are proven.
        if (c.asked)
            boxes.OnMessage(IDS_10143, IDNO);
        NewApp();
        ASSERT_TRUE(StartAndExit([this, &c](CStartupTestApp& app) {
            EXPECT_EQ(Flags(), c.flags);
            EXPECT_EQ(app.m_pUnReadList->GetCount(), 0);
        }));
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(boxes.Shown().size(), c.asked ? 1u : 0u);
    }
}

TEST_F(MarkListRecoveryTest, AutomaticAccessNeverAsksAndTheNextStartDoes)
{
    PrepareFolder("2.19", false, false);
    {
        CMessageBoxResponder nothingAsked;
        // The /A switch makes this an automatic access.
        NewApp(" /A");
        // The flags stay 0, so the lists are still known as not built and the next normal start
        // can ask.
        ASSERT_TRUE(StartAndExit([this](CStartupTestApp&) { EXPECT_EQ(Flags(), std::make_pair(0, 0)); }));
    }
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10143, IDNO);
    NewApp();
    // A No changes nothing either: both flags are 0 again after it.
    ASSERT_TRUE(StartAndExit([this](CStartupTestApp&) { EXPECT_EQ(Flags(), std::make_pair(0, 0)); }));
    EXPECT_EQ(boxes.UnusedRules(), 0);
}

TEST_F(MarkListRecoveryTest, NoOpensNoWindowAndImportsNothing)
{
    PrepareFolder("2.19", false, false);
    WriteForum("FORUMX");
    m_folder.Write("data/FORUMX/ROOM03.ME$", RoomCapture(3));
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10143, IDNO);
    NewTemplateApp();
    ASSERT_TRUE(StartAndExit([this](CStartupTestApp&) { EXPECT_EQ(Flags(), std::make_pair(0, 0)); }));
    // The capture is still there and no index was made from it, so the room was never opened.
    EXPECT_TRUE(m_folder.Exists("data/FORUMX/ROOM03.ME$"));
    EXPECT_FALSE(m_folder.Exists("data/FORUMX/ROOM03.IDX"));
}

TEST_F(MarkListRecoveryTest, YesImportsCapturesAndRegistersTheUnreadRooms)
{
    // One window at a time: each room's window goes again before the next one opens.
    WriteSettings([](CQuilvexApp& writer) { writer.MaxWindows = 1; });
    // The settings carry this program's own version, so the missing unread list is enough to bring
    // the question.
    std::filesystem::remove(m_data + "/UNREAD.DAT");
    WriteForum("FORUMX");
    // Rooms and a board with captures only, a BBS theme with a capture, one whose files are gone, a
    // clipping holder with a capture and one that got no file name.
    m_folder.Write("data/FORUMX/ROOM03.ME$", RoomCapture(3));
    m_folder.Write("data/FORUMX/ROOM04.ME$", RoomCapture(4));
    const std::string titleLine = "000001QVX00001  12/24         board title\r\n";
    m_folder.Write("data/FORUMX/BUL.NE$", "/)$TITLE(20261224100000\r\n" + titleLine);
    // Theme A points to B0000000, which gets a capture below. Theme B points to B0000001, for
    // which no file is written.
    m_folder.Write("data/BBSDB.DAT", "BBSのテーマとログファイルリスト\r\n//\r\n"
                                     "ITEM=A\r\nFILENAME=B0000000\r\n/\r\nITEM=B\r\nFILENAME=B0000001\r\n/\r\n//\r\n");
    ASSERT_TRUE(m_folder.MakeFolder("data/BBS"));
    ASSERT_TRUE(m_folder.MakeFolder("data/CLIP"));
    m_folder.Write("data/BBS/B0000000.NE$", "/)$TITLE(20261224100000\r\n" + titleLine);
    // The first holder has the file name CLIP0000; the second has an empty one and so no file to
    // import.
    m_folder.Write("data/CLIP.DAT", "クリッピングサービスの設定\r\n"
                                    "{\r\nID=QVX00001\r\nHolderName=経済\r\nFileName=CLIP0000\r\nInHost=1\r\n}\r\n"
                                    "{\r\nID=QVX00001\r\nHolderName=政治\r\nFileName=\r\nInHost=1\r\n}\r\n");
    m_folder.Write("data/CLIP/CLIP0000.NE$", "/)$CONTENTS(20261224100000\r\n  1.  円相場\r\nbody\r\n");
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10143, IDYES);
    NewTemplateApp();
    ASSERT_TRUE(StartAndExit([this](CStartupTestApp& app) {
        EXPECT_EQ(Flags(), std::make_pair(1, 1));
        EXPECT_TRUE(app.m_pUnReadList->Contains("FORUMX", "ROOM03"));
        EXPECT_TRUE(app.m_pUnReadList->Contains("FORUMX", "ROOM04"));
        EXPECT_TRUE(app.m_pUnReadList->Contains("FORUMX", "BUL"));
        EXPECT_TRUE(app.m_pUnReadList->Contains("BBS", "B0000000"));
        EXPECT_TRUE(app.m_pUnReadList->Contains("CLIP", "CLIP0000"));
        // Two rooms, the board, theme A and the first clipping holder make five. Theme B and the
        // holder without a file name must not be registered.
        EXPECT_EQ(app.m_pUnReadList->GetCount(), 5);
        EXPECT_EQ(app.m_pCheckedList->GetCount(), 0);
    }));
    EXPECT_EQ(boxes.UnusedRules(), 0);
    // An import turns the capture into an index and removes the capture. The index extension
    // depends on the kind: IDX for a room, UIX for the board, SIX for a theme and CIX for a
    // clipping.
    EXPECT_TRUE(m_folder.Exists("data/FORUMX/ROOM03.IDX"));
    EXPECT_FALSE(m_folder.Exists("data/FORUMX/ROOM03.ME$"));
    EXPECT_TRUE(m_folder.Exists("data/FORUMX/BUL.UIX"));
    EXPECT_TRUE(m_folder.Exists("data/BBS/B0000000.SIX"));
    EXPECT_FALSE(m_folder.Exists("data/BBS/B0000001.SIX"));
    EXPECT_TRUE(m_folder.Exists("data/CLIP/CLIP0000.CIX"));
    // This is the name that an empty file name would have produced.
    EXPECT_FALSE(m_folder.Exists("data/CLIP/.CIX"));
}

} // namespace
