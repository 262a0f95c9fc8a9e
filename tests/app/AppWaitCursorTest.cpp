// The hourglass of the application object's long steps: the loading of the data folder's lists at
// start-up and the deferred save of every list at idle time. Each question or report that comes up
// meanwhile shows under it, and the arrow is back when the step ends.
#include "platform/win/WinUser.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"

namespace {

class AppWaitCursorTest : public StartupFixture {
protected:
    static HCURSOR Arrow() { return LoadCursor(nullptr, IDC_ARROW); }
    static HCURSOR Hourglass() { return LoadCursor(nullptr, IDC_WAIT); }
    void TearDown() override
    {
        if (m_app && m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
            m_app->m_pMainWnd->DestroyWindow();
        if (m_app) {
            m_app->m_pMainWnd = nullptr;
            m_app->DeleteObjects();
        }
        StartupFixture::TearDown();
    }
};

TEST_F(AppWaitCursorTest, TheListsOfTheDataFolderLoadUnderTheHourglass)
{
    struct Case {
        const char* file; // damaged before the start
        bool underHourglass;
    } cases[] = {
        {"FORUMDB.DAT", false}, // loaded with the access lists, before the data folder is checked
        {"WALKLST2.DAT", true},
        {"AUTODEL.DAT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings([](CQuilvexApp&) {});
        m_folder.Write(std::string("data/") + c.file, std::string("\x05\x00 not an archive"));
        std::vector<HCURSOR> cursors;
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10115, [&cursors](const MessageBoxRequest&) {
            cursors.push_back(GetCursor());
            return IDOK;
        });
        NewApp();
        ASSERT_TRUE(m_app->InitInstance());
        EXPECT_EQ(cursors, std::vector<HCURSOR>{c.underHourglass ? Hourglass() : Arrow()});
        EXPECT_EQ(GetCursor(), Arrow());
        m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app->DeleteObjects();
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directory(m_data);
    }
}

TEST_F(AppWaitCursorTest, TheDeferredSaveRunsUnderTheHourglass)
{
    WriteSettings([](CQuilvexApp&) {});
    NewApp();
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_EQ(GetCursor(), Arrow());
    // The forum list cannot be written, so the save reports it while it runs.
    ASSERT_TRUE(m_folder.MakeFolder("data/FORUMDB.DAT.$$$"));
    std::vector<HCURSOR> cursors;
    CMessageBoxResponder boxes;
    boxes.OnMessage(
        IDS_10123,
        [&cursors](const MessageBoxRequest&) {
            cursors.push_back(GetCursor());
            return IDOK;
        },
        CMessageBoxResponder::Repeat::Always);
    m_app->SaveAllSettingsOnDisconnect = TRUE;
    m_app->m_bDeferredSave = TRUE;
    m_app->OnIdle(0);
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(cursors, std::vector<HCURSOR>(cursors.size(), Hourglass()));
    EXPECT_EQ(GetCursor(), Arrow());
}

} // namespace
