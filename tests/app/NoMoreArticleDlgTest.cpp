// The notice that there is no next or previous article: what the user sees, and when the reader
// shows it after the no-more-articles sound.
#include "app/NoMoreArticleDlg.h"

#include "tests/app/AppDialogTestSupport.h"
#include "app/AppServices.h"
#include "platform/win/HeadlessBackend.h"
#include "res/resource.h"

namespace {

class NoMoreArticleDlgTest : public AppDialogTest {
protected:
    // The backend is reached through a global function, so sounds of an earlier test could still
    // be recorded in it.
    void SetUp() override { HeadlessBackend().ClearBeeps(); }
};

} // namespace

TEST_F(NoMoreArticleDlgTest, ShowsTheCallersTextUnderTheProgramsNameUntilOk)
{
    CDialogResponder dialogs;
    // The handler runs while DoModal is waiting. Its click on OK ends the dialog, and DoModal then
    // returns IDOK.
    dialogs.OnHelpId(CNoMoreArticleDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "Quilvex");
        EXPECT_EQ(ControlText(dialog, 330), "前のアーティクルはありません。");
        EXPECT_EQ(ControlText(dialog, IDOK), "OK");
        ClickNow(dialog, IDOK);
    });
    CNoMoreArticleDlg dialog;
    dialog.m_strText = "前のアーティクルはありません。";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Zero unused rules proves that the dialog really appeared and that the checks inside the
    // handler ran.
    EXPECT_EQ(dialogs.UnusedRules(), 0);
}

TEST_F(NoMoreArticleDlgTest, TheReportSoundsAndShowsTheNoticeOnlyWhenTheSettingAsks)
{
    struct Case {
        const char* name;
        BOOL previous;
        BOOL message;
        const char* shown; // nullptr: no notice
    } cases[] = {
        {"no next article", FALSE, TRUE, "次のアーティクルはありません。"},
        {"no previous article", TRUE, TRUE, "前のアーティクルはありません。"},
        {"next, notice off", FALSE, FALSE, nullptr},
        {"previous, notice off", TRUE, FALSE, nullptr},
    };
    // The sound is on in all four cases, so switching off the notice must not silence it.
    m_app.BeepOnNoMoreArticle = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.NoArticleMessage = c.message;
        HeadlessBackend().ClearBeeps();
        std::vector<std::string> texts;
        CDialogResponder dialogs; // a notice that no rule expects fails the test
        if (c.shown) {
            dialogs.OnHelpId(CNoMoreArticleDlg::IDD, [&](HWND dialog) {
                texts.push_back(ControlText(dialog, 330));
                // Checked while the notice is open: the one beep is already recorded, so it did
                // not wait for OK.
                EXPECT_EQ(HeadlessBackend().Beeps(), std::vector<UINT>{0}) << "the sound comes first";
                ClickNow(dialog, IDOK);
            });
        }
        ReportNoMoreArticles(c.previous);
        // An empty list means that no notice came, as the two "notice off" cases expect.
        EXPECT_EQ(texts, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
        EXPECT_EQ(HeadlessBackend().Beeps(), std::vector<UINT>{0});
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
}
