// The group-forum, home-party, BBS and clipping selectors in a whole run: each menu command opens
// its selector once and then brings the same window forward, and after the user closed the main
// window with them open, the next start reopens them from WORKSPC.DAT.
#include "app/MainFrame.h"
#include "browser/BBSSelectFrame.h"
#include "browser/ClipSelectFrame.h"
#include "browser/HPSelectFrame.h"
#include "browser/KiosaSelectFrame.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"

#include <vector>

namespace {

class CSelectorStartupApp : public CStartupTestApp {
protected:
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
    // The program's own main window: closing it is what keeps the open windows in WORKSPC.DAT.
    CFrameWnd* CreateMainFrame() override { return CQuilvexApp::CreateMainFrame(); }
};

class SelectorWindowsStartupTest : public StartupFixture {
protected:
    CSelectorStartupApp& NewSelectorApp()
    {
        m_app.reset();
        m_app = std::make_unique<CSelectorStartupApp>();
        m_app->m_strCmdLine = m_data.c_str();
        return static_cast<CSelectorStartupApp&>(*m_app);
    }
    static std::vector<CFrameWnd*> Frames(const CQuilvexApp& app)
    {
        return {app.m_pKiosaSelectFrame, app.m_pHPSelectFrame, app.m_pBBSSelectFrame, app.m_pClipSelectFrame};
    }
};

TEST_F(SelectorWindowsStartupTest, EachCommandOpensOneWindowAndAStartReopensTheOpenOnes)
{
    WriteSettings([](CQuilvexApp& writer) {
        writer.RestoreWS = TRUE;
        writer.MaxWindows = 10;
    });
    ASSERT_TRUE(m_folder.MakeFolder("data/HP"));
    const UINT commands[] = {IDM_KIOSA, IDM_HOME_PARTY, IDM_BBS, IDM_CLIPPING};
    NewSelectorApp();
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
        for (UINT command : commands) {
            app.m_pMainWnd->SendMessage(WM_COMMAND, command);
            PumpPending();
        }
        const std::vector<CFrameWnd*> first = Frames(app);
        for (CFrameWnd* frame : first)
            EXPECT_NE(frame, nullptr);
        for (UINT command : commands) {
            app.m_pMainWnd->SendMessage(WM_COMMAND, command);
            PumpPending();
        }
        EXPECT_EQ(Frames(app), first) << "a second command brings the open window forward";
        // The user ends the program with the selectors open.
        app.m_pMainWnd->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }));
    NewSelectorApp();
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
        for (CFrameWnd* frame : Frames(app))
            EXPECT_NE(frame, nullptr) << "reopened from the workspace";
    }));
}

} // namespace
