// The three event sounds and the sounds dialog: the switch, the file, the fallback beep; the file
// controls following their check box; browsing for a file; the test buttons.
#include "app/SoundsDlg.h"

#include "../support/ScopedEnv.h"
#include "../support/TestFolder.h"
#include "tests/app/AppDialogTestSupport.h"
#include "app/EventSounds.h"
#include "platform/os/Sound.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/CommonDialogResponder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives every test its own folder and a PATH that names only that folder's bin, so a sound has no
// player to run and ends as a beep recorded by the headless backend. A test that wants real
// playing calls InstallPlayer first; PlayedFile then reports the path the script was handed.
class SoundsTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("bin"));
        m_folder.Write("ding.wav", "RIFF....WAVE");
        // The beep list belongs to the backend, not to the fixture, so beeps from an earlier test
        // could still be in it.
        HeadlessBackend().ClearBeeps();
    }
    void TearDown() override
    {
        // A null name asks for the current sound to stop, done here while the folder holding the
        // player and its files still exists.
        sndPlaySound(nullptr, 0);
        AppDialogTest::TearDown();
    }
    // A player that notes the file it was given and ends.
    void InstallPlayer()
    {
        // The argument is written to a temporary name and then renamed, so PlayedFile can't see a
        // half-written file. The output lands beside the script because $0 is its path, and mv
        // needs its full path because PATH holds only bin.
        m_folder.Write(
            "bin/aplay",
            "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.args.tmp\"\n/bin/mv \"$0.args.tmp\" \"$0.args\"\n");
        ASSERT_EQ(::chmod(m_folder.Path("bin/aplay").c_str(), 0700), 0);
    }
    std::string PlayedFile()
    {
        // The player is a separate process, so its note may come late: wait up to 500 times 10 ms,
        // about 5 seconds. A note left by an earlier play would end the wait at once, so this
        // suits one play per test.
        for (int i = 0; i < 500 && !m_folder.Exists("bin/aplay.args"); ++i)
            ::usleep(10000);
        return m_folder.Read("bin/aplay.args");
    }
    const std::vector<UINT>& Beeps() { return HeadlessBackend().Beeps(); }

    CTestFolder m_folder;
    // Must stay declared after m_folder, whose path its initializer uses; members are built in
    // declaration order.
    CScopedEnv m_path{"PATH", m_folder.Path("bin").c_str()}; // no player unless the test puts one
};

} // namespace

TEST_F(SoundsTest, EachEventBeepsWhenItsFileCannotBePlayed)
{
    using Play = void (*)();
    struct Case {
        const char* name;
        Play play;
        // Pointers to members let one loop set the switch and file of whichever event the row
        // names.
        int CQuilvexApp::*beep;
        CString CQuilvexApp::*file;
        UINT fallback;
    } cases[] = {
        {"autopilot end", PlayApEndSound, &CQuilvexApp::BeepOnAPEnd, &CQuilvexApp::WaveFileAPEnd,
         MB_ICONASTERISK},
        {"window switch", PlayWindowSwitchSound, &CQuilvexApp::BeepOnWindowSwitch,
         &CQuilvexApp::WaveFileWindowSwitch, 0},
        {"no more articles", PlayNoMoreArticleSound, &CQuilvexApp::BeepOnNoMoreArticle,
         &CQuilvexApp::WaveFileNoMoreArticle, 0},
    };
    const std::string existing = m_folder.Path("ding.wav");
    const std::string missing = m_folder.Path("missing.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Step {
            int on;
            const char* file;
            // One beep of type 0 is not the same as silence: {c.fallback} holds one element even
            // when the fallback is 0, while {} holds none.
            std::vector<UINT> beeps;
        } steps[] = {
            {1, "", {c.fallback}},
            {0, "", {}},
            {1, missing.c_str(), {c.fallback}},
            {1, existing.c_str(), {c.fallback}}, // no player on PATH
            {0, existing.c_str(), {}},
        };
        for (const Step& step : steps) {
            // Beeps accumulate, so each step starts from an empty list and compares only its own.
            HeadlessBackend().ClearBeeps();
            m_app.*c.beep = step.on;
            m_app.*c.file = step.file;
            c.play();
            EXPECT_EQ(Beeps(), step.beeps) << step.on << " " << step.file;
        }
    }
}

TEST_F(SoundsTest, APlayableFileIsPlayedInsteadOfTheBeep)
{
    InstallPlayer();
    m_app.BeepOnAPEnd = 1;
    m_app.WaveFileAPEnd = m_folder.Path("ding.wav").c_str();
    PlayApEndSound();
    EXPECT_EQ(PlayedFile(), m_folder.Path("ding.wav"));
    // Checked after PlayedFile has waited, when the player has already run.
    EXPECT_TRUE(Beeps().empty());
}

TEST_F(SoundsTest, TheDialogEnablesEachEventsFileControlsByItsCheckBox)
{
    m_app.BeepOnAPEnd = 1;
    m_app.BeepOnWindowSwitch = 0;
    m_app.BeepOnNoMoreArticle = 1;
    m_app.WaveFileNoMoreArticle = "old.wav";
    CDialogResponder dialogs;
    // The handler is registered before EditSettings because it runs while that call is showing the
    // dialog, and its last click is what lets the call return.
    dialogs.OnHelpId(CSoundDlg::IDD, [](HWND dialog) {
        auto enabled = [dialog](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
        for (int id : {618, 611, 612, 872, 620, 617, 621, 874})
            EXPECT_TRUE(enabled(id)) << id;
        for (int id : {619, 614, 615, 873})
            EXPECT_FALSE(enabled(id)) << id;
        EXPECT_EQ(ControlText(dialog, 617), "old.wav");
        // Both switches flip, autopilot end from 1 to 0 and window switch from 0 to 1, so their
        // two groups of controls must trade states at once, before OK is pressed.
        ClickNow(dialog, 613);
        ClickNow(dialog, 610);
        for (int id : {619, 614, 615, 873})
            EXPECT_TRUE(enabled(id)) << id;
        for (int id : {618, 611, 612, 872})
            EXPECT_FALSE(enabled(id)) << id;
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(CSoundDlg::EditSettings(m_app), IDOK);
    EXPECT_EQ(m_app.BeepOnAPEnd, 0);
    EXPECT_EQ(m_app.BeepOnWindowSwitch, 1);
    EXPECT_EQ(m_app.BeepOnNoMoreArticle, 1);
    EXPECT_EQ(m_app.WaveFileNoMoreArticle, "old.wav");
}

TEST_F(SoundsTest, BrowseFillsTheEventsFileAndCancelLeavesIt)
{
    m_app.BeepOnAPEnd = 1;
    m_app.BeepOnWindowSwitch = 1;
    m_app.BeepOnNoMoreArticle = 1;
    m_app.WaveFileAPEnd = "keep.wav";
    const std::string chosen = m_folder.Path("ding.wav");
    std::vector<CommonDialogRequest> asked;
    CCommonDialogResponder files;
    files.On(CommonDialogKind::FileOpen, "サウンドファイル", [&](CommonDialogRequest& request) {
        // Copied before the path is overwritten, so the checks below see what the dialog asked
        // for, not the answer.
        asked.push_back(request);
        request.path = chosen;
        return true;
    });
    files.On(CommonDialogKind::FileOpen, "", [&](CommonDialogRequest& request) {
        asked.push_back(request);
        return false;
    });
    CDialogResponder dialogs;
    dialogs.OnHelpId(CSoundDlg::IDD, [](HWND dialog) {
        // The window switch event's button goes first, so its request is asked[0] and gets the
        // chosen file; the autopilot end request comes second and is refused.
        ClickNow(dialog, 615);
        ClickNow(dialog, 612);
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(CSoundDlg::EditSettings(m_app), IDOK);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].path, "*.WAV");
    // The mask checks that these two flags are set and lets the dialog pass others as well.
    EXPECT_EQ(asked[0].flags & (OFN_HIDEREADONLY | OFN_NOCHANGEDIR),
              DWORD(OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    EXPECT_EQ(asked[0].filters, (std::vector<std::pair<std::string, std::string>>{
                                    {"ｻｳﾝﾄﾞﾌｧｲﾙ (*.WAV)", "*.WAV"}, {"すべてのﾌｧｲﾙ (*.*)", "*.*"}}));
    EXPECT_EQ(m_app.WaveFileWindowSwitch, chosen.c_str());
    EXPECT_EQ(m_app.WaveFileAPEnd, "keep.wav");
}

TEST_F(SoundsTest, TheTestButtonsUseWhatTheDialogShows)
{
    m_app.BeepOnAPEnd = 0;
    m_app.WaveFileAPEnd = m_folder.Path("ding.wav").c_str();
    m_app.BeepOnWindowSwitch = 1;
    m_app.BeepOnNoMoreArticle = 1;
    InstallPlayer();
    std::vector<UINT> afterDisabled, afterEmpty;
    std::string played;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CSoundDlg::IDD, [&](HWND dialog) {
        ClickNow(dialog, 872); // its check box is clear: nothing, though a file is filled in
        // Beeps returns a reference to a growing list, so a copy is taken after each click to tell
        // the clicks apart.
        afterDisabled = Beeps();
        ClickNow(dialog, 874); // no file: the fallback beep
        afterEmpty = Beeps();
        TypeInto(dialog, 614, m_folder.Path("ding.wav").c_str()); // typed, not yet taken
        ClickNow(dialog, 873);
        // Waits for the player while the dialog is still open, so Cancel can't come before the
        // play.
        played = PlayedFile();
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(CSoundDlg::EditSettings(m_app), IDCANCEL);
    EXPECT_TRUE(afterDisabled.empty());
    EXPECT_EQ(afterEmpty, (std::vector<UINT>{0}));
    EXPECT_EQ(played, m_folder.Path("ding.wav"));
    // Still the single beep from the button without a file: the third button played its file and
    // added none.
    EXPECT_EQ(Beeps(), (std::vector<UINT>{0}));
    EXPECT_EQ(m_app.WaveFileWindowSwitch, ""); // cancelled
}
