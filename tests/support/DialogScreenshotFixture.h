#pragma once
// The fixture of the on-screen dialog tests: the program's application object over the Qt screen,
// a rule that grabs a dialog once it has settled and closes it as a user would, and the save of
// the grab to a PNG for the eye.
#include "app/QuilvexApp.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

class CDialogScreenshotFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Nothing a dialog left queued reaches the next test's windows.
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    // The dialog of helpId, once prepared and settled, grabbed into shot and closed by a click on
    // its Cancel button's widget.
    void GrabThenCancel(CDialogResponder& dialogs, UINT helpId, CScreenShot& shot,
                        std::function<void(HWND)> prepare = {})
    {
        dialogs.OnHelpId(helpId, [this, &shot, prepare](HWND hwnd) {
            if (prepare)
                prepare(hwnd);
            m_screen.PumpSettled();
            shot = m_screen.Grab(hwnd);
            HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
            ASSERT_TRUE(m_screen.HasWidget(cancel));
            m_screen.ClickWidget(cancel);
        });
    }

    // The dialog of helpId, once prepared and settled, grabbed into shot and closed by a click on
    // its button.
    void GrabThenClick(CDialogResponder& dialogs, UINT helpId, CScreenShot& shot, int button,
                       std::function<void(HWND)> prepare = {})
    {
        dialogs.OnHelpId(helpId, [this, &shot, button, prepare](HWND hwnd) {
            if (prepare)
                prepare(hwnd);
            m_screen.PumpSettled();
            shot = m_screen.Grab(hwnd);
            Click(hwnd, button);
        });
    }

    // The grab saved as the screenshot folder's file name; it must have drawn something.
    static void SaveShot(const CScreenShot& shot, const char* name)
    {
        const std::string path = ScreenshotPath(name);
        ASSERT_FALSE(shot.IsNull());
        ASSERT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
};
