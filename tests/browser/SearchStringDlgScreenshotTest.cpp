// Dialog 252 on screen, opened over the forums with two of them in the forum database, grabbed to a
// PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "browser/SearchStringDlg.h"
#include "platform/base/CodePage.h"
#include "store/ForumList.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class SearchStringDlgScreenshotTest : public CDialogScreenshotFixture {
protected:
    CTestFolder m_folder;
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
    GrabThenCancel(dialogs, CSearchStringDlg::IDD, shot);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-search-string.png");
}

} // namespace
