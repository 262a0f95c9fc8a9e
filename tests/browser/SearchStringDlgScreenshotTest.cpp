// Dialog 252 on screen, opened over the forums with two of them in the forum database, grabbed to a
// PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "browser/SearchStringDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/ForumList.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SearchStringDlgScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    CTestFolder m_folder;
    CScreenHarness m_screen;
    CQuilvexApp m_app;
};

TEST_F(SearchStringDlgScreenshotTest, TheForumScopeWithItsTwoLists)
{
    m_app.m_strDataFolder = m_folder.Root().c_str();
    m_app.m_pForumList = std::make_unique<CForumList>();
    for (const char* name : {"FGAME", "FPCUSER"}) {
        auto forum = std::make_unique<CForumData>();
        forum->m_strName = name;
        if (m_app.m_pForumList->AddSorted(forum.get()))
            forum.release();
    }
    CSearchStringDlg dialog;
    dialog.Init("", "", Utf8ToCp932("検索する文字列").c_str(), FALSE);
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CSearchStringDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);

    const std::string path = ScreenshotPath("quilvex-search-string.png");
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
}

} // namespace
