#pragma once
// Start-up and exit of the application object in a folder of the test's own: a stand-in main frame,
// no helper program, a private runtime folder (so the single-instance guard and the probe see only
// this test) and the manual clock.
#include "app/QuilvexApp.h"
#include "platform/base/CFile.h"
#include "platform/os/Clock.h"
#include "store/RoomNameList.h"
#include "tests/app/TestMainFrame.h"
#include "tests/support/EarlierRunSettings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

class CStartupTestApp : public CQuilvexApp {
public:
    int m_nHelperStarts = 0;
    int m_nTimedAccesses = 0;
    BOOL m_bCountTimedAccess = FALSE; // stand in for the timed access, counting its starts

    void StartTimedAccess() override
    {
        if (!m_bCountTimedAccess) {
            CQuilvexApp::StartTimedAccess();
            return;
        }
        ++m_nTimedAccesses;
    }

protected:
    CFrameWnd* CreateMainFrame() override
    {
        // The frame deletes itself when it is destroyed.
        auto* frame = new CTestMainFrame;
        if (!frame->LoadFrame(29301, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return nullptr;
        return frame;
    }
    void StartHelper() override { ++m_nHelperStarts; }
    void RegisterDocTemplates() override {}
};

class StartupFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        m_oldCwd = std::filesystem::current_path();
        ASSERT_TRUE(m_folder.MakeFolder("run"));
        ASSERT_TRUE(m_folder.MakeFolder("data"));
        m_runtime = std::make_unique<CScopedEnv>("XDG_RUNTIME_DIR", m_folder.Path("run").c_str());
        m_data = m_folder.Path("data");
    }
    void TearDown() override
    {
        m_app.reset();
        std::filesystem::current_path(m_oldCwd);
    }

    // A new application object on the data folder (its command line names the folder).
    CStartupTestApp& NewApp(const std::string& extraArguments = "")
    {
        m_app.reset();
        m_app = std::make_unique<CStartupTestApp>();
        m_app->m_strCmdLine = CString(m_data.c_str()) + CString(extraArguments.c_str());
        return *m_app;
    }
    // Start-up and, whatever its result, the end of the run as the program has it: the main window
    // goes, then the exit saves.
    BOOL StartAndExit(const std::function<void(CStartupTestApp&)>& whileRunning = nullptr)
    {
        const BOOL started = m_app->InitInstance();
        if (started && whileRunning)
            whileRunning(*m_app);
        if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
            m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        // The main window's end asked the loop to quit: the program's loop would end on it, the
        // next test's must not.
        MSG quit;
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        m_app->ExitInstance();
        return started;
    }
    // SETTING.DAT as an earlier run left it, changed by edit.
    void WriteSettings(const std::function<void(CQuilvexApp&)>& edit)
    {
        auto writer = std::make_unique<CQuilvexApp>();
        SaveEarlierRun(*writer, m_data, edit);
    }
    // Every file and folder of the data folder, relative path -> bytes ("<dir>" for a folder).
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_data)) {
            const std::string name = std::filesystem::relative(entry.path(), m_data).string();
            files[name] = entry.is_directory() ? "<dir>" : m_folder.Read("data/" + name);
        }
        return files;
    }

    CManualClock m_clock{1000, 1780000000}; // 2026-05-28
    CScopedClock m_scopedClock{m_clock};
    CTestFolder m_folder;
    std::unique_ptr<CScopedEnv> m_runtime;
    std::string m_data;
    std::filesystem::path m_oldCwd;
    std::unique_ptr<CStartupTestApp> m_app;
};
