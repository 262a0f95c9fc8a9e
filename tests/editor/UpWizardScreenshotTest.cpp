// The upload wizards on screen: page 2 with its previews and legend, and the first pages of the
// forum, mail and board wizards on a reply, each grabbed to a PNG for the eye. This file is UTF-8;
// the dialogs' texts are CP932.
#include "editor/BoardUpWizardDlg.h"
#include "editor/MailUpWizardDlg.h"
#include "editor/UpWizardDlg.h"
#include "editor/UpWizardPage2Dlg.h"
#include "platform/base/CodePage.h"
#include "store/ForumList.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Supplies the data the wizards show: a data folder, two own IDs and two forums. Each test fills
// one dialog and hands it to Shoot.
class UpWizardScreenshotTest : public CDialogScreenshotFixture {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.TavixID = "ABC12345";
        m_app.UserName = Utf8ToCp932("太郎").c_str();
        m_app.TavixID2 = "DEF67890";
        m_app.m_pForumList = std::make_unique<CForumList>();
        for (const char* name : {"FGAME", "FPCUSER"}) {
            auto forum = std::make_unique<CForumData>();
            forum->m_strName = name;
            forum->m_strID1 = "ABC12345";
            // The list owns the forum once AddSorted has accepted it, so the unique_ptr lets go
            // only then; a refused forum is freed here.
            if (m_app.m_pForumList->AddSorted(forum.get()))
                forum.release();
        }
    }
    // The dialog shown, grabbed and cancelled; the PNG saved under name.
    template <class Dialog> void Shoot(Dialog& dialog, UINT helpId, const char* name)
    {
        CScreenShot shot;
        CDialogResponder dialogs;
        // The rule has to be set before DoModal, which does not return until the dialog is closed.
        GrabThenCancel(dialogs, helpId, shot);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // An unused rule would mean that the dialog never came up under this help ID, and the
        // picture would be worthless.
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        SaveShot(shot, name);
    }

    CTestFolder m_folder;
};

TEST_F(UpWizardScreenshotTest, PageTwoWithItsPreviewsAndLegend)
{
    CUpWizardPage2Dlg page;
    // The reply flag is 1 and the article number 00012, so the previews have a name, an ID and a
    // number to fill in.
    page.SetTexts("ABC12345", "FGAME", "ROOM3", 1, Utf8ToCp932("相手").c_str(), "XYZ98765", "", "00012");
    Shoot(page, CUpWizardPage2Dlg::IDD, "quilvex-upwizard-page2.png");
}

TEST_F(UpWizardScreenshotTest, MailWizardPageOneOnAReply)
{
    CMailUpWizardDlg wizard;
    // Two recipients separated by a comma, the second an Internet address, and an article with a
    // body line after its first four lines.
    wizard.SetSysopMail("XYZ98765,INET:someone@example.com", Utf8ToCp932("相手").c_str(), "Hello",
                        "h1\r\nh2\r\nh3\r\nh4\r\nbody\r\n", "", "ABC12345", nullptr, TRUE);
    Shoot(wizard, CMailUpWizardDlg::IDD, "quilvex-mail-upwizard.png");
}

TEST_F(UpWizardScreenshotTest, ForumWizardPageOneOnAnArticle)
{
    CUpWizardDlg wizard;
    // Four lines, so one line of body remains after the three header lines that whole-article
    // quoting skips.
    wizard.SetTarget("FGAME", "ROOM3", "00012", "XYZ98765", Utf8ToCp932("相手").c_str(), "Hello",
                     "a\r\nb\r\nc\r\nd\r\n", "", "ABC12345", "hand", "", "", "", "");
    Shoot(wizard, CUpWizardDlg::IDD, "quilvex-forum-upwizard.png");
}

TEST_F(UpWizardScreenshotTest, BoardWizardPageOneWithKeysAndGuide)
{
    // The board's files must exist before the wizard opens: BUL.KWD holds the search keys one to a
    // line, BULHEAD.TXT the guide text.
    m_folder.MakeFolder("FGAME");
    m_folder.Write("FGAME/BUL.KWD", Utf8ToCp932("(不要)\n売ります\n買います\n"));
    m_folder.Write("FGAME/BULHEAD.TXT",
                   Utf8ToCp932("この掲示板は売買の連絡に使ってください。\r\n検索キーを付けてください。\r\n"));
    CBoardUpWizardDlg wizard;
    wizard.SetTarget("FGAME", "BUL", "XYZ98765", Utf8ToCp932("相手").c_str(), "Hello", "text\r\n", "");
    Shoot(wizard, CBoardUpWizardDlg::IDD, "quilvex-board-upwizard.png");
}

} // namespace
