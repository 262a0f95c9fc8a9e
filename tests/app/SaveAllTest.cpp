// Saving every list at the exit: a list whose file was damaged at its load is not written over its
// file, a list that cannot be written is reported and the exit goes on, and nothing is written
// before every list was loaded.
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "tests/app/StartupFixture.h"

namespace {

class SaveAllTest : public StartupFixture {
protected:
    // Two runs that each registered a forum: FORUMDB.DAT and its .OLD generation are both good.
    void TwoGoodRuns()
    {
        WriteSettings([](CQuilvexApp&) {});
        for (const char* name : {"ALPHA", "BETA"}) {
            NewApp();
            ASSERT_TRUE(StartAndExit([name](CStartupTestApp& app) {
                auto data = std::make_unique<CForumData>();
                data->m_strName = name;
                ASSERT_TRUE(app.m_pForumList->AddSorted(data.get()));
                data.release();
            }));
        }
        ASSERT_FALSE(m_folder.Read("data/FORUMDB.OLD").empty());
    }
};

TEST_F(SaveAllTest, DamagedLoadLeavesTheFileAndItsBackup)
{
    TwoGoodRuns();
    const std::string backup = m_folder.Read("data/FORUMDB.OLD");
    const std::string damaged = "\x05\x00 not an archive";
    m_folder.Write("data/FORUMDB.DAT", damaged);
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10115, IDOK);
    NewApp();
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) { EXPECT_TRUE(app.m_pForumList->IsEmpty()); }));
    EXPECT_EQ(boxes.UnusedRules(), 0);
    EXPECT_EQ(m_folder.Read("data/FORUMDB.OLD"), backup);
    EXPECT_EQ(m_folder.Read("data/FORUMDB.DAT"), damaged);
    // The other lists and the settings were saved all the same.
    EXPECT_TRUE(m_folder.Exists("data/DONELIST.DAT"));
    EXPECT_TRUE(m_folder.Exists("data/SETTING.DAT"));
}

TEST_F(SaveAllTest, FailingSaveIsReportedAndTheExitGoesOn)
{
    TwoGoodRuns();
    const std::string current = m_folder.Read("data/FORUMDB.DAT");
    const std::string backup = m_folder.Read("data/FORUMDB.OLD");
    // The new generation cannot be written where it would go.
    ASSERT_TRUE(m_folder.MakeFolder("data/FORUMDB.DAT.$$$"));
    std::filesystem::remove(m_folder.Path("data/BILLDB.DAT"));
    std::filesystem::remove(m_folder.Path("data/BILLDB.OLD"));
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10123, IDOK, CMessageBoxResponder::Repeat::Always);
    NewApp();
    ASSERT_TRUE(StartAndExit());
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(m_folder.Read("data/FORUMDB.DAT"), current);
    EXPECT_EQ(m_folder.Read("data/FORUMDB.OLD"), backup);
    // The lists after it were written.
    EXPECT_TRUE(m_folder.Exists("data/BILLDB.DAT"));
}

TEST_F(SaveAllTest, NothingBeforeTheListsAreLoaded)
{
    CStartupTestApp& app = NewApp();
    app.m_strDataFolder = m_data.c_str();
    app.SaveAll(TRUE);
    app.m_bDeferredSave = TRUE;
    app.SaveAllSettingsOnDisconnect = TRUE;
    app.OnIdle(0);
    EXPECT_FALSE(app.m_bDeferredSave);
    EXPECT_TRUE(Snapshot().empty());
}

TEST_F(SaveAllTest, DeferredSaveFollowsTheSetting)
{
    WriteSettings([](CQuilvexApp&) {});
    for (BOOL saveOnDisconnect : {FALSE, TRUE}) {
        SCOPED_TRACE(saveOnDisconnect);
        std::filesystem::remove(m_folder.Path("data/FORUMDB.DAT"));
        NewApp();
        ASSERT_TRUE(m_app->InitInstance());
        m_app->SaveAllSettingsOnDisconnect = saveOnDisconnect;
        m_app->m_bDeferredSave = TRUE;
        m_app->OnIdle(0);
        EXPECT_FALSE(m_app->m_bDeferredSave);
        EXPECT_EQ(m_folder.Exists("data/FORUMDB.DAT"), bool(saveOnDisconnect));
        m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app->DeleteObjects();
    }
}

} // namespace
